// The season's figures over the three days of season_days.h, worked out by hand there and
// below; reading a folder of database files with files that are not databases among them.
#include "analysis/season_figures.h"
#include "analysis/season_tables.h"
#include "commands/season_reading.h"
#include "files.h"
#include "season_days.h"

#include "storage/database_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

struct IntervalCase {
    int wins;
    int races;
    double low;
    double high;
};

TEST(WilsonInterval, MatchesWorkedValues) {
    // p = w/n, z = 1.96: centre (p + z^2/2n) / (1 + z^2/n), half-width
    // z sqrt(p(1-p)/n + z^2/4n^2) / (1 + z^2/n).
    const IntervalCase cases[] = {
        {5, 10, 0.2366, 0.7634},                     // the textbook example
        {50, 100, 0.4038, 0.5962},                   // narrower with more races
        {1, 1, 0.2065, 1.0},                         // a rate of 1 ends at exactly 1
        {0, 4, 0.0, 0.4899},                         // a rate of 0 starts at exactly 0
        {1, 6, 0.0301, 0.5635},    {0, 0, 0.0, 1.0}, // no race says nothing
    };
    for (const IntervalCase& c : cases) {
        const Interval interval = wilson_interval(c.wins, c.races);
        EXPECT_NEAR(interval.low, c.low, 0.00005) << c.wins << " of " << c.races;
        EXPECT_NEAR(interval.high, c.high, 0.00005) << c.wins << " of " << c.races;
    }
    EXPECT_EQ(wilson_interval(0, 4).low, 0.0);
    EXPECT_EQ(wilson_interval(1, 1).high, 1.0);
}

// Added out of date order: the losing run must follow the dates, not the order of adding.
SeasonFigures three_days() {
    SeasonTally tally;
    tally.add_database(*first_day(), "first.gxd");
    tally.add_database(*third_day(), "third.gxd");
    tally.add_database(*second_day(), "second.gxd");
    return tally.figures();
}

// `wins` of `races`.
Tally won(int wins, int races) {
    return Tally{races, wins};
}

TEST(SeasonFigures, CountsOnlyRacesWithAWinnerAndARatedRunner) {
    const SeasonFigures figures = three_days();
    EXPECT_EQ(figures.databases, 3);
    EXPECT_EQ(figures.races, 8);
    EXPECT_EQ(figures.counted, 6);
    EXPECT_EQ(figures.without_winner, 1);   // Ascot 3:30
    EXPECT_EQ(figures.without_rating, 1);   // Ascot 4:00
    EXPECT_EQ(figures.winner_not_rated, 1); // Ascot 3:00
}

TEST(SeasonFigures, EachRankWithTiesRankedAsTheRaceEditorRanks) {
    const SeasonFigures figures = three_days();
    // Rank 1 in all six counted races, won at York and Kempton. Rank 2 in all but York
    // (one rated runner); won at 2:30 (a stable sort would have ranked the winner 3rd).
    // Rank 3 in 2:00, 2:30 and 1:45; won at 2:00 (a stable sort would say rank 2). Ranks 4
    // in 2:00 and 1:45, 5 and "6 or worse" in 1:45 only, which rank 7 won.
    const std::array<Tally, RANK_ROWS + 1> expected = {Tally{},   won(2, 6), won(1, 5), won(1, 3),
                                                       won(0, 2), won(0, 1), won(1, 1)};
    EXPECT_EQ(figures.by_rank, expected);
}

TEST(SeasonFigures, TopRatedBrokenDown) {
    const SeasonFigures figures = three_days();
    // Field sizes 8 and 5 (York won); 10 and 12; 16; 20 (won).
    EXPECT_EQ(
        figures.by_field_size,
        (std::vector<TallyRow>{
            {"2-8", won(1, 2)}, {"9-12", won(0, 2)}, {"13-16", won(0, 1)}, {"17-20", won(1, 1)}}));
    // Leads 0, 15 and 20; 50 (won); 90 (won); 120.
    EXPECT_EQ(figures.by_lead, (std::vector<TallyRow>{{"0-25", won(0, 3)},
                                                      {"26-50", won(1, 1)},
                                                      {"51-100", won(1, 1)},
                                                      {"Over 100", won(0, 1)}}));
    // The top rated stood at its horse number: 2 (2:00); 3 (2:30) and 3 (York, won);
    // 1 (3:00), 1 (1:45) and 1 (Kempton, won).
    EXPECT_EQ(figures.by_betting,
              (std::vector<TallyRow>{{"1", won(1, 3)}, {"2", won(0, 1)}, {"3", won(1, 2)}}));
    // "ascot " is Ascot: four races, none won; named as three of them spell it.
    EXPECT_EQ(
        figures.by_course,
        (std::vector<TallyRow>{{"Ascot", won(0, 4)}, {"Kempton", won(1, 1)}, {"York", won(1, 1)}}));
    EXPECT_EQ(figures.by_month,
              (std::vector<TallyRow>{
                  {"Jan 2025", won(0, 3)}, {"Feb 2025", won(1, 2)}, {"Mar 2025", won(1, 1)}}));
}

