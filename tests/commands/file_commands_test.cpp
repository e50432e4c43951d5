/*
 * Exercises the database file commands on a model: opening a file into it, starting a new one,
 * saving with or without a name, and cleaning and opening a path given on the command line. Each
 * test works in a throwaway folder and compares models by the bytes `saved()` writes for them, so
 * "unchanged" means byte for byte. `FakePlatform` stands in for the dialogs and message boxes: it
 * records each request and message and hands back queued results and answers. The Save tests need
 * the file first written by Save As or read by Open, because that step takes the file stamp that a
 * later Save compares against.
 */
#include "fake_platform.h"
#include "files.h"
#include "sample_models.h"

#include "commands/file_commands.h"
#include "model/entry_list.h"
#include "storage/database_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// A model that is clearly not the one in any test file.
std::unique_ptr<Model> current_model() {
    // Its unit setting, top row and file name differ from what the test files give, so each test
    // can see whether open replaced or kept them.
    auto model = varied_model(7);
    model->settings.metricset = 0;
    model->state.top_row = 2;
    model->state.db_file_name = "/somewhere/current.gxd";
    return model;
}

// The temporary folder goes when this returns, after the bytes are read; the expectation requires
// the write to report no error.
std::string saved(const Model& model) {
    TempDir dir;
    EXPECT_EQ(write_database_file(dir / "x.gxd", model), std::nullopt);
    return read_bytes(dir / "x.gxd");
}

// The exact text expected when the bytes are not a database at all, broken into lines as the
// message shows it.
const std::string NOT_RECOGNISED = "The file you are trying to open is not recognised as a valid\n"
                                   "Gallopex Database, or it is not compatible with this\n"
                                   "version of the software.";

} // namespace

TEST(OpenDatabase, TakesOverTheFile) {
    TempDir dir;
    const std::string path = dir / "metric.gxd";
    // A metric file opened into a model set to imperial shows which setting wins.
    auto in_file = varied_model(12); // metric
    write_database_file(path, *in_file);

    auto model = current_model();
    // A window level of 1 is set only to show that opening resets it to 0.
    model->state.window_level = 1;
    const OpenResult result = open_database_file(*model, path);
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.message, std::nullopt);
    EXPECT_EQ(model->settings.metricset, 1) << "the file's unit wins over the options";
    // next_free is one past the last entry, so a file with 12 entries gives 13.
    EXPECT_EQ(model->state.next_free, 13);
    EXPECT_EQ(model->state.top_row, 1);
    EXPECT_EQ(model->state.window_level, 0);
    EXPECT_EQ(model->state.db_file_name, path);
    // The model must now write exactly the bytes of the model that made the file.
    EXPECT_EQ(first_difference(saved(*in_file), saved(*model)), "equal");
}

TEST(OpenDatabase, ScrollRangeFollowsTheNumberOfEntries) {
    struct Case {
        int entries;
        ScrollRange scroll;
    };
    TempDir dir;
    // Up to 9 entries show no scroll bar. From 10 on the bar is enabled, with a maximum of entries
    // less 9, so 10 gives 1, 11 gives 2 and 180 gives 171.
    for (const Case& c : {Case{0, {false, 1, 1}}, Case{9, {false, 1, 1}}, Case{10, {true, 1, 1}},
                          Case{11, {true, 1, 2}}, Case{180, {true, 1, 171}}}) {
        write_database_file(dir / "db.gxd", *varied_model(c.entries));
        auto model = current_model();
        const OpenResult result = open_database_file(*model, dir / "db.gxd");
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(result.scroll, c.scroll) << c.entries << " entries";
        EXPECT_EQ(model->state.next_free, c.entries + 1);
    }
}

TEST(OpenDatabase, MoreDataAfterTheLastRecordLoadsWithANotice) {
    TempDir dir;
    // Extra bytes after the last record still load, with an information notice rather than an
    // error.
    write_bytes(dir / "long.gxd", fixture("example.gxd") + "trailing");
    auto model = current_model();
    const OpenResult result = open_database_file(*model, dir / "long.gxd");
    EXPECT_TRUE(result.loaded);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(*result.message,
              (Message{MessageIcon::Information, "File Open",
                       "Gallopex has only loaded the first 180 race entries in this Database."}));
    // next_free of 3 means the example file holds two entries, the first captioned Ascot.
    EXPECT_EQ(model->state.next_free, 3);
    EXPECT_EQ(at(*model, 1).entry.caption, "Ascot");
}

