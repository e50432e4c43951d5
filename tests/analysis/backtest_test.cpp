// The back-tester on a season of four races small enough to settle by hand:
//
//   R1 Mon 5 Jan 2026 14:00 Kempton, 8 declared: 1 (rated 300, SP 2/1) won; 2 (180, 4/1);
//      3 (150, 9/1). Lead 120: 4 points on 1.
//   R2 Mon 12 Jan 15:00 Ascot, 10 declared: 1 (200, 6/4); 2 (190, 3/1) won; 3 (100, 5/1).
//      Lead 10: 2 points on each of 1 and 2.
//   R3 Mon 19 Jan 14:30 Kempton, 12 declared: 1 (250, 3/1); 2 (240) a non-runner; 3 (120,
//      evens) won. Lead 10: 2 on 1, and 2 on the non-runner, void.
//   R4 Mon 26 Jan 16:00 Kempton, 6 declared: 1 (220, 1/2, exchange 1.6); 2 (100, 7/1,
//      exchange 9.0) won. Lead 120: 4 points on 1.
//
// Four days: the hold-out is the last, R4.
#include "analysis/backtest.h"
#include "analysis/money_tables.h"
#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace gallopex;

namespace {

struct TestRunner {
    int16_t horse;
    int16_t rating;
    double sp;
    double exchange = 0;
    bool non_runner = false;
};

MoneyRace backtest_race(int day, int minutes, const char* course, int16_t field, int16_t winner,
                        std::vector<TestRunner> runners) {
    MoneyRace race;
    race.when = RaceTime{day, minutes, course};
    race.field_size = field;
    race.winner = winner;
    int next = 1;
    for (const TestRunner& runner : runners) {
        race.ranking[next++] = PredictionItem{runner.horse, runner.rating};
        exchange_sort(race.ranking);
        race.runners[runner.horse].sp = runner.sp;
        race.runners[runner.horse].exchange = runner.exchange;
        if (runner.non_runner)
            race.runners[runner.horse].outcome = OutcomeCode::NonRunner;
    }
    return race;
}

// Out of running order, as a season's files may give them.
std::vector<MoneyRace> four_races() {
    return {
        backtest_race(20260119, 14 * 60 + 30, "Kempton", 12, 3,
                      {{1, 250, 4.0}, {2, 240, 0, 0, true}, {3, 120, 2.0}}),
        backtest_race(20260105, 14 * 60, "Kempton", 8, 1,
                      {{1, 300, 3.0}, {2, 180, 5.0}, {3, 150, 10.0}}),
        backtest_race(20260126, 16 * 60, "Kempton", 6, 2, {{1, 220, 1.5, 1.6}, {2, 100, 8.0, 9.0}}),
        backtest_race(20260112, 15 * 60, "Ascot", 10, 2,
                      {{1, 200, 2.5}, {2, 190, 4.0}, {3, 100, 6.0}}),
    };
}

struct Money {
    int selections;
    int wins;
    double stakes;
    double pl_sp;
};

void expect_tally(const MoneyTally& tally, const Money& money, const char* what) {
    EXPECT_EQ(tally.selections, money.selections) << what;
    EXPECT_EQ(tally.wins, money.wins) << what;
    EXPECT_NEAR(tally.stakes, money.stakes, 1e-12) << what;
    EXPECT_NEAR(tally.pl_sp, money.pl_sp, 1e-12) << what;
}

BacktestResult backtest_of(const std::vector<MoneyRace>& races, const BacktestFilters& filters,
                           std::span<const std::optional<double>> betas = {},
                           std::span<const OwnBet> own = {}) {
    return run_backtest(BacktestSeason{races, betas, own}, filters);
}

struct FilterCase {
    const char* what;
    BacktestFilters filters;
    Money all;
    Money rest;
    Money hold_out;
    int races;
};

} // namespace

