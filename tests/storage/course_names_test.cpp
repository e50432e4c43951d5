/*
 * Checks how course names are gathered: the built-in list of 77, names read from a course file,
 * and fill_course_list, which chooses between them by settings.meetdata and settings.datafilename.
 * A read gives a CourseNames holding the names read and an optional Message. An error keeps the
 * names read before it and marks the file's name inside the message text. Special files, overlong
 * lines and very large files end the read at once with the read error. check_regular_file and
 * course_file_edit_message guard opening a course file for editing.
 */
#include "files.h"

#include "storage/course_names.h"
#include "storage/regular_file.h"

#include <gtest/gtest.h>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

using Names = std::vector<std::string>;

// Every read error's text starts with this line and a blank line, followed by the description and
// the quoted path.
const std::string COURSE_FILE_ERROR =
    "Gallopex encountered an error while reading the course name database.\n\n";

Message course_file_error(const std::string& description) {
    // Builds the expected message with only icon, title and text set; the tests compare its text,
    // or the whole message where no file is named.
    return Message{MessageIcon::Exclamation, "Options Error", COURSE_FILE_ERROR + description};
}

// The file name a message marks as one, or "" (file names are shown as file managers show
// them, not as single-byte text).
std::string marked_name(const std::optional<Message>& message) {
    // The marked span is a start and a size in bytes within the message text; with no message, or
    // no span marked, the result is "".
    if (!message || !message->file_name)
        return "";
    return message->text.substr(message->file_name->start, message->file_name->size);
}

} // namespace

TEST(BuiltInCourses, SeventySevenInTheirOrder) {
    // The list has a fixed size and order: the checks below sample both ends and three places
    // between them.
    const Names names = add_courses();
    ASSERT_EQ(names.size(), 77u);
    EXPECT_EQ(names.front(), "Aintree");
    EXPECT_EQ(names.back(), "York");
    EXPECT_EQ(names[9], "The Curragh");
    EXPECT_EQ(names[16], "Devon & Exeter");
    EXPECT_EQ(names[55], "Pheonix Park");
}

TEST(CourseFile, ReadsNamesAndSkipsComments) {
    struct Case {
        const char* name;
        std::string file;
        Names names;
    };
    // CR LF, a lone CR and a lone LF each end a line, and a last line without an end still counts.
    // Spaces around a name are kept, a blank line becomes an empty name, and bytes above 127 pass
    // unchanged. A line starting with '#' is left out, and so is "Newbury #1", which is not cut
    // down to the text before its '#'.
    for (const Case& c : {
             Case{"comments", "# my courses\r\nAscot\r\nNewbury #1\r\n", {"Ascot"}},
             Case{"blank_line", "Ascot\r\n\r\nYork\r\n", {"Ascot", "", "York"}},
             Case{"cr_only", "Ascot\rYork\r", {"Ascot", "York"}},
             Case{"lf_only", "Ascot\nYork\n", {"Ascot", "York"}},
             Case{"no_final_line_end", "Ascot\r\nYork", {"Ascot", "York"}},
             Case{"kept_whole", " Market Rasen  \r\n", {" Market Rasen  "}},
             Case{"only_comments", "#a\r\n##\r\n", {}},
             Case{"latin1", "Saint-Cloud \xE9t\xE9\r\n", {"Saint-Cloud \xE9t\xE9"}},
         }) {
        TempDir dir;
        write_bytes(dir / "courses.txt", c.file);
        // Each case gets a fresh folder, so no file from an earlier case is read.
        const CourseNames read = add_file_courses(dir / "courses.txt");
        EXPECT_EQ(read.names, c.names) << c.name;
        // None of these files gives a message, not even one that holds only comments.
        EXPECT_EQ(read.message, std::nullopt) << c.name;
    }
}