// One failing open: when `missing` is set no file is written, and PATH in the message stands for
// the test's file path.
struct FailedOpen {
    const char* name;
    std::string bytes; // the file, or nothing for a missing file
    bool missing;
    std::string message;
};

// Lets gtest name a failing case by its name instead of printing the raw file bytes.
void PrintTo(const FailedOpen& open, std::ostream* out) {
    *out << open.name;
}

class OpenDatabaseFails : public ::testing::TestWithParam<FailedOpen> {};

TEST_P(OpenDatabaseFails, LeavesTheModelAsItWas) {
    TempDir dir;
    const std::string path = dir / "bad.gxd";
    if (!GetParam().missing)
        write_bytes(path, GetParam().bytes);
    auto model = current_model();
    // The state fields are also checked one by one below, apart from the saved bytes.
    const std::string before = saved(*model);
    const AppState state = model->state;

    const OpenResult result = open_database_file(*model, path);
    EXPECT_FALSE(result.loaded);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->icon, MessageIcon::Error);
    EXPECT_EQ(result.message->title, "File Error");
    std::string expected = GetParam().message;
    // Only the first PATH is replaced; 4 is its length.
    if (const auto at = expected.find("PATH"); at != std::string::npos)
        expected.replace(at, 4, path);
    EXPECT_EQ(result.message->text, expected);

    EXPECT_EQ(first_difference(before, saved(*model)), "equal");
    EXPECT_EQ(model->settings.metricset, 0);
    EXPECT_EQ(model->state.next_free, state.next_free);
    EXPECT_EQ(model->state.top_row, state.top_row);
    EXPECT_EQ(model->state.db_file_name, state.db_file_name);
}

// Used to cut the example file to 40000 bytes, so that reading runs out part way through a record.
std::string cut(const std::string& bytes, size_t keep) {
    return bytes.substr(0, keep);
}