TEST(SeasonFigures, SuggestedBetPointsAndLongestLosingRun) {
    const SeasonFigures figures = three_days();
    // On winners 0 + 2 + 0 + 0 + 2 + 2, on losers 4 + 2 + 4 + 4 + 0 + 2.
    EXPECT_EQ(figures.points_on_winners, 6);
    EXPECT_EQ(figures.points_on_losers, 16);
    // In date order the top rated lost 2:00, 2:30, 3:00 on 5 Jan and 1:45 on 3 Feb, then
    // won at York. (In the order added, Kempton's win would have cut the run at three.)
    const LosingRun& run = figures.longest_losing_run;
    EXPECT_EQ(run.length, 4);
    EXPECT_EQ(run.first, (RacePlace{"first.gxd", "Ascot", "2:00", "5 Jan, 2025"}));
    EXPECT_EQ(run.last, (RacePlace{"second.gxd", "ascot", "1:45", "3 Feb, 2025"}));
}

TEST(SeasonFigures, OddFilesGoUnderOtherAndUnknown) {
    auto model = empty_model();
    add_meeting(*model, "", "sometime");
    add_race(*model, {"1:00", 25, {120}, 1}); // 25 runners: only a damaged file says so
    model->list[2].runners[1].betting_pos = 0;
    model->list[2].entry.datecreate.clear(); // and the meeting's date is no date
    SeasonTally tally;
    tally.add_database(*model, "odd.gxd");
    const SeasonFigures figures = tally.figures();
    EXPECT_EQ(figures.by_field_size.back(), (TallyRow{"Other", won(1, 1)}));
    EXPECT_EQ(figures.by_betting, (std::vector<TallyRow>{{"Other", won(1, 1)}}));
    EXPECT_EQ(figures.by_course, (std::vector<TallyRow>{{"<No Name>", won(1, 1)}}));
    EXPECT_EQ(figures.by_month, (std::vector<TallyRow>{{"Unknown", won(1, 1)}}));
    EXPECT_EQ(figures.longest_losing_run.length, 0);
}

TEST(SeasonFigures, NothingCountedKeepsTheFixedBandsEmpty) {
    const SeasonFigures figures = SeasonTally().figures();
    EXPECT_EQ(figures.counted, 0);
    ASSERT_EQ(figures.by_field_size.size(), 4u);
    ASSERT_EQ(figures.by_lead.size(), 4u);
    EXPECT_EQ(figures.by_field_size[0].tally, Tally{});
    EXPECT_TRUE(figures.by_betting.empty());
    EXPECT_TRUE(figures.by_course.empty());
    EXPECT_EQ(season_summary(figures).back().value, "-");
    EXPECT_EQ(tally_cells(Tally{}), (std::vector<std::string>{"0", "0", "-", "-"}));
}

TEST(SeasonTables, RatesAndIntervalsAsPercentages) {
    // Rank 1 of the three days: 2 of 6, 33.3 %, interval 9.7 % to 70.0 %.
    EXPECT_EQ(tally_cells(won(2, 6)), (std::vector<std::string>{"6", "2", "33.3%", "9.7-70.0%"}));
    const std::vector<SummaryLine> summary = season_summary(three_days());
    EXPECT_EQ(summary.back().value, "4 races, Ascot 2:00, 5 Jan, 2025 to ascot 1:45, 3 Feb, 2025");
}

