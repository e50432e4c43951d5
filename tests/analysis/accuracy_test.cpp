/*
 * Checks update_graph, which builds one column for each race of a meeting, comparing the top two
 * rated runners with the entered winner, and checks that sort_scores ranks runners as ranking_of
 * does. The Accuracy fixture resets the model and lays out a meeting followed by numbered races
 * with named runners; set_race then gives ratings and a winner. The parameterised cases cover each
 * mark of the win and lose cells. The plain tests cover races without data, the ten-column limit,
 * toggling the second-rated mark, a meeting at the end of the list, and the sort agreement.
 */
#include "analysis/accuracy.h"

#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Entry 0 is empty so that names[k] is the name of runner slot k for slots 1..11.
const std::vector<std::string> names = {"",          "Arkle",    "Best Mate", "Cue Card",
                                        "Dawn Run",  "Eider",    "Frodon",    "Golden Miller",
                                        "Hurricane", "Imperial", "Jodami",    "Kauto Star"};

// A meeting at position 1 followed by `races` races, "1:00", "1:10", ...; each race's
// runners 1..11 named, slots with rating 0 unrated.
class Accuracy : public ::testing::Test {
protected:
    std::unique_ptr<Model> model = std::make_unique<Model>();

    // Each test starts from a model reset by reset_model.
    void SetUp() override { reset_model(*model); }

    void add_races(int races) {
        // The meeting sits at position 1 and its races at positions 2..races+1.
        at(*model, 1).entry.kind = EntryKind::Meeting;
        at(*model, 1).details.meetname = "Ascot";
        for (int n = 1; n <= races; ++n) {
            Position& race = at(*model, 1 + n);
            race.entry.kind = EntryKind::Race;
            make_fresh_race(race);
            // Worked times: race 1 gives "1:00", race 6 gives "1:50", and race 7 gives 1 + 6/6 = 2
            // and 6 % 6 = 0, so "2:00".
            race.details.racetime =
                std::to_string(1 + (n - 1) / 6) + ":" + std::to_string((n - 1) % 6) + "0";
            race.details.tot_runners = 11;
            for (int k = 1; k <= 11; ++k)
                race.runners[k].name = names[static_cast<size_t>(k)];
        }
        // next_free is set to the first position after the last race.
        model->state.next_free = static_cast<int16_t>(races + 2);
    }

    // Rates slots 1..ratings.size() and leaves the other slots as make_fresh_race left them; a
    // winner of 0 stands for none entered.
    void set_race(int n, const std::vector<int16_t>& ratings, int16_t winner) {
        Position& race = at(*model, 1 + n);
        for (size_t i = 0; i < ratings.size(); ++i)
            race.runners[i + 1].rating = ratings[i];
        race.actuals.place[1] = winner;
    }
};

GraphCell cell(GraphMark mark, const std::string& caption, const std::string& tooltip = "") {
    GraphCell c;
    c.mark = mark;
    c.caption = caption;
    c.tooltip = tooltip;
    return c;
}

// "-" marks a column without usable data; the empty cell means nothing is marked.
const GraphCell unmarked = cell(GraphMark::InsufficientData, "-");
const GraphCell empty_cell = cell(GraphMark::EmptyCell, "");

void expect_cell(const GraphCell& actual, const GraphCell& expected, const char* which) {
    EXPECT_EQ(actual.mark, expected.mark) << which;
    EXPECT_EQ(actual.caption, expected.caption) << which;
    EXPECT_EQ(actual.tooltip, expected.tooltip) << which;
}

} // namespace

// show_second is the flag passed to update_graph for showing the second-rated mark.
struct MarkCase {
    const char* name;
    std::vector<int16_t> ratings; // slots 1..
    int16_t winner;
    int16_t show_second;
    GraphCell win;
    GraphCell lose;
    // Gives gtest a readable case name in failure output.
    friend std::ostream& operator<<(std::ostream& out, const MarkCase& c) { return out << c.name; }
};

class AccuracyMarks : public Accuracy, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(AccuracyMarks, ComparesTheTopTwoWithTheWinner) {
    add_races(1);
    set_race(1, GetParam().ratings, GetParam().winner);
    // Meeting at position 1 with one race; graph columns are numbered from 1.
    const AccuracyGraph graph = update_graph(*model, 1, 1, GetParam().show_second);
    EXPECT_EQ(graph[1].racetime, "1:00");
    expect_cell(graph[1].win, GetParam().win, "win");
    expect_cell(graph[1].lose, GetParam().lose, "lose");
}