// Each case pairs the bytes with the File Error expected: 62 for input past the end, whether from
// a short options-like file or a cut one; 6 for a number too big; 53 for a missing file. The last
// argument names each case after its `name`.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenDatabaseFails,
    ::testing::Values(
        FailedOpen{"not_a_database", "Ascot\r\nNewbury\r\n", false, NOT_RECOGNISED},
        FailedOpen{"the_options_file", "GLPX_7592631v11\r\n1\r\n0\r\n0\r\n\r\n0\r\n", false,
                   "Gallopex incurred a File Error (62)\nwhile opening the file \"PATH\".\n\n"
                   "Input past end of file"},
        FailedOpen{"cut_short_half_way", cut(fixture("example.gxd"), 40000), false,
                   "Gallopex incurred a File Error (62)\nwhile opening the file \"PATH\".\n\n"
                   "Input past end of file"},
        FailedOpen{"number_too_big", "GLPX_7592631v11\r\n 1 \r\n99999\r", false,
                   "Gallopex incurred a File Error (6)\nwhile opening the file \"PATH\".\n\n"
                   "Overflow"},
        FailedOpen{"missing", "", true,
                   "Gallopex incurred a File Error (53)\nwhile opening the file \"PATH\".\n\n"
                   "File not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// Open Database and the command line refuse what is not a regular file at once, with the
// File Error naming its kind, and keep the database in memory. Each open runs in a child
// with a deadline: a read waiting on a pipe fails instead of hanging the tests.
TEST(OpenDatabase, SpecialFilesAreRefusedAtOnce) {
    TempDir dir;
    make_fifo(dir / "pipe.gxd");
    const int socket = make_socket(dir / "socket.gxd");
    // The link points at the pipe and is expected to be refused as a named pipe, so the link is
    // followed to what it names.
    std::filesystem::create_symlink("pipe.gxd", dir / "link.gxd");
    struct Case {
        std::string path;
        std::string description;
    };
    for (const Case& c : {Case{dir / "pipe.gxd", "(a named pipe, not a file)"},
                          Case{dir / "link.gxd", "(a named pipe, not a file)"},
                          Case{dir / "socket.gxd", "(a socket, not a file)"},
                          Case{"/dev/zero", "(a device, not a file)"},
                          Case{"/dev/tty", "(a device, not a file)"}}) {
        // The kind of file is added after the general 75 text, so each case has its own full
        // message.
        const std::string expected =
            "Gallopex incurred a File Error (75)\nwhile opening the file \"" + c.path +
            "\".\n\nPath/File access error " + c.description;
        // A negative status means the child passed its deadline, which is reported as a hang; 0
        // means refused with the model kept.
        const int status = run_with_deadline([&] {
            auto model = current_model();
            const std::string before = saved(*model);
            const OpenResult opened = open_database_file(*model, c.path);
            // The command line gets the path in quotes and must be refused with the very same
            // message as Open.
            const OpenResult started = open_command_line(*model, "\"" + c.path + "\"");
            const bool refused = !opened.loaded && opened.message &&
                                 opened.message->text == expected && !started.loaded &&
                                 started.message == opened.message;
            return refused && saved(*model) == before ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.path << (status < 0 ? ": hung" : ": not refused as expected");
    }
    ::close(socket);
}

TEST(NewDatabase, ClearsTheListButKeepsSettingsAndTutorial) {
    auto model = current_model();
    model->settings.metricset = 1;
    model->settings.meetdata = 1;
    model->state.tutorial_mode = 1;
    model->state.window_level = 1;
    // The list is emptied, but the unit settings and tutorial mode stay as they were.
    new_database(*model);
    EXPECT_EQ(model->state.next_free, 1);
    EXPECT_EQ(model->state.top_row, 1);
    EXPECT_EQ(model->state.window_level, 0);
    EXPECT_EQ(model->state.db_file_name, "");
    EXPECT_EQ(model->state.tutorial_mode, 1);
    EXPECT_EQ(model->settings.metricset, 1);
    EXPECT_EQ(model->settings.meetdata, 1);
    auto empty = std::make_unique<Model>();
    empty->settings.metricset = 1;
    // After New the model saves to the same bytes as a fresh model with only the metric setting
    // changed.
    EXPECT_EQ(first_difference(saved(*empty), saved(*model)), "equal");
}

TEST(SaveDatabase, WritesTheNamedFileAndKeepsTheName) {
    TempDir dir;
    auto model = example_model();
    model->state.db_file_name = dir / "races.gxd";
    const SaveResult result = save_database_file(*model);
    EXPECT_FALSE(result.needs_name);
    EXPECT_EQ(result.message, std::nullopt);
    // A named save writes the fixture's exact bytes and keeps the name.
    EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(dir / "races.gxd")), "equal");
    EXPECT_EQ(model->state.db_file_name, dir / "races.gxd");
}

TEST(SaveDatabase, FailureSaysWhileWriting) {
    TempDir dir;
    // A folder in the file's place makes the write fail with error 75.
    std::filesystem::create_directory(dir / "races.gxd");
    auto model = example_model();
    model->state.db_file_name = dir / "races.gxd";
    const SaveResult result = save_database_file(*model);
    ASSERT_TRUE(result.message);
    const std::string before_name =
        "Gallopex incurred a File Error (75)\nwhile writing the file \"";
    Message expected{MessageIcon::Error, "File Error",
                     before_name + (dir / "races.gxd") + "\".\n\nPath/File access error"};
    // The name is marked, to be shown as a file manager shows it.
    expected.file_name = FileNameSpan{before_name.size(), (dir / "races.gxd").size()};
    EXPECT_EQ(*result.message, expected);
}

TEST(SaveDatabase, WithoutANameAsksForOneAndCancelChangesNothing) {
    FakePlatform platform;
    auto model = example_model();
    // `FakePlatform` has no queued dialog result, so the dialog counts as cancelled: no message
    // and no name taken.
    const SaveResult result = save_database(*model, platform); // the dialog is cancelled
    EXPECT_EQ(result.message, std::nullopt);
    ASSERT_EQ(platform.save_requests.size(), 1u);
    EXPECT_EQ(platform.save_requests[0],
              save_database_request("/tmp/gallopex-test", {2026, 12, 16}));
    EXPECT_EQ(model->state.db_file_name, "");
}

// Save asks before overwriting what another program wrote since this one opened or saved
// the file, and only then: a touch, the same bytes saved again, or a file that is gone
// are no one's work to lose.
TEST(SaveDatabase, AsksWhenAnotherProgramChangedTheFile) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> meanwhile;
        bool asks;
    };
    // A different model's bytes, written over the file to play another copy saving it.
    const std::string other = saved(*varied_model(3));
    const std::vector<Case> cases = {
        {"untouched", [](const std::string&) {}, false},
        {"touched",
         [](const std::string& path) { ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }, false},
        {"the same bytes saved again",
         [](const std::string& path) { write_database_file(path, *example_model()); }, false},
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, false},
        {"saved by another copy", [&](const std::string& path) { write_bytes(path, other); }, true},
        {"one byte changed, its times put back",
         [](const std::string& path) {
             // The access and modification times are read before the one byte at offset 20
             // changes, and put back after it. Only the content then shows the change, so the
             // check cannot rest on times alone.
             struct stat before {};
             ::stat(path.c_str(), &before);
             std::string bytes = read_bytes(path);
             bytes[20] = 'X';
             write_bytes(path, bytes);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         true},
    };
    // Each case starts clean: Save As writes the file and takes its stamp, then `meanwhile` acts
    // on it.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "races.gxd";
        FakePlatform platform;
        platform.save_results = {{DialogOutcome::Accepted, path, ""}};
        auto model = example_model();
        ASSERT_TRUE(save_database_as(*model, platform).written);
        c.meanwhile(path);
        const bool present = std::filesystem::exists(path);
        // A deleted file has no bytes to keep, so it is compared against an empty string.
        const std::string before = present ? read_bytes(path) : "";

        // The queued No is only used if Save asks.
        platform.message_answers = {MessageAnswer::No};
        const SaveResult declined = save_database(*model, platform);
        EXPECT_EQ(platform.messages.size(), c.asks ? 1u : 0u) << c.name;
        if (c.asks) {
            EXPECT_EQ(platform.messages[0], changed_on_disk_question(path));
            EXPECT_FALSE(declined.written) << c.name;
            EXPECT_EQ(declined.message, std::nullopt) << c.name;
            // Answering No leaves the other program's bytes in place.
            EXPECT_EQ(read_bytes(path), before) << c.name << ": No keeps the file";
            // Yes overwrites it; the next Save asks nothing.
            platform.message_answers = {MessageAnswer::Yes};
            EXPECT_TRUE(save_database(*model, platform).written) << c.name;
            // Two messages, because the Save that got Yes asked again before overwriting: the file
            // still differed.
            EXPECT_EQ(platform.messages.size(), 2u) << c.name;
        } else {
            EXPECT_TRUE(declined.written) << c.name;
        }
        // Whichever way it went, the file ends up holding the model's own bytes.
        EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(path)), "equal") << c.name;
        platform.messages.clear();
        // This write took a new stamp, so a further Save has nothing to ask.
        EXPECT_TRUE(save_database(*model, platform).written) << c.name;
        EXPECT_TRUE(platform.messages.empty()) << c.name;
    }
}