TEST(SeasonTables, OneSpreadsheetTableWithTheSummaryBelow) {
    const std::string csv = season_csv(three_days());
    const auto has_line = [&](const std::string& line) {
        return csv.find(line + "\r\n") != std::string::npos;
    };
    EXPECT_EQ(csv.rfind("table,label,races,won,strike_rate_percent,interval_low_percent,"
                        "interval_high_percent,value\r\n",
                        0),
              0u);
    EXPECT_TRUE(has_line("\r\nWinners by rank,1,6,2,33.33,9.68,70.00,")) << csv;
    EXPECT_TRUE(has_line("\r\nTop rated by course,Ascot,4,0,0.00,0.00,48.99,")) << csv;
    EXPECT_TRUE(has_line("\r\nSummary,Suggested bets: points on losers,,,,,,16")) << csv;
    EXPECT_TRUE(has_line("\r\nSummary,Longest losing run of the top rated,,,,,,\"4 races, Ascot "
                         "2:00, 5 Jan, 2025 to ascot 1:45, 3 Feb, 2025\""))
        << csv;
    // A rank no race had: no rate, no interval.
    EXPECT_TRUE(has_line("\r\nTop rated by field size,9-12,2,0,0.00,0.00,65.76,")) << csv;
    EXPECT_TRUE(season_csv(SeasonTally().figures()).find("\r\nWinners by rank,5,0,0,,,,\r\n") !=
                std::string::npos);
}

// Save Tables as CSV: the tables in UTF-8, as spreadsheets read them; a failed save keeps
// the file that was there.
TEST(SeasonTables, SavedAsCsvInUtf8) {
    auto day = empty_model();
    add_meeting(*day, "Caf\xE9 Park", "5 Jan, 2025");
    add_race(*day, {"2:00", 4, {40, 50}, 2});
    SeasonTally tally;
    tally.add_database(*day, "day.gxd");
    const SeasonFigures figures = tally.figures();
    const std::string latin1 = season_csv(figures);
    ASSERT_NE(latin1.find("Top rated by course,Caf\xE9 Park,1,"), std::string::npos) << latin1;

    TempDir folder;
    EXPECT_EQ(save_season_csv(folder / "season.csv", figures), std::nullopt);
    const std::string saved = read_bytes(folder / "season.csv");
    EXPECT_NE(saved.find("Top rated by course,Caf\xC3\xA9 Park,1,"), std::string::npos) << saved;
    EXPECT_EQ(saved.size(), latin1.size() + 1); // one two-byte character
    EXPECT_EQ(saved.find('\xE9'), std::string::npos);

    write_bytes(folder / "kept.csv", "earlier");
    ::chmod(folder.path().c_str(), 0555);
    ::chmod((folder / "kept.csv").c_str(), 0444);
    const int refused =
        run_in_child([&] { return save_season_csv(folder / "kept.csv", figures) ? 1 : 0; },
                     /*unprivileged=*/true);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(read_bytes(folder / "kept.csv"), "earlier");
}

// --- Reading files --------------------------------------------------------------------------

class SeasonFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(write_database_file(folder / "2025-01-05.gxd", *first_day()));
        ASSERT_FALSE(write_database_file(folder / "2025-02-03.GXD", *second_day()));
        ASSERT_FALSE(write_database_file(folder / "2025-03-01.gxd", *third_day()));
        write_bytes(folder / "notes.gxd", "Remember to back the favourite.\r\n");
        write_bytes(folder / "cut.gxd", read_bytes(folder / "2025-03-01.gxd").substr(0, 5000));
        write_bytes(folder / "readme.txt", "not looked at");
        ASSERT_EQ(::mkfifo((folder / "pipe.gxd").c_str(), 0600), 0);
        ASSERT_EQ(::mkdir((folder / "old.gxd").c_str(), 0700), 0);
    }

    TempDir folder;
};

TEST_F(SeasonFolder, ReadsEveryDatabaseAndListsTheRest) {
    SeasonFiles files;
    add_path(files, folder.path());
    EXPECT_EQ(files.databases,
              (std::vector<std::string>{folder / "2025-01-05.gxd", folder / "2025-02-03.GXD",
                                        folder / "2025-03-01.gxd", folder / "cut.gxd",
                                        folder / "notes.gxd"}));
    // Never opened: reading a pipe would wait for a writer that never comes.
    EXPECT_EQ(files.skipped,
              (std::vector<SkippedFile>{{folder / "old.gxd", "not a regular file"},
                                        {folder / "pipe.gxd", "not a regular file"}}));

    SeasonTally tally;
    std::vector<std::pair<int, int>> progress;
    const SeasonRead read = read_season(
        files.databases, tally, [&](int done, int total) { progress.emplace_back(done, total); });
    EXPECT_EQ(read.read, 3);
    EXPECT_FALSE(read.cancelled);
    EXPECT_EQ(read.skipped, (std::vector<SkippedFile>{
                                {folder / "cut.gxd", "File Error (62): Input past end of file"},
                                {folder / "notes.gxd", "not a Gallopex database"}}));
    EXPECT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress.back(), std::make_pair(5, 5));

    // The same figures as the three models added directly, under the files' names.
    const SeasonFigures figures = tally.figures();
    const SeasonFigures expected = three_days();
    EXPECT_EQ(figures.counted, expected.counted);
    EXPECT_EQ(figures.by_rank, expected.by_rank);
    EXPECT_EQ(figures.by_course, expected.by_course);
    EXPECT_EQ(figures.by_month, expected.by_month);
    EXPECT_EQ(figures.points_on_losers, expected.points_on_losers);
    EXPECT_EQ(figures.longest_losing_run.first.source, folder / "2025-01-05.gxd");
    EXPECT_EQ(figures.longest_losing_run.length, 4);
}

