/*
 * Tests load_options and save_options on an options file made of a signature line and five CR LF
 * ended values, in file order metricset, soundon, meetdata, datafilename and poundsonly. Loads
 * start from sentinel settings so each test sees exactly which fields a read assigned, and error
 * cases compare the whole returned Message. Cases that need the operating system to refuse a write
 * run in an unprivileged child, and a named pipe is read under a deadline.
 */
#include "files.h"

#include "storage/course_names.h"
#include "storage/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// The signature line, then zeros and an empty data file name in file order, each value ended by CR
// LF.
const std::string DEFAULT_FILE = "GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n";
const std::string READ_ERROR = "Gallopex encountered an error while reading the options file.\n\n";

// Values no options file in these tests holds, to see which fields a read touched.
Settings untouched() {
    // Aggregate order is metricset, poundsonly, soundon, meetdata, datafilename, which differs
    // from the order of lines in the file.
    return Settings{7, 7, 7, 7, "untouched"};
}

Message options_error(const std::string& text) {
    return Message{MessageIcon::Exclamation, "Options Error", text};
}

} // namespace

TEST(LoadOptions, MissingFileStartsTheTutorialAndWritesTheDefaults) {
    TempDir dir;
    Settings settings;
    AppState state;
    // A missing file counts as a first run: the defaults are written, tutorial mode is set and no
    // message is returned.
    EXPECT_EQ(load_options(dir / "glpx.ini", settings, state), std::nullopt);
    EXPECT_EQ(state.tutorial_mode, 1);
    EXPECT_EQ(read_bytes(dir / "glpx.ini"), DEFAULT_FILE);
    EXPECT_EQ(settings.metricset, 0);
    EXPECT_EQ(settings.datafilename, "");

    // The defaults read back as they are, and the tutorial is not started twice.
    state.tutorial_mode = 0;
    // Starting from the sentinels proves each field was read from the written file rather than
    // left as it was.
    Settings again = untouched();
    EXPECT_EQ(load_options(dir / "glpx.ini", again, state), std::nullopt);
    EXPECT_EQ(state.tutorial_mode, 0);
    EXPECT_EQ(again.metricset, 0);
    EXPECT_EQ(again.soundon, 0);
    EXPECT_EQ(again.meetdata, 0);
    EXPECT_EQ(again.datafilename, "");
    EXPECT_EQ(again.poundsonly, 0);
}