// Opening takes the file's stamp as Saving does; New forgets it.
TEST(SaveDatabase, OpenedFilesAreWatchedToo) {
    TempDir dir;
    const std::string path = dir / "races.gxd";
    write_bytes(path, fixture("example.gxd"));
    FakePlatform platform;
    auto model = current_model();
    ASSERT_TRUE(open_database_file(*model, path).loaded);
    // Another model's bytes written after the open must make Save ask.
    write_bytes(path, saved(*varied_model(3)));
    platform.message_answers = {MessageAnswer::No};
    EXPECT_FALSE(save_database(*model, platform).written);
    EXPECT_EQ(platform.messages.size(), 1u);
    new_database(*model);
    // New drops the stamp back to its default, so a later Save has no earlier file to compare
    // against.
    EXPECT_EQ(model->state.db_file_stamp, FileStamp{});
}

TEST(SaveDatabaseAs, TakesTheNameEvenWhenTheWriteFails) {
    TempDir dir;
    FakePlatform platform;
    const std::string good = dir / "good.gxd";
    // The folder `missing` is never made, so the second write cannot open its file.
    const std::string bad = dir / "missing/bad.gxd";
    platform.save_results = {{DialogOutcome::Accepted, good, ""},
                             {DialogOutcome::Accepted, bad, ""}};
    auto model = example_model();
    EXPECT_EQ(save_database_as(*model, platform).message, std::nullopt);
    EXPECT_EQ(model->state.db_file_name, good);
    EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(good)), "equal");

    const SaveResult failed = save_database_as(*model, platform);
    ASSERT_TRUE(failed.message);
    EXPECT_EQ(failed.message->text,
              "Gallopex incurred a File Error (76)\nwhile opening the file \"" + bad +
                  "\".\n\nPath not found");
    // The failed path is still kept as the database's name.
    EXPECT_EQ(model->state.db_file_name, bad);
}

