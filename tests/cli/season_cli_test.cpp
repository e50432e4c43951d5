// gallopex-cli season over the three days of tests/analysis/season_days.h, whose figures
// are worked out by hand there.
#include "cli_run.h"
#include "files.h"
#include "season_days.h"

#include "storage/database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// The three days in a folder of their own, with notes that are not a database.
struct SeasonFolder {
    TempDir dir;
    // Writes the three day databases into a fresh folder, plus notes.gxd holding plain text. A
    // scan of the folder should read three files and skip one.
    SeasonFolder() {
        // write_database_file returns an empty optional on success, which EXPECT_FALSE checks for
        // each day.
        EXPECT_FALSE(write_database_file(dir / "Races - 5 Jan 2025.gxd", *first_day()));
        EXPECT_FALSE(write_database_file(dir / "Races - 3 Feb 2025.gxd", *second_day()));
        EXPECT_FALSE(write_database_file(dir / "Races - 1 Mar 2025.gxd", *third_day()));
        write_bytes(dir / "notes.gxd", "Back the favourite.\n");
    }
};

// The line must have a newline on each side, so only a whole line matches. The text's first line
// never matches, since nothing comes before it.
bool has_line(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

} // namespace

// The folder scan reads all three days. Rank 1 won 2 of its 6 counted races, 2 / 6 = 33.3%.
TEST(CliSeason, PrintsTheTablesOfEveryDatabaseInAFolder) {
    SeasonFolder season;
    const CliRun run = cli({"season", q(season.dir.path())});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = {
        "Databases read:                           3",
        "Counted (winner entered, a runner rated): 6",
        "Suggested bets: points on losers:         16",
        "Longest losing run of the top rated:      4 races, Ascot 2:00, 5 Jan, 2025 to ascot "
        "1:45, 3 Feb, 2025",
        "Winners by rank",
        "  1               6      2        33.3%     9.7-70.0%",
        "  6 or worse      1      1       100.0%   20.7-100.0%",
        "  Lead (points)  Races    Won  Strike rate  95% interval",
        "  Over 100           1      0         0.0%     0.0-79.3%",
        "  Ascot        4      0         0.0%     0.0-49.0%",
        "  Feb 2025      2      1        50.0%     9.5-90.5%",
        "Files skipped",
        "  " + season.dir / "notes.gxd" + ": not a Gallopex database",
    };
    for (const std::string& line : lines)
        EXPECT_TRUE(has_line(run.out, line)) << line << "\n" << run.out;
    // The notes file appears in the output's "Files skipped" list and again as its own line on
    // stderr.
    EXPECT_EQ(run.err, "gallopex-cli season: skipped " + season.dir / "notes.gxd" +
                           ": not a Gallopex database\n");
}

// Naming two files directly reads just those two, so the summary counts 2 databases.
TEST(CliSeason, JsonForScripts) {
    SeasonFolder season;
    // Files may be named one by one.
    const CliRun run = cli({"season", "--format", "json", q(season.dir / "Races - 5 Jan 2025.gxd"),
                            q(season.dir / "Races - 1 Mar 2025.gxd")});
    EXPECT_EQ(run.status, 0) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    // 5 Jan and 1 Mar: counted 2:00, 2:30, 3:00 and Kempton 5:30.
    EXPECT_EQ(json["summary"]["databases"].toInt(), 2);
    EXPECT_EQ(json["summary"]["counted"].toInt(), 4);
    EXPECT_EQ(json["summary"]["points_on_winners"].toInt(), 4);
    const QJsonObject rank1 = json["tables"][0]["rows"][0].toObject();
    EXPECT_EQ(rank1["label"].toString(), "1");
    EXPECT_EQ(rank1["races"].toInt(), 4);
    EXPECT_EQ(rank1["wins"].toInt(), 1);
    EXPECT_DOUBLE_EQ(rank1["strike_rate"].toDouble(), 0.25);
    EXPECT_NEAR(rank1["interval"][0].toDouble(), 0.0456, 0.0001);
    EXPECT_NEAR(rank1["interval"][1].toDouble(), 0.6994, 0.0001);
    // No race had a fifth rated runner: no rate, no interval.
    const QJsonObject rank5 = json["tables"][0]["rows"][4].toObject();
    EXPECT_EQ(rank5["races"].toInt(), 0);
    EXPECT_TRUE(rank5["strike_rate"].isNull());
    EXPECT_TRUE(rank5["interval"].isNull());
    const QJsonObject run_json = json["longest_losing_run"].toObject();
    EXPECT_EQ(run_json["length"].toInt(), 3);
    // The run's first race is identified by the path it was read from, as given on the command
    // line.
    EXPECT_EQ(run_json["first"]["file"].toString(), q(season.dir / "Races - 5 Jan 2025.gxd"));
    EXPECT_EQ(run_json["last"]["racetime"].toString(), "3:00");
    EXPECT_TRUE(json["skipped"].toArray().isEmpty());
}