TEST_F(SeasonFolder, NamedFilesAndAMissingOne) {
    SeasonFiles files;
    add_path(files, folder / "2025-03-01.gxd");
    add_path(files, folder / "pipe.gxd");
    add_path(files, folder / "gone.gxd");
    EXPECT_EQ(files.databases,
              (std::vector<std::string>{folder / "2025-03-01.gxd", folder / "gone.gxd"}));
    EXPECT_EQ(files.skipped,
              (std::vector<SkippedFile>{{folder / "pipe.gxd", "not a regular file"}}));
    SeasonTally tally;
    const SeasonRead read = read_season(files.databases, tally);
    EXPECT_EQ(read.read, 1);
    EXPECT_EQ(read.skipped,
              (std::vector<SkippedFile>{{folder / "gone.gxd", "File Error (53): File not found"}}));
}

TEST_F(SeasonFolder, CancelStopsBeforeTheNextFile) {
    SeasonFiles files;
    add_folder(files, folder.path());
    SeasonTally tally;
    std::atomic<bool> cancel = false;
    const SeasonRead read = read_season(
        files.databases, tally, [&](int done, int) { cancel = done == 2; }, &cancel);
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.read, 2);
    EXPECT_EQ(tally.figures().databases, 2);
}

TEST_F(SeasonFolder, TheOpenDatabaseCountsInPlaceOfItsOwnFile) {
    // 5 Jan is open, its file named another way, with a race added since it was saved:
    // Kempton 5:30 again, which the top rated won.
    auto open = first_day();
    open->state.db_file_name = folder.path() + "/./2025-01-05.gxd";
    add_meeting(*open, "Kempton", "5 Jan, 2025");
    add_race(*open, {"5:30", 20, {150, 100}, 1});
    SeasonTally tally;
    std::vector<int> totals;
    const SourcesRead read = read_season_sources({open.get(), "(open)", folder.path()}, tally,
                                                 [&](int, int total) { totals.push_back(total); });
    EXPECT_TRUE(read.open_counted);
    EXPECT_TRUE(read.open_file_left_out);
    EXPECT_EQ(read.folder_files, 4); // 3 Feb, 1 Mar, cut, notes
    EXPECT_EQ(totals, std::vector<int>(4, 4));
    EXPECT_EQ(read.read.read, 3);
    EXPECT_EQ(read.read.skipped.size(), 4u); // old.gxd, pipe.gxd, cut.gxd, notes.gxd
    const SeasonFigures figures = tally.figures();
    EXPECT_EQ(figures.databases, 3);
    EXPECT_EQ(figures.counted, 7);
    EXPECT_EQ(figures.by_course[1], (TallyRow{"Kempton", won(2, 2)}));
    EXPECT_EQ(figures.longest_losing_run.first.source, "(open)");

    // An empty open database is not counted; no folder, no file.
    SeasonTally nothing;
    auto empty = empty_model();
    const SourcesRead none = read_season_sources({empty.get(), "(open)", ""}, nothing);
    EXPECT_FALSE(none.open_counted);
    EXPECT_EQ(none.read.read, 0);
    EXPECT_EQ(nothing.figures().databases, 0);
}

TEST(SeasonFiles, AFolderThatCannotBeListed) {
    SeasonFiles files;
    add_folder(files, "/nonexistent/season");
    ASSERT_EQ(files.skipped.size(), 1u);
    EXPECT_EQ(files.skipped[0].path, "/nonexistent/season");
    EXPECT_EQ(files.skipped[0].reason,
              "the folder cannot be read: File Error (53): File not found");
    EXPECT_TRUE(files.databases.empty());
}

TEST(SeasonFiles, DatabaseExtensionInAnyCase) {
    EXPECT_TRUE(has_database_extension("a.gxd"));
    EXPECT_TRUE(has_database_extension("Races - 5 Jan 2025.GxD"));
    EXPECT_FALSE(has_database_extension(".gxd"));
    EXPECT_FALSE(has_database_extension("a.gxd.bak"));
    EXPECT_FALSE(has_database_extension("gxd"));
}

} // namespace
