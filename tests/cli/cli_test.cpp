/*
 * Runs gallopex-cli as a separate process and judges it only by its exit status, standard output
 * and standard error, each compared byte for byte with the expected text. Each test builds its
 * inputs in a TempDir: fixture copies, databases written by write_database_file from sample
 * models, fifos, sockets and directories. It then runs the program through cli, cli_in_shell or
 * cli_bytes and checks both what was printed and what the folder holds afterwards. cli_in_shell
 * lets a test impose a ulimit or a redirect before the program starts, and cli_bytes passes
 * arguments that a QString cannot carry.
 */
#include "cli_run.h"
#include "files.h"
#include "sample_models.h"

#include "storage/database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// Runs gallopex-cli through the shell: `setup` first (a ulimit), then the program with
// `redirect` applied to it (">&-" closes its standard output).
CliRun cli_in_shell(const QString& setup, const QString& redirect, const QStringList& arguments) {
    // The word after the -c script becomes $0, so GALLOPEX_CLI is $0 and the arguments are "$@".
    // For example, setup "ulimit -f 1" gives the script "ulimit -f 1; exec "$0" "$@" > out.txt".
    // exec replaces the shell, so the status, the signals and the redirect belong to the program
    // itself, not to sh.
    return run_process("/bin/sh",
                       QStringList{"-c", setup + "; exec \"$0\" \"$@\" " + redirect, GALLOPEX_CLI} +
                           arguments);
}

// Runs gallopex-cli in the folder `dir` with arguments given as bytes, through a script (a
// QProcess argument is a QString, which cannot hold a name that is not UTF-8).
CliRun cli_bytes(const TempDir& dir, const std::vector<std::string>& arguments) {
    // Each word is wrapped in single quotes, so spaces, commas and raw bytes reach the program
    // unchanged. This holds only for arguments that contain no single quote.
    std::string script = "cd '" + dir.path() + "' && exec '" + std::string(GALLOPEX_CLI) + "'";
    for (const std::string& argument : arguments)
        script += " '" + argument + "'";
    // The script sits in the tested folder itself and is removed again once the run ends, so that
    // dir.listing() afterwards shows only what the program wrote.
    write_bytes(dir / "run.sh", script + "\n");
    const CliRun run = run_process("/bin/sh", {QString::fromStdString(dir / "run.sh")});
    std::filesystem::remove(dir / "run.sh");
    return run;
}

// check prints this on standard output with status 1, while export prints it on standard error
// with status 1 and nothing on standard output.
const std::string NOT_RECOGNISED = "The file you are trying to open is not recognised as a valid\n"
                                   "Gallopex Database, or it is not compatible with this\n"
                                   "version of the software.\n";
// Printed on standard error when bytes follow the database's end, while the status stays 0.
const std::string ONLY_FIRST =
    "Gallopex has only loaded the first 180 race entries in this Database.\n";

} // namespace

TEST(CliCheck, PrintsWhatOpenDatabaseWouldShow) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    // Extra bytes after a whole database still load: status 0, with ONLY_FIRST on standard error.
    write_bytes(dir / "long.gxd", fixture("example.gxd") + "more");
    write_bytes(dir / "notes.txt", "Shopping list\r\n");
    // A database cut at 5000 bytes ends mid-record, so the read fails with "Input past end of
    // file" and status 2.
    write_bytes(dir / "short.gxd", fixture("example.gxd").substr(0, 5000));
    struct Case {
        std::string file;
        int status;
        std::string out;
        std::string err;
    };
    for (const Case& c : {
             Case{dir / "example.gxd", 0, "", ""},
             Case{dir / "long.gxd", 0, "", ONLY_FIRST},
             Case{dir / "notes.txt", 1, NOT_RECOGNISED, ""},
             Case{dir / "short.gxd", 2,
                  "Gallopex incurred a File Error (62)\nwhile opening the file \"" +
                      (dir / "short.gxd") + "\".\n\nInput past end of file\n",
                  ""},
             Case{dir / "missing.gxd", 2,
                  "Gallopex incurred a File Error (53)\nwhile opening the file \"" +
                      (dir / "missing.gxd") + "\".\n\nFile not found\n",
                  ""},
         }) {
        // check reports file errors on standard output, which is why the error cases expect their
        // message in out and nothing in err.
        const CliRun run = cli({"check", q(c.file)});
        EXPECT_EQ(run.status, c.status) << c.file;
        EXPECT_EQ(run.out, c.out) << c.file;
        EXPECT_EQ(run.err, c.err) << c.file;
    }
}