// The same figures as one spreadsheet table; course names leave as UTF-8.
TEST(CliSeason, CsvForSpreadsheets) {
    SeasonFolder season;
    auto day = third_day();
    at(*day, 1).entry.caption = "S\xE9ville";
    ASSERT_FALSE(write_database_file(season.dir / "Races - 1 Mar 2025.gxd", *day));
    const CliRun run = cli({"season", "--format", "csv", q(season.dir.path())});
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind at position 0 tests whether the output starts with the header row. Each row ends with
    // "\r\n".
    EXPECT_EQ(run.out.rfind("table,label,races,won,strike_rate_percent,interval_low_percent,"
                            "interval_high_percent,value\r\n",
                            0),
              0u)
        << run.out;
    // 0 of 1 gives an upper bound of 1.96² / (1 + 1.96²) = 3.8416 / 4.8416 ≈ 0.7935, shown as
    // 79.35.
    for (const std::string row : {
             "Winners by rank,1,6,2,33.33,9.68,70.00,",
             "Winners by rank,5,1,0,0.00,0.00,79.35,", // 0 of 1: 0 to 1.96² / (1 + 1.96²)
             "Top rated by course,S\u00e9ville,1,1,100.00,20.65,100.00,",
         })
        EXPECT_NE(run.out.find("\r\n" + row + "\r\n"), std::string::npos) << row << "\n" << run.out;
    EXPECT_EQ(run.err, "gallopex-cli season: skipped " + season.dir / "notes.gxd" +
                           ": not a Gallopex database\n");
}

// A file counts once however it is named: twice, as a file and in its folder, or through
// a link; the second name is listed as named twice.
TEST(CliSeason, AFileNamedTwiceCountsOnce) {
    SeasonFolder season;
    const std::string first = season.dir / "Races - 5 Jan 2025.gxd";
    TempDir elsewhere;
    // A symbolic link and a hard link to the first day give the same file other names.
    std::filesystem::create_symlink(first, elsewhere / "link.gxd");
    std::filesystem::create_hard_link(first, elsewhere / "hard.gxd");
    struct Case {
        const char* what;
        QStringList arguments;
        const char* databases;
        std::string twice, same_as;
    };
    const std::string name = "Races - 5 Jan 2025.gxd"; // beside the other name
    // Each case gives its arguments, the expected database count, the name reported as skipped and
    // the name it repeats. Naming the folder adds its three days, with the first day named twice.
    const Case cases[] = {
        {"the same name twice", {q(first), q(first)}, "1", first, name},
        {"a file and its folder", {q(first), q(season.dir.path())}, "3", first, name},
        {"a link and the folder",
         {q(elsewhere / "link.gxd"), q(season.dir.path())},
         "3",
         first,
         elsewhere / "link.gxd"},
        {"a hard link and the file",
         {q(first), q(elsewhere / "hard.gxd")},
         "1",
         elsewhere / "hard.gxd",
         first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = cli(QStringList{"season"} + c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(has_line(run.out, "Databases read:                           " +
                                          std::string(c.databases)))
            << run.out;
        EXPECT_NE(run.err.find("gallopex-cli season: skipped " + c.twice +
                               ": named twice: the same file as " + c.same_as + ", counted once\n"),
                  std::string::npos)
            << run.err;
    }
    // 5 Jan alone, as once.
    const CliRun once = cli({"season", q(first)});
    // The file named twice must print exactly what it prints when named once, up to the "Files
    // skipped" section.
    const CliRun twice = cli({"season", q(first), q(first)});
    EXPECT_EQ(twice.out.substr(0, twice.out.find("\nFiles skipped")), once.out);
}

// A non-database and a missing file mean no database is read. The run exits 4 with stdout empty
// and reports each skip, then a final line, on stderr.
TEST(CliSeason, NoDatabaseReadIsAFailure) {
    TempDir dir;
    write_bytes(dir / "notes.gxd", "Back the favourite.\n");
    const CliRun run = cli({"season", q(dir.path()), q(dir / "missing.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "gallopex-cli season: skipped " + dir / "notes.gxd" +
                           ": not a Gallopex database\n"
                           "gallopex-cli season: skipped " +
                           dir / "missing.gxd" +
                           ": File Error (53): File not found\n"
                           "gallopex-cli season: no database was read\n");
}

// Each case must exit 64 with a message on stderr and nothing on stdout: no path, the unknown
// format xml, or csv given with no path.
TEST(CliSeason, UsageErrors) {
    for (const QStringList& arguments :
         {QStringList{"season"}, QStringList{"season", "--format", "xml", "/tmp"},
          QStringList{"season", "--format", "csv"}}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 64) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.out, "");
    }
    // The help goes to stdout and starts with the season usage line.
    EXPECT_EQ(cli({"season", "--help"}).out.rfind("Usage: gallopex-cli season ", 0), 0u);
}
