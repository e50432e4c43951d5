// The money figures as every output writes them: the cells of a row, the money beside the
// season tables' rows, and the CSV table.
#include "analysis/money_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// The top-rated of a small season: won at 11/4 (+2.75), then lost twice; one selection
// unpriced and one void; exchange prices on all three (+3.04, -1, -1).
MoneyTally top_rated() {
    MoneyTally t;
    t.selections = 3;
    t.wins = 1;
    t.stakes = 3;
    t.pl_sp = 0.75;
    t.exchange_selections = 3;
    t.exchange_stakes = 3;
    t.pl_exchange = 1.04;
    t.expected_wins = 1 / 3.75 + 1 / 2.5 + 1 / 5.0;
    t.unpriced = 1;
    t.void_selections = 1;
    t.longest_losing_run = 2;
    t.largest_drawdown = 2;
    return t;
}

SeasonFigures small_season_figures() {
    SeasonFigures figures;
    figures.counted = 3;
    figures.by_rank[1] = Tally{3, 1};
    figures.by_field_size = {{"2-8", {2, 1}}, {"9-12", {1, 0}}, {"13-16", {}}, {"17-20", {}}};
    figures.by_lead = {{"0-25", {2, 0}}, {"26-50", {}}, {"51-100", {}}, {"Over 100", {1, 1}}};
    figures.by_betting = {{"1", {3, 1}}};
    figures.by_course = {{"Kempton", {3, 1}}};
    figures.by_month = {{"Dec 2026", {3, 1}}};
    return figures;
}

MoneyFigures money() {
    MoneyFigures money;
    money.commission = 0.05;
    money.races = 3;
    money.by_rank[1] = top_rated();
    money.by_field_size = {{"2-8", top_rated()}};
    money.by_course = {{"KEMPTON", top_rated()}};
    money.by_month = {{"Dec 2026", top_rated()}};
    return money;
}

} // namespace

TEST(MoneyTables, ARowsCellsToThePenny) {
    // 1 in 3: 33.3 % within 6.1-79.2 %; ROI 0.75 / 3 = +25 %, at the exchange 1.04 / 3 =
    // +34.7 %; A/E 1 / 0.8667 = 1.15; a losing run of 2 against log 3 / -log(2/3) = 2.7;
    // 0.87 winners expected, so marked.
    EXPECT_EQ(
        money_cells(top_rated()),
        (std::vector<std::string>{"3", "1", "33.3%", "6.1-79.2%", "3.00", "+0.75", "+25.0%", "3",
                                  "+1.04", "+34.7%", "1.15", "1", "1", "2", "2.7", "2.00", "*"}));
    EXPECT_EQ(money_cells(top_rated()).size(), MONEY_HEADINGS.size());
    // No bet: nothing to rate.
    EXPECT_EQ(money_cells(MoneyTally{}),
              (std::vector<std::string>{"0", "0", "-", "-", "-", "-", "-", "0", "-", "-", "-", "0",
                                        "0", "0", "-", "-", ""}));
    EXPECT_EQ(points_text(-1), "-1.00");
    EXPECT_EQ(points_text(-0.001), "0.00");
    EXPECT_EQ(points_text(12.544), "+12.54");
}

TEST(MoneyTables, TheMoneyStandsBesideTheSeasonTablesRows) {
    const auto beside = money_beside_season_tables(small_season_figures(), money());
    ASSERT_EQ(beside.size(), 6u);
    // Ranks 1 to 5 have money, "6 or worse" none.
    ASSERT_EQ(beside[0].size(), 6u);
    EXPECT_EQ(beside[0][0], top_rated());
    EXPECT_EQ(beside[0][1], MoneyTally{});
    EXPECT_FALSE(beside[0][5]);
    // Field size: the 9-12 row had no money.
    EXPECT_TRUE(beside[1][0]);
    EXPECT_FALSE(beside[1][1]);
    // Positions in the betting have none; courses meet whatever their case.
    EXPECT_FALSE(beside[3][0]);
    EXPECT_EQ(beside[4][0], top_rated());
    EXPECT_EQ(beside[5][0], top_rated());
}

TEST(MoneyTables, TheCsvTableHasTheMoneyColumnsOnEveryLine) {
    const std::string csv = season_money_csv(small_season_figures(), money());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    // 27 fields on every line: the season's 8 and the money's 19 (commas inside quotes
    // are text).
    for (const std::string& line : lines) {
        int commas = 0;
        bool quoted = false;
        for (const char c : line) {
            quoted = c == '"' ? !quoted : quoted;
            commas += c == ',' && !quoted ? 1 : 0;
        }
        EXPECT_EQ(commas, 26) << line;
    }
    EXPECT_EQ(lines[1], "Winners by rank,1,3,1,33.33,6.15,79.23,,3,1,33.33,6.15,79.23,3,0.75,25.00,"
                        "3,3,1.04,34.67,1.153846154,1,1,2,2.709511291,2,yes");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Suggested bets,Suggested bets,,,,,,,0,0,,,,0,0,,0,0,0,,,0,0,0,,0,yes"),
              lines.end());
    EXPECT_EQ(lines.back(), "Summary,Exchange commission,,,,,,5.00%,,,,,,,,,,,,,,,,,,,");
}
