#include "cli_run.h"
#include "files.h"
#include "sample_models.h"

#include "storage/database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

QString q(const std::string& path) {
    return QString::fromStdString(path);
}

const std::string NOT_RECOGNISED = "The file you are trying to open is not recognised as a valid\n"
                                   "Gallopex Database, or it is not compatible with this\n"
                                   "version of the software.\n";
const std::string ONLY_FIRST =
    "Gallopex has only loaded the first 180 race entries in this Database.\n";

} // namespace

TEST(CliCheck, PrintsWhatOpenDatabaseWouldShow) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    write_bytes(dir / "long.gxd", fixture("example.gxd") + "more");
    write_bytes(dir / "notes.txt", "Shopping list\r\n");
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
        const CliRun run = cli({"check", q(c.file)});
        EXPECT_EQ(run.status, c.status) << c.file;
        EXPECT_EQ(run.out, c.out) << c.file;
        EXPECT_EQ(run.err, c.err) << c.file;
    }
}

TEST(CliUsage, BadArgumentsAreUsageErrors) {
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"frobnicate"}, QStringList{"check"},
          QStringList{"check", "a.gxd", "b.gxd"}, QStringList{"export", "a.gxd"},
          QStringList{"export", "a.gxd", "--format", "xml"},
          QStringList{"export", "a.gxd", "--format", "gxd"},
          QStringList{"check", "--bogus", "a.gxd"}}) {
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
    const QJsonObject runner = runners[2].toObject();
    EXPECT_EQ(runner["horseno"].toInt(), 3);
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
    EXPECT_EQ(first_difference(fixture("empty.gxd"), read_bytes(dir / "clean.gxd")), "equal");
}

TEST(CliExport, GxdWriteFailureKeepsTheEarlierFile) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    std::filesystem::create_directory(dir / "taken.gxd");
    const CliRun run =
        cli({"export", q(dir / "example.gxd"), "--format", "gxd", "-o", q(dir / "taken.gxd")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Gallopex incurred a File Error (75)\nwhile writing the file \"" +
                           (dir / "taken.gxd") + "\".\n\nPath/File access error\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.gxd"));
    EXPECT_EQ(dir.listing(), "example.gxd\ntaken.gxd\n");
}