TEST(CourseFile, ErrorsAreReportedAndKeepWhatWasRead) {
    TempDir dir;
    write_bytes(dir / "empty.txt", "");
    // The 200000-character line sits between two good names, so the read stops on it after keeping
    // "Ascot" and does not reach "York".
    write_bytes(dir / "long.txt", "Ascot\r\n" + std::string(200000, 'x') + "\r\nYork\r\n");
    struct Case {
        std::string path;
        Names names;
        std::string description;
    };
    // The folder's own path names a directory, which gives the access error rather than "File not
    // found".
    for (const Case& c : {Case{dir / "empty.txt", {}, "Input past end of file"},
                          Case{dir / "missing.txt", {}, "File not found"},
                          Case{dir / "gone/missing.txt", {}, "Path not found"},
                          Case{dir.path(), {}, "Path/File access error"},
                          Case{dir / "long.txt", {"Ascot"}, "Overflow"}}) {
        const CourseNames read = add_file_courses(c.path);
        EXPECT_EQ(read.names, c.names) << c.path;
        ASSERT_TRUE(read.message) << c.path;
        // The text must be the header, then the description, a colon and a space, and then the
        // path in double quotes.
        EXPECT_EQ(read.message->text,
                  course_file_error(c.description + ": \"" + c.path + "\"").text)
            << c.path;
        // The span marked in the message must cover exactly the path.
        EXPECT_EQ(marked_name(read.message), c.path);
    }
    // With no file name given, the description says so and carries no quoted path.
    EXPECT_EQ(add_file_courses("").message,
              course_file_error("File not found (no file name given)"));
}