TEST(LoadOptions, DefaultsThatCannotBeWrittenAreReported) {
    TempDir dir;
    std::filesystem::create_directory(dir / "ro");
    ::chmod((dir / "ro").c_str(), 0555);
    // The child drops root because root could still write into the 0555 folder; it answers 1 when
    // both the tutorial flag and the message match, and -1 would mean it died.
    const int tutorial_and_message_ok = run_in_child(
        [&] {
            Settings settings;
            AppState state;
            const auto message = load_options(dir / "ro/glpx.ini", settings, state);
            const Message expected =
                options_error("Gallopex encountered an error while writing the options file\n"
                              "for the first time. Please contact support.\n\nPermission denied");
            // Tutorial mode is set even though writing the defaults failed.
            return state.tutorial_mode == 1 && message == expected ? 1 : 0;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(tutorial_and_message_ok, 1);
}

TEST(LoadOptions, ReadsEveryLine) {
    struct Case {
        std::string file;
        Settings expected;
    };
    // Expected values follow aggregate order; in the second case "2.5" on the soundon line reads
    // as 2 and "yes" on the poundsonly line reads as 0.
    for (const Case& c : {
             Case{"GLPX_7592631v11\r\n1\r\n1\r\n1\r\n/home/me/Courses/uk.txt\r\n1\r\n",
                  {1, 1, 1, 1, "/home/me/Courses/uk.txt"}},
             // A trailing blank, text after the number, halves to even, no number at all.
             Case{"GLPX_7592631v11\r\n1 \r\n2.5\r\n1x\r\n  spaced name  \r\nyes\r\n",
                  {1, 0, 2, 1, "  spaced name  "}},
             // CR alone ends lines too; lines after the sixth are ignored.
             Case{"GLPX_7592631v11\r0\r1\r0\rC:\\x.txt\r1\rextra\r\n", {0, 1, 1, 0, "C:\\x.txt"}},
         }) {
        TempDir dir;
        write_bytes(dir / "glpx.ini", c.file);
        Settings settings = untouched();
        AppState state;
        // The file's name is streamed with each failure to show which case failed.
        EXPECT_EQ(load_options(dir / "glpx.ini", settings, state), std::nullopt) << c.file;
        EXPECT_EQ(settings.metricset, c.expected.metricset) << c.file;
        EXPECT_EQ(settings.poundsonly, c.expected.poundsonly) << c.file;
        EXPECT_EQ(settings.soundon, c.expected.soundon) << c.file;
        EXPECT_EQ(settings.meetdata, c.expected.meetdata) << c.file;
        EXPECT_EQ(settings.datafilename, c.expected.datafilename) << c.file;
        EXPECT_EQ(state.tutorial_mode, 0);
    }
}

TEST(LoadOptions, WrongSignatureChangesNothing) {
    // An older version suffix, a trailing space after the signature, and an unrelated layout are
    // each refused as a whole.
    for (const std::string& file :
         {std::string("GLPX_7592631v10\r\n1\r\n1\r\n1\r\nx\r\n1\r\n"),
          std::string("GLPX_7592631v11 \r\n1\r\n"), std::string("[Settings]\nmetric=1\n")}) {
        TempDir dir;
        write_bytes(dir / "glpx.ini", file);
        Settings settings = untouched();
        AppState state;
        EXPECT_EQ(load_options(dir / "glpx.ini", settings, state),
                  options_error(READ_ERROR + "Corrupt or Out of Date File"));
        EXPECT_EQ(settings.metricset, 7);
        EXPECT_EQ(settings.datafilename, "untouched");
        EXPECT_EQ(state.tutorial_mode, 0) << "not a first run";
        // A failed load leaves the bytes on disk unchanged.
        EXPECT_EQ(read_bytes(dir / "glpx.ini"), file) << "the file is not repaired";
    }
}

TEST(LoadOptions, ReadErrorsKeepWhatWasRead) {
    struct Case {
        std::string file;
        std::string description;
        Settings expected;
    };
    // Fields read before the failing line keep their new values and later ones stay 7; the first
    // case sets metricset and soundon to 1, then runs out at meetdata.
    for (const Case& c : {
             Case{"GLPX_7592631v11\r\n1\r\n1\r\n",
                  "Input past end of file",
                  {1, 7, 1, 7, "untouched"}},
             Case{"GLPX_7592631v11\r\n", "Input past end of file", {7, 7, 7, 7, "untouched"}},
             Case{"GLPX_7592631v11\r\n1\r\n1\r\n1\r\nf.txt\r\n",
                  "Input past end of file",
                  {1, 7, 1, 1, "f.txt"}},
             Case{"GLPX_7592631v11\r\n1\r\n40000\r\n1\r\n\r\n1\r\n",
                  "Overflow",
                  {1, 7, 7, 7, "untouched"}},
             Case{"", "Input past end of file", {7, 7, 7, 7, "untouched"}},
         }) {
        TempDir dir;
        write_bytes(dir / "glpx.ini", c.file);
        Settings settings = untouched();
        AppState state;
        EXPECT_EQ(load_options(dir / "glpx.ini", settings, state),
                  options_error(READ_ERROR + c.description))
            << c.file;
        EXPECT_EQ(settings.metricset, c.expected.metricset) << c.file;
        EXPECT_EQ(settings.soundon, c.expected.soundon) << c.file;
        EXPECT_EQ(settings.meetdata, c.expected.meetdata) << c.file;
        EXPECT_EQ(settings.datafilename, c.expected.datafilename) << c.file;
        EXPECT_EQ(settings.poundsonly, c.expected.poundsonly) << c.file;
    }
}

TEST(LoadOptions, AFolderInThePlaceOfTheFileIsAReadError) {
    TempDir dir;
    // A directory at the options path is a read error rather than a missing file, so no first run
    // starts and no defaults are written.
    std::filesystem::create_directory(dir / "glpx.ini");
    Settings settings = untouched();
    AppState state;
    EXPECT_EQ(load_options(dir / "glpx.ini", settings, state),
              options_error(READ_ERROR + "Path/File access error"));
    EXPECT_EQ(state.tutorial_mode, 0);
}

TEST(LoadOptions, ASpecialFileInThePlaceOfTheFileIsAReadErrorAtOnce) {
    TempDir dir;
    make_fifo(dir / "glpx.ini");
    // Opening a FIFO for reading blocks until a writer appears, so the load runs under a deadline;
    // 0 means refused correctly, 1 means a wrong answer, and -1 means it hung.
    const int status = run_with_deadline([&] {
        Settings settings = untouched();
        AppState state;
        const auto message = load_options(dir / "glpx.ini", settings, state);
        return message == options_error(READ_ERROR +
                                        "Path/File access error (a named pipe, not a file)") &&
                       state.tutorial_mode == 0 && settings.datafilename == "untouched"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "hung" : "not refused as expected");
}

TEST(SaveOptions, WritesTheChosenSettingsAndTakesThem) {
    TempDir dir;
    write_bytes(dir / "glpx.ini", DEFAULT_FILE);
    Settings settings;
    // Aggregate order gives soundon 0; in file order that 0 lands on the second line and
    // poundsonly's 1 on the last.
    const Settings chosen{1, 1, 0, 1, "/home/me/Courses/my courses.txt"};
    EXPECT_EQ(save_options(dir / "glpx.ini", chosen, settings), std::nullopt);
    EXPECT_EQ(read_bytes(dir / "glpx.ini"),
              "GLPX_7592631v11\r\n1\r\n0\r\n1\r\n/home/me/Courses/my courses.txt\r\n1\r\n");
    EXPECT_EQ(settings.metricset, 1);
    EXPECT_EQ(settings.poundsonly, 1);
    EXPECT_EQ(settings.meetdata, 1);
    EXPECT_EQ(settings.datafilename, chosen.datafilename);

    // Reading the saved file back proves the name with a space and the poundsonly line round-trip.
    Settings reread;
    AppState state;
    EXPECT_EQ(load_options(dir / "glpx.ini", reread, state), std::nullopt);
    EXPECT_EQ(reread.datafilename, chosen.datafilename);
    EXPECT_EQ(reread.poundsonly, 1);
}

TEST(SaveOptions, UseWithAnEmptyPathFallsBackToTheBuiltInCourses) {
    TempDir dir;
    Settings settings;
    // ASSERT stops the test here because the file and course checks mean nothing if the save
    // failed.
    ASSERT_EQ(save_options(dir / "glpx.ini", Settings{0, 0, 0, 1, ""}, settings), std::nullopt);
    EXPECT_EQ(read_bytes(dir / "glpx.ini"), "GLPX_7592631v11\r\n0\r\n0\r\n1\r\n\r\n0\r\n");
    // With an empty data file name the course list falls back to 77 built-in names and also
    // carries a message.
    const CourseNames courses = fill_course_list(settings);
    EXPECT_EQ(courses.names.size(), 77u);
    EXPECT_TRUE(courses.message.has_value());
}

TEST(SaveOptions, FailureKeepsTheFileAndTheSettings) {
    TempDir dir;
    std::filesystem::create_directory(dir / "glpx.ini");
    Settings settings;
    // A directory at the target makes the save fail with number 75 before anything changes.
    const auto message = save_options(dir / "glpx.ini", Settings{1, 1, 1, 1, "x"}, settings);
    EXPECT_EQ(message, (Message{MessageIcon::Error, "File Error",
                                "Gallopex incurred a File Error (75)\nwhile writing the options "
                                "file.\n\nPath/File access error"}));
    // The passed settings are only taken on success, so they keep their defaults here.
    EXPECT_EQ(settings.metricset, 0);
    EXPECT_EQ(settings.datafilename, "");

    // In a read-only folder the earlier file stays as it was.
    std::filesystem::create_directory(dir / "ro");
    write_bytes(dir / "ro/glpx.ini", DEFAULT_FILE);
    ::chmod((dir / "ro").c_str(), 0555);
    // The child answers 70 only if the save failed, left its settings alone and reported error 70;
    // root would bypass the 0555 folder.
    const int number = run_in_child(
        [&] {
            Settings in_child;
            const auto failed =
                save_options(dir / "ro/glpx.ini", Settings{1, 1, 1, 1, "x"}, in_child);
            return failed && in_child.metricset == 0 &&
                           failed->text.rfind("Gallopex incurred a File Error (70)\n", 0) == 0
                       ? 70
                       : 0;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(number, 70);
    // The earlier file survives, so a failed save does not truncate the target in place.
    EXPECT_EQ(read_bytes(dir / "ro/glpx.ini"), DEFAULT_FILE);
}