// Horse 4 is rated highest, horse 2 second.
const std::vector<int16_t> four_then_two = {150, 200, 120, 300, 0, 90};

// The win cell marks the winner when it is the top or second rated runner; the lose cell names
// those of the top two that did not win, with "2R" only under show_second. For example, in
// NeitherWins winner 6 is rated 90, so the lose cell reads "TR/2R". A winner of 25 lies beyond
// every runner slot and marks nothing in the win cell.
INSTANTIATE_TEST_SUITE_P(
    Races, AccuracyMarks,
    ::testing::Values(
        MarkCase{"TopRatedWins", four_then_two, 4, 0,
                 cell(GraphMark::TopRated, "TR", "Horse 4 - Dawn Run"), empty_cell},
        MarkCase{"TopRatedWinsSecondLoses", four_then_two, 4, 1,
                 cell(GraphMark::TopRated, "TR", "Horse 4 - Dawn Run"),
                 cell(GraphMark::SecondTopRated, "2R", "Horse 2 - Best Mate")},
        MarkCase{"SecondRatedWins", four_then_two, 2, 1,
                 cell(GraphMark::SecondTopRated, "2R", "Horse 2 - Best Mate"),
                 cell(GraphMark::TopRated, "TR", "Horse 4 - Dawn Run")},
        MarkCase{"SecondRatedWinsNotShown", four_then_two, 2, 0, empty_cell,
                 cell(GraphMark::TopRated, "TR", "Horse 4 - Dawn Run")},
        MarkCase{"NeitherWins", four_then_two, 6, 1, empty_cell,
                 cell(GraphMark::TopRated, "TR/2R", "Horse 4 - Dawn Run and Horse 2 - Best Mate")},
        MarkCase{"NeitherWinsSecondNotShown", four_then_two, 6, 0, empty_cell,
                 cell(GraphMark::TopRated, "TR", "Horse 4 - Dawn Run")},
        MarkCase{"NoWinnerEntered", four_then_two, 0, 1, unmarked, unmarked},
        MarkCase{"NoRunnerRated", {}, 3, 1, unmarked, unmarked},
        MarkCase{"OneRatedRunnerWins",
                 {0, 0, 250},
                 3,
                 1,
                 cell(GraphMark::TopRated, "TR", "Horse 3 - Cue Card"),
                 empty_cell},
        MarkCase{"OneRatedRunnerLoses",
                 {0, 0, 250},
                 1,
                 1,
                 empty_cell,
                 cell(GraphMark::TopRated, "TR", "Horse 3 - Cue Card")},
        // Ranked 3, 2, 1 by the exchange sort; a stable sort would rank horse 1 second.
        MarkCase{"EqualRatingsRankedByTheExchangeSort",
                 {40, 40, 55},
                 2,
                 1,
                 cell(GraphMark::SecondTopRated, "2R", "Horse 2 - Best Mate"),
                 cell(GraphMark::TopRated, "TR", "Horse 3 - Cue Card")},
        MarkCase{
            "WinnerNumberedAboveTheRunners", four_then_two, 25, 1, empty_cell,
            cell(GraphMark::TopRated, "TR/2R", "Horse 4 - Dawn Run and Horse 2 - Best Mate")}));

// Race 3 has no winner, so it keeps its time but is unmarked; columns 4..GRAPH_COLUMNS have no
// race at all and read "N/A".
TEST_F(Accuracy, ThreeRacesLeaveSevenColumnsWithoutData) {
    add_races(3);
    set_race(1, four_then_two, 4);
    set_race(2, four_then_two, 2);
    set_race(3, four_then_two, 0);
    const AccuracyGraph graph = update_graph(*model, 1, 3, 1);
    EXPECT_EQ(graph[1].win.caption, "TR");
    EXPECT_EQ(graph[2].win.caption, "2R");
    EXPECT_EQ(graph[3].racetime, "1:20");
    expect_cell(graph[3].win, unmarked, "race 3 win");
    for (int n = 4; n <= GRAPH_COLUMNS; ++n) {
        EXPECT_EQ(graph[n].racetime, "N/A") << n;
        expect_cell(graph[n].win, unmarked, "win");
        expect_cell(graph[n].lose, unmarked, "lose");
    }
}