// Every command that reads a database refuses a pipe, a device or a socket at once.
TEST(CliCheck, SpecialFilesAreRefusedAtOnce) {
    TempDir dir;
    make_fifo(dir / "pipe.gxd");
    // The socket's descriptor is kept open until the end of the test and closed only after every
    // command has run.
    const int socket = make_socket(dir / "socket.gxd");
    struct Case {
        std::string path;
        std::string kind;
    };
    for (const Case& c : {Case{dir / "pipe.gxd", "a named pipe"},
                          Case{dir / "socket.gxd", "a socket"}, Case{"/dev/zero", "a device"}}) {
        const std::string message =
            "Gallopex incurred a File Error (75)\nwhile opening the file \"" + c.path +
            "\".\n\nPath/File access error (" + c.kind + ", not a file)\n";
        for (const QStringList& command :
             {QStringList{"check", q(c.path)}, QStringList{"report", q(c.path)},
              QStringList{"export", q(c.path), "--format", "json"}}) {
            // The 10-second limit matters because a program that opened the fifo for reading would
            // block. run_process then kills it, the status becomes -1 and the test fails instead
            // of hanging.
            const CliRun run = cli(command, 10);
            const std::string what = command.join(' ').toStdString();
            EXPECT_EQ(run.status, 2) << what;
            // check gives the message on standard output, while report and export give it on
            // standard error.
            EXPECT_EQ(command[0] == "check" ? run.out : run.err, message) << what;
        }
    }
    ::close(socket);
}

// Every output of every command is checked to the end: a full disk, a closed output or a
// file-size limit is a File Error and exit status 2, never a cut-short file and 0.
TEST(CliOutput, FailedWritesAreErrors) {
    TempDir dir;
    // std::nullopt from write_database_file means the database was written with no error.
    ASSERT_EQ(write_database_file(dir / "races.gxd", *varied_model(40)), std::nullopt);
    write_bytes(dir / "notes.txt", "Shopping list\r\n");
    const QString db = q(dir / "races.gxd");
    const std::vector<QStringList> commands = {
        {"export", db, "--format", "json"},
        {"export", db, "--format", "csv"},
        {"report", db},
        {"rate", "--age", "5", "--form", "1", "--top-weight", "150", "--weight", "140", "--betting",
         "1", "--runners", "10", "--number", "2"},
        {"check", q(dir / "notes.txt")}, // prints "not recognised" on standard output
        {"export", "--help"},
        {"--help"},
    };
    struct Way {
        QString setup, redirect;
        std::string description;
    };
    // Each Way fails writes differently: /dev/full rejects every write for lack of space, >&-
    // leaves the program with no standard output at all, and "ulimit -f 1" caps the size of any
    // file it writes. Each description begins with the File Error number that is expected.
    for (const Way& way : {Way{":", "> /dev/full",
                               "(61)\nwhile writing the standard output.\n\n"
                               "Disk full\n"},
                           Way{":", ">&-",
                               "(75)\nwhile writing the standard output.\n\nPath/File "
                               "access error (the output is closed)\n"},
                           Way{"ulimit -f 1", "> " + q(dir / "out.txt"),
                               "(61)\nwhile writing the standard output.\n\nDisk full\n"}}) {
        for (const QStringList& command : commands) {
            // The short outputs fit under the limit.
            if (way.setup.startsWith("ulimit") &&
                (command[0] == "rate" || command[0] == "check" || command.contains("--help")))
                continue;
            const CliRun run = cli_in_shell(way.setup, way.redirect, command);
            const std::string what = (command.join(' ') + " " + way.redirect).toStdString();
            EXPECT_EQ(run.status, 2) << what;
            // find rather than equality, because the expected text is only the part from "Gallopex
            // incurred a File Error " to the end of the description.
            EXPECT_NE(run.err.find("Gallopex incurred a File Error " + way.description),
                      std::string::npos)
                << what << ": " << run.err;
        }
    }
}