TEST(Backtest, TheMoneyOfEachFilterWorkedOutByHand) {
    const std::vector<MoneyRace> races = four_races();
    const FilterCase cases[] = {
        // Every rated runner at 1 point. R1: +2 -1 -1; R2: -1 +3 -1; R3: -1 +1 and the
        // non-runner void; R4: -1 +7.
        {"no filter", {}, {10, 4, 10, 7}, {8, 3, 8, 1}, {2, 1, 2, 6}, 4},
        // R1 +8; R2 -2 +6; R3 -2 (the leg on the non-runner void); R4 -4.
        {"suggested bets",
         {.bets = BetOrigin::Suggested},
         {5, 2, 14, 6},
         {4, 2, 10, 10},
         {1, 0, 4, -4},
         4},
        // The top rated at Kempton: R1 +2, R3 -1, R4 -1; the course in any case and blanks.
        {"course and rank",
         {.course = " KEMPTON ", .rank = {1, 1}},
         {3, 1, 3, 0},
         {2, 1, 2, 1},
         {1, 0, 1, -1},
         3},
        // Evens to 2/1: R1's 1 at 2/1 (+2), R2's 1 at 6/4 (-1), R3's 3 at evens (+1).
        {"SP band", {.sp_band = {2, 2}}, {3, 2, 3, 2}, {3, 2, 3, 2}, {0, 0, 0, 0}, 4},
        // 10 to 12 declared: R2 and R3; leads up to 100: the same two races.
        {"field size", {.field_size = {10, 12}}, {5, 2, 5, 1}, {5, 2, 5, 1}, {0, 0, 0, 0}, 2},
        {"lead", {.lead = {std::nullopt, 100}}, {5, 2, 5, 1}, {5, 2, 5, 1}, {0, 0, 0, 0}, 2},
        // The dates move the hold-out: of 12 and 19 January the last, R3.
        {"dates",
         {.from_day = 20260112, .to_day = 20260119},
         {5, 2, 5, 1},
         {3, 1, 3, 1},
         {2, 1, 2, 0},
         2},
        // Ranks 2 and worse in the races after the first: R2 +3 -1, R3 +1, R4 +7.
        {"from a date and a rank",
         {.from_day = 20260110, .rank = {2, std::nullopt}},
         {4, 3, 4, 10},
         {3, 2, 3, 3},
         {1, 1, 1, 7},
         3},
    };
    for (const FilterCase& c : cases) {
        const BacktestResult result = backtest_of(races, c.filters);
        expect_tally(result.all, c.all, c.what);
        expect_tally(result.rest, c.rest, c.what);
        expect_tally(result.hold_out, c.hold_out, c.what);
        EXPECT_EQ(result.races, c.races) << c.what;
    }
}

TEST(Backtest, ColumnsAndBankOfTheSuggestedBets) {
    BacktestFilters suggested;
    suggested.bets = BetOrigin::Suggested;
    const BacktestResult result = backtest_of(four_races(), suggested);
    EXPECT_EQ(result.dates, 4);
    EXPECT_EQ(result.hold_out_dates, 1);
    EXPECT_EQ(result.hold_out_from, 20260126);
    EXPECT_EQ(result.all.void_selections, 1);
    // 4 points at 2/1, 2 at 6/4, 2 at 3/1, 2 at 3/1, 4 at 1/2: one winner expected in
    // 1/3 + 1/2.5 + 1/4 + 1/4 + 1/1.5.
    EXPECT_NEAR(result.all.expected_wins, 1 / 3.0 + 1 / 2.5 + 0.25 + 0.25 + 1 / 1.5, 1e-12);
    EXPECT_NEAR(*result.all.roi_sp(), 6.0 / 14, 1e-12);
    // Only R4's leg has an exchange price: 4 points lost.
    EXPECT_EQ(result.all.exchange_selections, 1);
    EXPECT_NEAR(result.all.pl_exchange, -4, 1e-12);
    EXPECT_EQ(result.hold_out.exchange_selections, 1);
    // The bank race by race in running order: +8, +12, +10, +6; the deepest fall 6.
    ASSERT_EQ(result.bank_sp.size(), 4u);
    const double banks[] = {8, 12, 10, 6};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(result.bank_sp[i].bank, banks[i], 1e-12) << i;
    EXPECT_EQ(result.bank_sp[1].race.course, "Ascot");
    EXPECT_NEAR(result.all.largest_drawdown, 6, 1e-12);
    ASSERT_EQ(result.bank_exchange.size(), 1u);
    EXPECT_NEAR(result.bank_exchange[0].bank, -4, 1e-12);

    // At the exchange with every runner: R4's 1 lost (-1), 2 won at 9.0 less 5 %: 8 x 0.95.
    const BacktestResult every = backtest_of(four_races(), {});
    EXPECT_EQ(every.all.exchange_selections, 2);
    EXPECT_NEAR(every.all.pl_exchange, -1 + 7.6, 1e-12);
    EXPECT_NEAR(every.all.exchange_stakes, 2, 1e-12);

    const std::vector<MoneyRow> rows = backtest_rows(result);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].label, "Hold-out");
    EXPECT_EQ(money_cells(rows[0].tally)[5], "+6.00");
}