// Twelve races are entered, but only the first GRAPH_COLUMNS races appear, so "2:40" and "2:50"
// are dropped.
TEST_F(Accuracy, OnlyTheFirstTenRacesAreShown) {
    add_races(12);
    for (int n = 1; n <= 12; ++n)
        set_race(n, four_then_two, 4);
    const AccuracyGraph graph = update_graph(*model, 1, 12, 1);
    std::vector<std::string> times;
    for (int n = 1; n <= GRAPH_COLUMNS; ++n) {
        times.push_back(graph[n].racetime);
        EXPECT_EQ(graph[n].win.caption, "TR") << n;
    }
    EXPECT_EQ(times, (std::vector<std::string>{"1:00", "1:10", "1:20", "1:30", "1:40", "1:50",
                                               "2:00", "2:10", "2:20", "2:30"}));
}

// Three calls in a row check that each graph depends only on the show_second flag and not on the
// call before. Worked: the winners 4, 2 and 6 give lose cells "2R", "TR" and "TR/2R", which become
// "", "TR" and "TR" without the second mark.
TEST_F(Accuracy, UntickingShowSecondRestoresThePlainMarks) {
    add_races(3);
    set_race(1, four_then_two, 4);
    set_race(2, four_then_two, 2);
    set_race(3, four_then_two, 6);
    const AccuracyGraph both = update_graph(*model, 1, 3, 1);
    const AccuracyGraph top_only = update_graph(*model, 1, 3, 0);
    const AccuracyGraph both_again = update_graph(*model, 1, 3, 1);
    const std::vector<std::string> lose_with = {both[1].lose.caption, both[2].lose.caption,
                                                both[3].lose.caption};
    const std::vector<std::string> lose_without = {
        top_only[1].lose.caption, top_only[2].lose.caption, top_only[3].lose.caption};
    EXPECT_EQ(lose_with, (std::vector<std::string>{"2R", "TR", "TR/2R"}));
    EXPECT_EQ(lose_without, (std::vector<std::string>{"", "TR", "TR"}));
    EXPECT_EQ(top_only[2].win.caption, "");
    EXPECT_EQ(both_again[3].lose.tooltip, both[3].lose.tooltip);
}

TEST_F(Accuracy, MeetingAtTheEndOfTheListReadsNothingBeyondIt) {
    // The meeting is at the last position, so no race follows it and every column must read "N/A".
    const AccuracyGraph graph = update_graph(*model, MAX_ENTRIES, 10, 1);
    for (int n = 1; n <= GRAPH_COLUMNS; ++n)
        EXPECT_EQ(graph[n].racetime, "N/A");
}

// The graph ranks each race by sorting once; the race editor sorts after every append.
// Both reach the same order of the rated runners.
TEST(SortScores, RanksLikeTheRaceEditor) {
    // Each race has tied ratings; the last also has unrated slots between the rated ones.
    const std::vector<std::vector<int16_t>> races = {
        {70, 50, 50, 80}, {40, 50, 50, 50}, {40, 40, 55}, {50, 50, 60}, {90, 0, 90, 0, 95, 90}};
    auto model = std::make_unique<Model>();
    RankingTable table{};
    for (size_t n = 0; n < races.size(); ++n) {
        Position& race = at(*model, static_cast<int>(n + 1));
        make_fresh_race(race);
        for (size_t i = 0; i < races[n].size(); ++i)
            race.runners[i + 1].rating = races[n][i];
        // Every slot, unrated ones included, is copied into row n+1 of the table.
        for (int j = 1; j <= MAX_RUNNERS; ++j)
            table[n + 1][j] = {race.runners[j].horseno, race.runners[j].rating};
    }
    sort_scores(table);
    for (size_t n = 0; n < races.size(); ++n) {
        const PredictionList editor = ranking_of(*model, static_cast<int16_t>(n + 1));
        // Only the rated front of the editor's ranking is compared; it ends at the first rating of
        // 0.
        for (int p = 1; p <= MAX_RUNNERS && editor[p].rating > 0; ++p) {
            EXPECT_EQ(table[n + 1][p].horseno, editor[p].horseno) << "race " << n + 1;
            EXPECT_EQ(table[n + 1][p].rating, editor[p].rating);
        }
    }
    // Race 1 {70, 50, 50, 80} ranks 80, 70 and then the two 50s, with horse 3 ahead of horse 2.
    EXPECT_EQ(table[1][1].horseno, 4);
    EXPECT_EQ(table[1][2].horseno, 1);
    EXPECT_EQ(table[1][3].horseno, 3);
    EXPECT_EQ(table[1][4].horseno, 2);
}