// Names are bytes: one with a Latin-1 byte (not UTF-8) opens, and export -o writes
// exactly the file named (it used to write another and report success); messages give
// the name byte for byte, as the terminal shows it.
TEST(CliNames, AnyNameTheFileSystemHolds) {
    // A fresh TempDir for each name keeps the listings of different names apart.
    for (const std::string name : {"R\xE9union", "R\xC3\xA9union", "\xFF\xFE course"}) {
        TempDir dir;
        write_bytes(dir / (name + ".gxd"), fixture("example.gxd"));
        EXPECT_EQ(cli_bytes(dir, {"check", dir / (name + ".gxd")}).status, 0) << name;
        const CliRun copied = cli_bytes(dir, {"export", dir / (name + ".gxd"), "--format", "gxd",
                                              "-o", dir / (name + " 2.gxd")});
        EXPECT_EQ(copied.status, 0) << name << copied.err;
        // The listing proves that export wrote exactly the named file and that run.sh was removed.
        // The " 2.gxd" name comes first, consistent with byte order, since a space (0x20) sorts
        // before a dot (0x2E).
        EXPECT_EQ(dir.listing(), name + " 2.gxd\n" + name + ".gxd\n");
        const CliRun report = cli_bytes(dir, {"report", dir / (name + ".gxd")});
        // rfind with a start of 0 is a starts-with check on the report's first line.
        EXPECT_EQ(report.out.rfind("Gallopex report: " + (dir / (name + ".gxd")) + "\n", 0), 0u);
        // A missing file with the same bytes in its name checks that the error message echoes the
        // name unchanged.
        const CliRun missing = cli_bytes(dir, {"check", dir / (name + " 3.gxd")});
        EXPECT_EQ(missing.out, "Gallopex incurred a File Error (53)\nwhile opening the file \"" +
                                   (dir / (name + " 3.gxd")) + "\".\n\nFile not found\n");
    }
}

// A CSV of several files gives each file's name byte for byte (a spreadsheet may not show
// a name that is not UTF-8, but a script matches it), quoted where it must be and never a
// formula, even for a name typed as "=1+1.gxd".
TEST(CliNames, CsvGivesEachFileAsItIsNamed) {
    TempDir dir;
    auto model = example_model();
    at(*model, 2).runners[3].weight = 139.5;
    struct Case {
        std::string argument, cell;
    };
    const std::vector<Case> cases = {
        {dir / "R\xE9union.gxd", dir / "R\xE9union.gxd"},
        {dir / "\xFF\xFE course, day 2.gxd", "\"" + (dir / "\xFF\xFE course, day 2.gxd") + "\""},
        {"=1+1.gxd", "'=1+1.gxd"},
        {"@day.gxd", "'@day.gxd"},
    };
    std::vector<std::string> arguments = {"export", "--format", "csv"};
    for (const Case& c : cases) {
        // Relative arguments such as "=1+1.gxd" are written into dir, where cli_bytes runs the
        // program, so the program finds them under the name typed.
        const std::string path = c.argument[0] == '/' ? c.argument : dir / c.argument;
        ASSERT_EQ(write_database_file(path, *model), std::nullopt) << c.argument;
        arguments.push_back(c.argument);
    }
    const CliRun run = cli_bytes(dir, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    // A row per file, after the header: the runner entered in each.
    size_t line = run.out.find("\r\n") + 2;
    for (const Case& c : cases) {
        // Each row starts with the cell for its file. A name containing a comma is wrapped in
        // double quotes, and one starting with '=' or '@' gets a leading apostrophe.
        const std::string start = c.cell + ",Ascot,\"5 Jan, 2003\",2:30,1,12,140,3,";
        EXPECT_EQ(run.out.compare(line, start.size(), start), 0) << start << "\n" << run.out;
        line = run.out.find("\r\n", line) + 2;
    }
    // Landing exactly at the end of the output proves there is one row per file and nothing after
    // the last.
    EXPECT_EQ(line, run.out.size()) << run.out;
}

// None of these files exist, so status 64 rather than 2 shows that the arguments are judged before
// anything is opened.
TEST(CliUsage, BadArgumentsAreUsageErrors) {
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"frobnicate"}, QStringList{"check"},
          QStringList{"check", "a.gxd", "b.gxd"}, QStringList{"export", "a.gxd"},
          QStringList{"export", "a.gxd", "--format", "xml"},
          QStringList{"export", "a.gxd", "--format", "gxd"},
          QStringList{"check", "--bogus", "a.gxd"}}) {
        // Each case expects status 64, a message on standard error and nothing on standard output.
        // A missing --format, an unknown format, gxd without -o, a stray option and an extra file
        // all count as usage errors.
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 64) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliUsage, HelpNamesTheCommandAsItIsTyped) {
    for (const QString command : {"check", "export", "rate", "report"}) {
        const CliRun run = cli({command, "--help"});
        EXPECT_EQ(run.status, 0) << command.toStdString();
        EXPECT_EQ(run.out.rfind("Usage: gallopex-cli " + command.toStdString() + " ", 0), 0u)
            << run.out;
    }
}