TEST(Backtest, TheUsersOwnBetsAtTheirStakes) {
    // 3 points on R2's 3 (lost), 1 on R4's 2 (won at 7/1), and a bet on a race no evening
    // has, which is not counted.
    const std::vector<OwnBet> own = {
        {RaceTime{20260112, 15 * 60, "Ascot"}, 3, 3},
        {RaceTime{20260126, 16 * 60, "Kempton"}, 2, 1},
        {RaceTime{20260127, 16 * 60, "Kempton"}, 1, 5},
    };
    BacktestFilters mine;
    mine.bets = BetOrigin::Own;
    const BacktestResult result = backtest_of(four_races(), mine, {}, own);
    expect_tally(result.all, {2, 1, 4, 4}, "own");
    expect_tally(result.hold_out, {1, 1, 1, 7}, "own hold-out");
    // With a rank: only the bet on R4's rank 2.
    mine.rank = {2, 2};
    expect_tally(backtest_of(four_races(), mine, {}, own).all, {1, 1, 1, 7}, "own at rank 2");
}

TEST(Backtest, ValueIsJudgedByEachRacesWalkForwardChanceAlone) {
    // The races in the order of four_races(): R3, R1, R4, R2. R1 has no walk-forward chance
    // (nothing behind it); R2 and R3 are predicted at beta 0 (every runner that ran alike:
    // R2 a third each, R3 a half, its non-runner left out), R4 at beta 1.
    const std::vector<std::optional<double>> betas = {0.0, std::nullopt, 1.0, 0.0};
    BacktestFilters value;
    value.value_at_least = 0.10;
    const BacktestResult result = backtest_of(four_races(), value, betas);
    // R2: 1/3 x 2.5 - 1 < 0; 1/3 x 4 - 1 = 33 % (+3); 1/3 x 6 - 1 = 100 % (-1).
    // R3: 1/2 x 4 - 1 = 100 % (-1); 1/2 x 2 - 1 = 0.
    // R4: e^1.2 / (e^1.2 + 1) = 0.768525 x 1.5 - 1 = 15.3 % (-1); 0.231475 x 8 - 1 = 85 % (+7).
    expect_tally(result.all, {5, 2, 5, 7}, "value");
    // At 16 % R4's favourite is no value.
    value.value_at_least = 0.16;
    expect_tally(backtest_of(four_races(), value, betas).all, {4, 2, 4, 8}, "value 16 %");
    // Exactly 100 % counts (R2's 3 and R3's 1).
    value.value_at_least = 1.0;
    expect_tally(backtest_of(four_races(), value, betas).all, {2, 0, 2, -2}, "value 100 %");
    // Without walk-forward chances nothing is value.
    value.value_at_least = -1.0;
    expect_tally(backtest_of(four_races(), value).all, {0, 0, 0, 0}, "no chances");
}