// A pipe or a device where the course file should be (an endless /dev/urandom among them)
// is refused at once: the read error, then the built-in list.
TEST(CourseList, SpecialFilesFallBackToTheBuiltInListAtOnce) {
    TempDir dir;
    make_fifo(dir / "pipe.txt");
    for (const std::string& path : {dir / "pipe.txt", std::string("/dev/urandom"),
                                    std::string("/dev/zero"), std::string("/dev/null")}) {
        // run_with_deadline gives a negative status when the check does not finish in time,
        // otherwise the lambda's result. A read that blocks on the pipe or runs on forever through
        // /dev/urandom therefore shows as hung rather than stalling the test.
        const int status = run_with_deadline([&] {
            Settings settings;
            // meetdata 1 makes fill_course_list read the named file, as FillRule shows.
            settings.meetdata = 1;
            settings.datafilename = path;
            const CourseNames list = fill_course_list(settings);
            // Passes only when the list is exactly the built-in one and the message is an access
            // error that goes on to say what kind of file it met, as in "(a named pipe".
            return list.names == add_courses() && list.message &&
                           list.message->text.find("Path/File access error (a ") !=
                               std::string::npos
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0) << path << (status < 0 ? ": hung" : ": not refused as expected");
    }
}

// A course file far larger than any real list is cut short with the read error: the names
// read so far are offered, or the built-in list when there were none.
TEST(CourseList, HugeFilesStopAtTheLimits) {
    TempDir dir;
    std::string many;
    // Each line is "Course n" ended by CR LF, 10001 names in all, one more than the 10000-name
    // limit the message states.
    for (int n = 1; n <= 10001; ++n)
        many += "Course " + std::to_string(n) + "\r\n";
    write_bytes(dir / "many.txt", many);
    // Cutting where "Course 10001" begins leaves exactly 10000 names, which is at the limit and
    // reads without a message.
    write_bytes(dir / "exactly.txt", many.substr(0, many.find("Course 10001")));
    std::string comments;
    // Lines of 103 bytes are added until the file is over 1 MiB (1048576 bytes), yet it holds no
    // name at all.
    while (comments.size() <= (1u << 20))
        comments += "# " + std::string(100, 'x') + "\n";
    write_bytes(dir / "comments.txt", comments);
    const std::string too_large = "File too large (more than 10,000 names or 1 MiB)";
    struct Case {
        std::string path;
        size_t names;
        std::string first;
        std::optional<std::string> description;
    };
    for (const Case& c : {Case{dir / "exactly.txt", 10000, "Course 1", std::nullopt},
                          Case{dir / "many.txt", 10000, "Course 1", too_large},
                          Case{dir / "comments.txt", 77, "Aintree", too_large}}) {
        Settings settings;
        settings.meetdata = 1;
        settings.datafilename = c.path;
        const CourseNames list = fill_course_list(settings);
        EXPECT_EQ(list.names.size(), c.names) << c.path;
        EXPECT_EQ(list.names.front(), c.first) << c.path;
        EXPECT_EQ(list.message.has_value(), c.description.has_value()) << c.path;
        // Only the description is looked for, because the full text also holds the header and the
        // path.
        if (list.message && c.description) {
            EXPECT_NE(list.message->text.find(*c.description), std::string::npos) << c.path;
        }
    }
}

TEST(CourseList, FillRule) {
    TempDir dir;
    write_bytes(dir / "mine.txt", "Ascot\r\n");
    write_bytes(dir / "comments.txt", "# nothing yet\r\n");
    write_bytes(dir / "empty.txt", "");
    struct Case {
        int16_t meetdata;
        std::string file;
        size_t count;
        bool message;
    };
    // meetdata 0 gives the built-in list even though the file holds a name, and 1 reads the file.
    // When the file gives no names, 1 falls back to the built-in list: silently for a file of
    // comments, with a message for an empty or missing file. 2 and -1 give no names and no
    // message.
    for (const Case& c :
         {Case{0, dir / "mine.txt", 77, false}, Case{1, dir / "mine.txt", 1, false},
          Case{1, dir / "comments.txt", 77, false}, Case{1, dir / "empty.txt", 77, true},
          Case{1, dir / "missing.txt", 77, true}, Case{2, dir / "mine.txt", 0, false},
          Case{-1, dir / "mine.txt", 0, false}}) {
        Settings settings;
        settings.meetdata = c.meetdata;
        settings.datafilename = c.file;
        const CourseNames list = fill_course_list(settings);
        EXPECT_EQ(list.names.size(), c.count) << c.meetdata << " " << c.file;
        EXPECT_EQ(list.message.has_value(), c.message) << c.meetdata << " " << c.file;
    }
}

TEST(CourseFile, EditingNeedsAReadableRegularFile) {
    TempDir dir;
    write_bytes(dir / "mine.txt", "Ascot\r\n");
    write_bytes(dir / "empty.txt", "");
    make_fifo(dir / "pipe.txt");
    // check_regular_file gives nullopt for a readable regular file, whatever its size.
    EXPECT_EQ(check_regular_file(dir / "mine.txt"), std::nullopt);
    EXPECT_EQ(check_regular_file(dir / "empty.txt"), std::nullopt)
        << "an empty file is still worth editing";
    struct Case {
        std::string path;
        std::string description;
    };
    // A named pipe and a device get descriptions that say what they are, while a folder gets the
    // plain access error.
    for (const Case& c :
         {Case{dir / "missing.txt", "File not found"}, Case{dir / "no/such.txt", "Path not found"},
          Case{dir.path(), "Path/File access error"},
          Case{dir / "pipe.txt", "Path/File access error (a named pipe, not a file)"},
          Case{"/dev/null", "Path/File access error (a device, not a file)"}}) {
        const std::optional<FileError> error = check_regular_file(c.path);
        ASSERT_TRUE(error) << c.path;
        // The check's description follows a header that names the file in quotes, then a blank
        // line.
        const Message message = course_file_edit_message(c.path, error->description);
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
        EXPECT_EQ(message.title, "Options Error");
        EXPECT_EQ(message.text,
                  "Gallopex encountered an error while attempting to edit\nthe file \"" + c.path +
                      "\".\n\n" + c.description)
            << c.path;
        // As with read errors, the path is marked inside the text.
        EXPECT_EQ(marked_name(message), c.path);
    }
}