TEST(CliExport, JsonHoldsEveryUsedPosition) {
    TempDir dir;
    auto model = example_model();
    at(*model, 2).runners[3].name = "Caf\xE9 Noir";
    at(*model, 2).runners[3].form = {0, 1, 2, -1, 0, 4, 3};
    at(*model, 2).runners[3].weight = 139.5;
    at(*model, 2).runners[3].betting_pos = 2;
    at(*model, 2).runners[3].age = 5;
    at(*model, 2).runners[3].rating = -12;
    at(*model, 2).actuals.place = {0, 3, 1, 0, 0};
    ASSERT_EQ(write_database_file(dir / "db.gxd", *model), std::nullopt);

    const CliRun run = cli({"export", q(dir / "db.gxd"), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root["metricset"].toInt(), 0);
    // Positions 1 and 2 hold the two entries, so next_free is 3.
    EXPECT_EQ(root["next_free"].toInt(), 3);
    const QJsonArray entries = root["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);

    const QJsonObject meeting = entries[0].toObject();
    EXPECT_EQ(meeting["position"].toInt(), 1);
    EXPECT_EQ(meeting["kind"].toInt(), 1);
    EXPECT_EQ(meeting["caption"].toString(), "Ascot");

    const QJsonObject race = entries[1].toObject();
    EXPECT_EQ(race["position"].toInt(), 2);
    EXPECT_EQ(race["kind"].toInt(), 2);
    // The caption gives the top weight of 140 lb in stones and pounds: 140 = 10 × 14 + 0, hence
    // "10st 0lb".
    EXPECT_EQ(race["caption"].toString(), "2:30 (Runners: 12 - Top Weight: 10st 0lb)");
    EXPECT_EQ(race["datecreate"].toString(), "5 Jan, 2003");
    EXPECT_EQ(race["meetname"].toString(), "Ascot");
    EXPECT_EQ(race["racetime"].toString(), "2:30");
    EXPECT_EQ(race["tot_runners"].toInt(), 12);
    EXPECT_EQ(race["top_weight"].toDouble(), 140);
    EXPECT_EQ(race["actual"].toArray(), (QJsonArray{3, 1, 0, 0}));
    const QJsonArray runners = race["runners"].toArray();
    ASSERT_EQ(runners.size(), 20);
    EXPECT_EQ(runners[19].toObject()["horseno"].toInt(), 20);
    // Model runner index 3 is horse 3. The JSON array starts at horse 1, so it sits at index 2,
    // and horse 20 sits at index 19.
    const QJsonObject runner = runners[2].toObject();
    EXPECT_EQ(runner["horseno"].toInt(), 3);
    // The single byte stored in the model comes out in the JSON as the character given here in
    // UTF-8.
    EXPECT_EQ(runner["name"].toString(), QString::fromUtf8("Caf\u00e9 Noir"));
    EXPECT_EQ(runner["form"].toArray(), (QJsonArray{1, 2, -1, 0, 4, 3}));
    EXPECT_EQ(runner["weight"].toDouble(), 139.5);
    EXPECT_EQ(runner["betting_pos"].toInt(), 2);
    EXPECT_EQ(runner["age"].toInt(), 5);
    EXPECT_EQ(runner["rating"].toInt(), -12);
}

TEST(CliExport, JsonOfAFileThatCannotBeReadFails) {
    TempDir dir;
    write_bytes(dir / "notes.txt", "Shopping list\r\n");
    // A file that is not a database gives status 1 and no partial JSON on standard output.
    const CliRun refused = cli({"export", q(dir / "notes.txt"), "--format", "json"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, NOT_RECOGNISED);
    const CliRun missing = cli({"export", q(dir / "missing.gxd"), "--format", "json"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
}

TEST(CliExport, GxdWritesACleanCopy) {
    TempDir dir;
    write_bytes(dir / "long.gxd", fixture("empty.gxd") + "junk after the end");
    const CliRun run =
        cli({"export", q(dir / "long.gxd"), "--format", "gxd", "-o", q(dir / "clean.gxd")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, ONLY_FIRST);
    // first_difference returns "equal" when the copy matches the fixture byte for byte, so the
    // junk after the end is not copied.
    EXPECT_EQ(first_difference(fixture("empty.gxd"), read_bytes(dir / "clean.gxd")), "equal");
}

TEST(CliExport, GxdToTheLongestNameAndBeyond) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    const std::string longest = std::string(251, 'n') + ".gxd";
    const CliRun saved =
        cli({"export", q(dir / "example.gxd"), "--format", "gxd", "-o", q(dir / longest)});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(cli({"check", q(dir / longest)}).status, 0);
    const std::string too_long = std::string(252, 'n') + ".gxd";
    const CliRun refused =
        cli({"export", q(dir / "example.gxd"), "--format", "gxd", "-o", q(dir / too_long)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "Gallopex incurred a File Error (52)\nwhile writing the file \"" +
                               (dir / too_long) + "\".\n\nFile name too long\n");
    // The listing shows that the refused export left no temporary or partial file behind.
    EXPECT_EQ(dir.listing(), "example.gxd\n" + longest + "\n");
}

// "-o /dev/null" as an administrator used to replace the device with a file: a pipe or a
// device given as OUT is refused and stays what it was.
TEST(CliExport, GxdNeverReplacesASpecialFile) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    make_fifo(dir / "pipe.gxd");
    const bool device = ::mknod((dir / "null.gxd").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string listing = dir.listing();
    for (const auto& [name, kind] :
         {std::pair<std::string, std::string>{"pipe.gxd", "a named pipe"},
          {"null.gxd", "a device"}}) {
        if (name == "null.gxd" && !device)
            continue;
        const CliRun run =
            cli({"export", q(dir / "example.gxd"), "--format", "gxd", "-o", q(dir / name)}, 10);
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, "Gallopex incurred a File Error (75)\nwhile writing the file \"" +
                               (dir / name) + "\".\n\nPath/File access error (" + kind +
                               ", not a file)\n");
    }
    // Both special files are still there afterwards, unreplaced.
    EXPECT_EQ(dir.listing(), listing);
    struct stat info {};
    EXPECT_TRUE(::stat((dir / "pipe.gxd").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// Under a file-size limit the write fails with the File Error of a full disk; SIGXFSZ
// used to kill the program and leave its temporary file behind.
TEST(CliExport, GxdUnderAFileSizeLimitIsADiskFullError) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    write_bytes(dir / "out.gxd", "earlier");
    // "ulimit -f 20" leaves room for the earlier file but not for the export. The expected result
    // is status 2, whereas death by SIGXFSZ would make run_process report -1.
    const CliRun run = cli_in_shell(
        "ulimit -f 20", "",
        {"export", q(dir / "example.gxd"), "--format", "gxd", "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Gallopex incurred a File Error (61)\nwhile writing the file \"" +
                           (dir / "out.gxd") + "\".\n\nDisk full\n");
    // The earlier contents survive and the listing holds no temporary file, so the new database
    // only replaces out.gxd once it is fully written.
    EXPECT_EQ(read_bytes(dir / "out.gxd"), "earlier");
    EXPECT_EQ(dir.listing(), "example.gxd\nout.gxd\n");
}

TEST(CliExport, GxdWriteFailureKeepsTheEarlierFile) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    // A directory already stands where the output is to go. The expected result is File Error 75
    // with the directory left in place.
    std::filesystem::create_directory(dir / "taken.gxd");
    const CliRun run =
        cli({"export", q(dir / "example.gxd"), "--format", "gxd", "-o", q(dir / "taken.gxd")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Gallopex incurred a File Error (75)\nwhile writing the file \"" +
                           (dir / "taken.gxd") + "\".\n\nPath/File access error\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.gxd"));
    EXPECT_EQ(dir.listing(), "example.gxd\ntaken.gxd\n");
}