TEST(Backtest, TheHoldOutIsTheLatestQuarterOfTheDays) {
    // n days, one race a day, the top rated winning at evens; the hold-out is the last
    // n / 4 of them, rounded half up.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 1}, {5, 1}, {6, 2}, {9, 2}, {10, 3}};
    for (const auto& [days, held] : cases) {
        std::vector<MoneyRace> races;
        for (int d = 0; d < days; ++d)
            races.push_back(backtest_race(20260301 + d, 14 * 60, "Ascot", 2, 1,
                                          {{1, 200, 2.0}, {2, 100, 3.0}}));
        // Two races on the last day count as one day; an undated race is with the rest.
        races.push_back(races.back());
        races.push_back(backtest_race(0, 14 * 60, "Ascot", 2, 1, {{1, 200, 2.0}, {2, 100, 3.0}}));
        BacktestFilters top;
        top.rank = {1, 1};
        const BacktestResult result = backtest_of(races, top);
        EXPECT_EQ(result.dates, days);
        EXPECT_EQ(result.hold_out_dates, held) << days;
        EXPECT_EQ(result.hold_out.selections, held == 0 ? 0 : held + 1) << days;
        EXPECT_EQ(result.rest.selections, days + 2 - result.hold_out.selections) << days;
        EXPECT_EQ(result.hold_out_from, held == 0 ? 0 : 20260301 + days - held) << days;
    }
}

TEST(Backtest, WarnsOfTooManyFiltersAndTooFewWinnersExpected) {
    BacktestFilters six;
    six.course = "Kempton";
    six.from_day = 20260101;
    six.field_size = {2, 20};
    six.rank = {1, 3};
    six.lead = {0, 400};
    six.sp_band = {1, 6};
    EXPECT_EQ(filters_combined(six), 6);
    const BacktestResult result = backtest_of(four_races(), six);
    const std::vector<std::string> warnings = backtest_warnings(result);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[0], "More than 5 filters are combined (6): picked so finely, a back-test "
                           "fits the past by chance. Judge it by the hold-out.");
    // R1, R3 and R4 at Kempton; every runner: 1/3 + 1/5 + 1/10 + 1/4 + 1/2 + 1/1.5 + 1/8.
    EXPECT_EQ(warnings[1], "Fewer than 5 winners were expected over all the bets (2.175): too few "
                           "bets to judge the money by.");
    EXPECT_EQ(warnings[3], "Fewer than 5 winners were expected in the hold-out (0.7917): too few "
                           "bets to judge the money by.");
    BacktestFilters five = six;
    five.course.clear();
    EXPECT_EQ(backtest_warnings(backtest_of(four_races(), five))[0].rfind("Fewer", 0), 0u);

    // One day: no hold-out, said once.
    BacktestFilters one_day;
    one_day.to_day = 20260105;
    const std::vector<std::string> lone = backtest_warnings(backtest_of(four_races(), one_day));
    ASSERT_EQ(lone.size(), 3u);
    EXPECT_EQ(lone[0], "There is no hold-out: the races cover fewer than 2 days.");
}

TEST(Backtest, TheFiltersAsTheUserReadsThem) {
    BacktestFilters f;
    EXPECT_EQ(filters_text(f),
              (std::vector<std::string>{"No filter: every rated runner at 1 point."}));
    f.course = "Kempton ";
    f.from_day = 20260101;
    f.field_size = {8, std::nullopt};
    f.rank = {1, 1};
    f.lead = {0, 25};
    f.sp_band = {2, 3};
    f.value_at_least = 0.15;
    f.bets = BetOrigin::Suggested;
    EXPECT_EQ(filters_text(f), (std::vector<std::string>{
                                   "Course: Kempton",
                                   "Dates: from 2026-01-01",
                                   "Field size: at least 8 runners",
                                   "Rank: 1",
                                   "Lead of the top rated: 0 to 25 points",
                                   "SP: Evens to 2/1, 9/4 to 4/1",
                                   "Value at SP: at least 15 % by the walk-forward chances",
                                   "Bets: the suggested bets",
                               }));
}