TEST(OpenDatabaseCommand, DialogAndGuards) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    FakePlatform platform;
    platform.program_folder_path = "/opt/gallopex";
    auto model = current_model();

    // A window level above 0, or tutorial mode, refuses Open before any dialog is shown.
    model->state.window_level = 1;
    EXPECT_FALSE(open_database(*model, platform).loaded);
    model->state.window_level = 0;
    model->state.tutorial_mode = 1;
    EXPECT_FALSE(open_database(*model, platform).loaded);
    EXPECT_TRUE(platform.open_requests.empty()) << "guarded commands show no dialog";

    model->state.tutorial_mode = 0;
    // With no queued result the dialog is cancelled: nothing loads and no message is shown.
    const OpenResult cancelled = open_database(*model, platform);
    EXPECT_FALSE(cancelled.loaded);
    EXPECT_EQ(cancelled.message, std::nullopt);
    EXPECT_EQ(model->state.db_file_name, "/somewhere/current.gxd");

    platform.open_results = {{DialogOutcome::Accepted, dir / "example.gxd", ""}};
    EXPECT_TRUE(open_database(*model, platform).loaded);
    EXPECT_EQ(model->state.db_file_name, dir / "example.gxd");
    // Two requests: the cancelled one and the accepted one, while the guarded calls made none.
    ASSERT_EQ(platform.open_requests.size(), 2u);
    const FileDialogRequest expected{"Open Database...",
                                     "Gallopex Database (*.gxd)|*.gxd",
                                     ".gxd",
                                     "/opt/gallopex/*.gxd",
                                     false,
                                     true};
    EXPECT_EQ(platform.open_requests[1], expected);
}

TEST(SaveDatabaseCommand, GuardedWhileAWindowIsOpen) {
    FakePlatform platform;
    auto model = example_model();
    // Window level 2 guards both Save and Save As, so neither asks for a name.
    model->state.window_level = 2;
    save_database(*model, platform);
    save_database_as(*model, platform);
    EXPECT_TRUE(platform.save_requests.empty());
}

TEST(FileDialogs, SaveAsSuggestsTodaysName) {
    const FileDialogRequest request = save_database_request("/home/me", Date{2026, 12, 6});
    EXPECT_EQ(request.title, "Save Database...");
    EXPECT_EQ(request.filter, "Gallopex Database (*.gxd)|*.gxd");
    EXPECT_EQ(request.default_extension, ".gxd");
    // The day is written without a leading zero, in a name under the folder given.
    EXPECT_EQ(request.initial_name, "/home/me/Races - 6 Dec 2026.gxd");
    EXPECT_TRUE(request.overwrite_prompt);
}

TEST(CommandLine, QuotesBecomeBlanksAndEndsAreTrimmed) {
    struct Case {
        const char* given;
        const char* cleaned;
    };
    // Each quote becomes a blank and the ends are then trimmed of blanks only: a pair of quotes
    // cleans to empty, and a leading tab stays.
    for (const Case& c : {Case{"\"/home/me/My Races.gxd\"", "/home/me/My Races.gxd"},
                          Case{"  /tmp/a.gxd  ", "/tmp/a.gxd"}, Case{"", ""}, Case{"\"\"", ""},
                          Case{"   ", ""}, Case{"a\"b", "a b"}, Case{"\t/x.gxd", "\t/x.gxd"}}) {
        EXPECT_EQ(clean_command_line(c.given), c.cleaned) << c.given;
    }
}

TEST(CommandLine, OpensAQuotedPathWithBlanksOutsideTheTutorial) {
    TempDir dir;
    const std::string path = dir / "My Races.gxd";
    write_bytes(path, fixture("example.gxd"));
    auto model = current_model();
    model->state.tutorial_mode = 1;
    // Tutorial mode refuses the command line and keeps the current name.
    EXPECT_FALSE(open_command_line(*model, "\"" + path + "\"").loaded);
    EXPECT_EQ(model->state.db_file_name, "/somewhere/current.gxd");

    model->state.tutorial_mode = 0;
    // A line of blanks cleans to nothing and opens nothing.
    EXPECT_FALSE(open_command_line(*model, "  ").loaded);
    const OpenResult result = open_command_line(*model, " \"" + path + "\" ");
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(model->state.db_file_name, path);
    // The example file's two entries give next_free 3.
    EXPECT_EQ(model->state.next_free, 3);
}
