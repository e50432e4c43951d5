// The money figures over a small season whose every figure is worked out by hand below.
#include "analysis/money_figures.h"
#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace gallopex;

namespace {

struct Horse {
    Horse(int16_t number_, int16_t rating_, std::optional<double> sp_ = {},
          std::optional<double> exchange_ = {}, std::optional<OutcomeCode> outcome_ = {})
        : number(number_), rating(rating_), sp(sp_), exchange(exchange_), outcome(outcome_) {}
    int16_t number;
    int16_t rating;
    std::optional<double> sp;
    std::optional<double> exchange;
    std::optional<OutcomeCode> outcome;
};

// A race ranked as the race editor ranks it.
MoneyRace race(RaceTime when, int16_t field_size, int16_t winner,
               std::initializer_list<Horse> horses) {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    Position& position = model->list[1];
    position.entry.kind = EntryKind::Race;
    make_fresh_race(position);
    MoneyRace money;
    money.when = when;
    money.field_size = field_size;
    money.winner = winner;
    for (const Horse& horse : horses) {
        position.runners[horse.number].rating = horse.rating;
        money.runners[horse.number] =
            MoneyRunner{horse.sp.value_or(0), horse.exchange.value_or(0), horse.outcome};
    }
    money.ranking = ranking_of(*model, 1);
    return money;
}

const RaceTime KEMPTON_410{20261216, 16 * 60 + 10, "Kempton"};
const RaceTime KEMPTON_445{20261216, 16 * 60 + 45, "Kempton"};
const RaceTime ASCOT_200{20261217, 14 * 60, "Ascot"};
const RaceTime ASCOT_230{20261217, 14 * 60 + 30, "Ascot"};
const RaceTime ASCOT_300{20261217, 15 * 60, "Ascot"};

// Five races that count and two that do not, handed over out of running order.
std::vector<MoneyRace> money_races() {
    constexpr auto NR = OutcomeCode::NonRunner;
    constexpr auto VOID = OutcomeCode::Void;
    // A: horse 1 leads by 120 (a 4-point bet) and wins at 11/4F; exchange 4.2.
    const MoneyRace a =
        race(KEMPTON_410, 8, 1,
             {{1, 300, 3.75, 4.2}, {2, 180, 6.0, 6.4}, {3, 150, 9.0, {}}, {4, 100, 11.0, 12.0}});
    // B: a 2-point bet on horses 1 and 2; horse 2 does not run; horse 3 wins at 2/1.
    const MoneyRace b =
        race(KEMPTON_445, 6, 3, {{1, 200, 2.5, 2.6}, {2, 190, {}, {}, NR}, {3, 120, 3.0, 3.1}});
    // C: 2 points on horses 1 and 2; horse 3 (rank 3) wins at 9/4, joint favourite with the
    // unrated horse 4.
    const MoneyRace c = race(ASCOT_200, 10, 3,
                             {{1, 250, 5.0, 5.5},
                              {2, 240, 6.0, {}},
                              {3, 100, 3.25, 3.4},
                              {4, 0, 3.25, 3.3},
                              {5, 90, 21.0, {}}});
    // D: the top-rated has no SP (4-point bet, unpriced); rank 2 wins at 7/2.
    const MoneyRace d = race(ASCOT_230, 5, 2, {{1, 200, {}, {}}, {2, 50, 4.5, {}}});
    // E: a void race: every runner VOID, though a winner was entered.
    const MoneyRace e = race(ASCOT_300, 6, 1, {{1, 150, 2.0, 2.1, VOID}, {2, 140, 3.0, 3.2, VOID}});
    // Not counted: no winner entered; no runner rated.
    const MoneyRace no_winner =
        race(RaceTime{20261218, 14 * 60, "Ascot"}, 6, 0, {{1, 200, 2.0, 2.2}});
    const MoneyRace no_rating = race(RaceTime{20261218, 15 * 60, "Ascot"}, 6, 1, {{1, 0, 2.0}});
    return {c, no_rating, e, a, d, no_winner, b};
}

void expect_money(const MoneyTally& tally, int selections, int wins, double stakes, double pl_sp,
                  int exchange_selections, double exchange_stakes, double pl_exchange,
                  double expected_wins, int unpriced, int voids) {
    EXPECT_EQ(tally.selections, selections);
    EXPECT_EQ(tally.wins, wins);
    EXPECT_DOUBLE_EQ(tally.stakes, stakes);
    EXPECT_NEAR(tally.pl_sp, pl_sp, 1e-9);
    EXPECT_EQ(tally.exchange_selections, exchange_selections);
    EXPECT_DOUBLE_EQ(tally.exchange_stakes, exchange_stakes);
    EXPECT_NEAR(tally.pl_exchange, pl_exchange, 1e-9);
    EXPECT_NEAR(tally.expected_wins, expected_wins, 1e-9);
    EXPECT_EQ(tally.unpriced, unpriced);
    EXPECT_EQ(tally.void_selections, voids);
}

} // namespace

TEST(MoneyFigures, ByRankAtLevelStakes) {
    const MoneyFigures figures = money_figures(money_races());
    EXPECT_EQ(figures.races, 5);
    EXPECT_DOUBLE_EQ(figures.commission, 0.05);

    // Rank 1 in running order: A won at 11/4 (+2.75; exchange (4.2 - 1) x 0.95 = +3.04),
    // B lost (-1), C lost (-1), D unpriced, E void.
    const MoneyTally& top = figures.by_rank[1];
    expect_money(top, 3, 1, 3, 0.75, 3, 3, 1.04, 1 / 3.75 + 1 / 2.5 + 1 / 5.0, 1, 1);
    EXPECT_NEAR(*top.roi_sp(), 0.25, 1e-12);
    EXPECT_NEAR(*top.roi_exchange(), 1.04 / 3, 1e-12);
    // A/E: 1 winner against 0.8667 expected.
    EXPECT_NEAR(*top.actual_to_expected(), 1 / (1 / 3.75 + 1 / 2.5 + 1 / 5.0), 1e-12);
    EXPECT_DOUBLE_EQ(top.strike_rate(), 1.0 / 3);
    EXPECT_EQ(top.interval().low, wilson_interval(1, 3).low);
    // Won, lost, lost: a run of 2; the bank went 2.75, 1.75, 0.75: down 2 from its best.
    EXPECT_EQ(top.longest_losing_run, 2);
    EXPECT_NEAR(top.largest_drawdown, 2.0, 1e-12);
    // log 3 / -log(1 - 1/3) = 2.7095
    EXPECT_NEAR(*top.expected_losing_run(), 2.709511291, 1e-9);
    EXPECT_TRUE(top.few_winners_expected());

    // Rank 2: A lost (exchange -1), B void (the non-runner keeps its rank), C lost (no
    // exchange price), D won at 7/2 (+3.5), E void. The run: lost, lost, won; the bank -1,
    // -2, +1.5: down 2.
    const MoneyTally& second = figures.by_rank[2];
    expect_money(second, 3, 1, 3, 1.5, 1, 1, -1, 1 / 6.0 + 1 / 6.0 + 1 / 4.5, 0, 2);
    EXPECT_EQ(second.longest_losing_run, 2);
    EXPECT_NEAR(second.largest_drawdown, 2.0, 1e-12);

    // Rank 3: A lost (no exchange), B won at 2/1 (+2; exchange 2.1 x 0.95 = +1.995), C won
    // at 9/4 (+2.25; exchange 2.4 x 0.95 = +2.28). D and E have no rank 3.
    expect_money(figures.by_rank[3], 3, 2, 3, 3.25, 2, 2, 4.275, 1 / 9.0 + 1 / 3.0 + 1 / 3.25, 0,
                 0);
    // Rank 4: A's horse 4 (-1, exchange -1) and C's horse 5 (-1).
    expect_money(figures.by_rank[4], 2, 0, 2, -2, 1, 1, -1, 1 / 11.0 + 1 / 21.0, 0, 0);
    EXPECT_EQ(figures.by_rank[4].expected_losing_run(), std::nullopt);
    EXPECT_EQ(figures.by_rank[5], MoneyTally{});
    EXPECT_EQ(figures.by_rank[5].roi_sp(), std::nullopt);
    EXPECT_EQ(figures.by_rank[5].actual_to_expected(), std::nullopt);
}

TEST(MoneyFigures, SuggestedBetsLegByLegWithTheirBank) {
    const MoneyFigures figures = money_figures(money_races());
    // A: 4 points on horse 1 at 11/4: +11 (exchange 4 x 3.2 x 0.95 = +12.16).
    // B: 2 points on horse 1 lose -2 (exchange -2); the leg on the non-runner is void.
    // C: 2 points on each of horses 1 and 2: -4 (exchange only horse 1's: -2).
    // D: the 4 points on horse 1 have no SP: unpriced. E: both legs void.
    const MoneyTally& bets = figures.suggested_bets;
    expect_money(bets, 4, 1, 10, 5, 3, 8, 8.16, 1 / 3.75 + 1 / 2.5 + 1 / 5.0 + 1 / 6.0, 1, 3);
    EXPECT_NEAR(*bets.roi_sp(), 0.5, 1e-12);
    EXPECT_NEAR(*bets.roi_exchange(), 1.02, 1e-12);
    // Won, then three legs lost: the bank 11, 9, 7, 5.
    EXPECT_EQ(bets.longest_losing_run, 3);
    EXPECT_NEAR(bets.largest_drawdown, 6, 1e-12);

    ASSERT_EQ(figures.suggested_bank_sp.size(), 3u);
    const double sp_changes[] = {11, -2, -4};
    const double sp_banks[] = {11, 9, 5};
    const RaceTime races[] = {KEMPTON_410, KEMPTON_445, ASCOT_200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(figures.suggested_bank_sp[i].race, races[i]);
        EXPECT_NEAR(figures.suggested_bank_sp[i].change, sp_changes[i], 1e-12);
        EXPECT_NEAR(figures.suggested_bank_sp[i].bank, sp_banks[i], 1e-12);
    }
    ASSERT_EQ(figures.suggested_bank_exchange.size(), 3u);
    EXPECT_NEAR(figures.suggested_bank_exchange[0].bank, 12.16, 1e-12);
    EXPECT_NEAR(figures.suggested_bank_exchange[1].bank, 10.16, 1e-12);
    EXPECT_NEAR(figures.suggested_bank_exchange[2].bank, 8.16, 1e-12);
}

TEST(MoneyFigures, TheSpFavouriteInTheRacesWhereTheTopRatedCounts) {
    const MoneyFigures figures = money_figures(money_races());
    // A: horse 1 at 11/4 won: +2.75 (exchange +3.04). B: horse 1 at 6/4 (the non-runner
    // has no price) lost: -1. C: joint favourites at 9/4 share the point: horse 3 won,
    // 0.5 x 2.25 = +1.125, horse 4 lost -0.5: +0.625 (exchange 0.5 x 2.4 x 0.95 - 0.5 =
    // +0.64); the race counts one win. D (top-rated unpriced) and E (void) do not count.
    const MoneyTally& favourites = figures.favourites;
    expect_money(favourites, 3, 2, 3, 2.375, 3, 3, 2.68, 1 / 3.75 + 1 / 2.5 + 2 / 3.25, 0, 0);
    EXPECT_EQ(favourites.selections, figures.by_rank[1].selections);
}

TEST(MoneyFigures, TheTopRatedBrokenDownAsTheSeasonFiguresAndBySp) {
    const MoneyFigures figures = money_figures(money_races());
    // By SP: A (3.75, won) and C (5.0 = 4/1, lost) are 9/4 to 4/1; B (2.5) evens to 2/1.
    ASSERT_EQ(figures.by_sp_band.size(), 6u);
    EXPECT_EQ(figures.by_sp_band[0].label, "Odds-on");
    expect_money(figures.by_sp_band[1].tally, 1, 0, 1, -1, 1, 1, -1, 0.4, 0, 0);
    EXPECT_EQ(figures.by_sp_band[2].label, "9/4 to 4/1");
    expect_money(figures.by_sp_band[2].tally, 2, 1, 2, 1.75, 2, 2, 2.04, 1 / 3.75 + 0.2, 0, 0);
    EXPECT_EQ(figures.by_sp_band[5].tally, MoneyTally{});

    // Field sizes 8, 6, 5 and 6 are 2-8 (A won, B lost, D unpriced, E void), C's 10 is 9-12.
    ASSERT_EQ(figures.by_field_size.size(), 4u);
    const MoneyTally* small = money_row(figures.by_field_size, "2-8");
    ASSERT_NE(small, nullptr);
    expect_money(*small, 2, 1, 2, 1.75, 2, 2, 2.04, 1 / 3.75 + 0.4, 1, 1);
    expect_money(*money_row(figures.by_field_size, "9-12"), 1, 0, 1, -1, 1, 1, -1, 0.2, 0, 0);
    EXPECT_EQ(money_row(figures.by_field_size, "Other"), nullptr);

    // Leads: A 120 and D 150 over 100; B, C and E 10.
    expect_money(*money_row(figures.by_lead, "Over 100"), 1, 1, 1, 2.75, 1, 1, 3.04, 1 / 3.75, 1,
                 0);
    expect_money(*money_row(figures.by_lead, "0-25"), 2, 0, 2, -2, 2, 2, -2, 0.4 + 0.2, 0, 1);

    ASSERT_EQ(figures.by_course.size(), 2u);
    EXPECT_EQ(figures.by_course[0].label, "Ascot");
    expect_money(figures.by_course[0].tally, 1, 0, 1, -1, 1, 1, -1, 0.2, 1, 1);
    EXPECT_EQ(figures.by_course[1].label, "Kempton");
    ASSERT_EQ(figures.by_month.size(), 1u);
    EXPECT_EQ(figures.by_month[0].label, "Dec 2026");
    EXPECT_EQ(figures.by_month[0].tally, figures.by_rank[1]);
}

TEST(MoneyFigures, InRunningOrderWithTheCoursesAsMostRacesSpellThemAndTheMonthsInOrder) {
    // Each race a 4-point bet on horse 1, which wins at 2/1 where horse 1 is the winner.
    const auto priced = [](RaceTime when, int16_t winner) {
        return race(std::move(when), 8, winner, {{1, 250, 3.0, 3.2}, {2, 100, 4.0, 4.1}});
    };
    const RaceTime november{20261130, 15 * 60, "Kempton"};
    const RaceTime first_december{20261201, 14 * 60, "KEMPTON"};
    const RaceTime ascot_410{20261216, 16 * 60 + 10, "Ascot"};
    const RaceTime kempton_410{20261216, 16 * 60 + 10, "KEMPTON"};
    const RaceTime untimed{20261216, -1, "KEMPTON"};
    const RaceTime january{20270105, 14 * 60, "Kempton"};
    const RaceTime undated{0, 14 * 60, "KEMPTON"};
    const MoneyFigures figures = money_figures(
        {priced(undated, 1), priced(kempton_410, 2), priced(january, 1), priced(untimed, 2),
         priced(ascot_410, 1), priced(first_december, 1), priced(november, 2)});

    // By date and time, an unknown time last of its day and an unknown day last of all;
    // races at the same minute by their course.
    std::vector<RaceTime> order;
    std::vector<double> bank;
    for (const BankPoint& point : figures.suggested_bank_sp) {
        order.push_back(point.race);
        bank.push_back(point.bank);
    }
    EXPECT_EQ(order, (std::vector<RaceTime>{november, first_december, ascot_410, kempton_410,
                                            untimed, january, undated}));
    EXPECT_EQ(bank, (std::vector<double>{-4, 4, 12, 8, 4, 12, 20}));
    // Counted in that order: the 4:10 at Ascot won before the 4:10 at Kempton lost.
    EXPECT_EQ(figures.suggested_bets.longest_losing_run, 2);
    EXPECT_DOUBLE_EQ(figures.suggested_bets.largest_drawdown, 8);

    ASSERT_EQ(figures.by_course.size(), 2u);
    EXPECT_EQ(figures.by_course[0].label, "Ascot");
    // Kempton twice, KEMPTON four times.
    EXPECT_EQ(figures.by_course[1].label, "KEMPTON");
    EXPECT_EQ(figures.by_course[1].tally.selections, 6);
    EXPECT_EQ(figures.by_course[1].tally.wins, 3);
    std::vector<std::string> months;
    std::vector<int> selections;
    for (const MoneyRow& row : figures.by_month) {
        months.push_back(row.label);
        selections.push_back(row.tally.selections);
    }
    EXPECT_EQ(months, (std::vector<std::string>{"Nov 2026", "Dec 2026", "Jan 2027", "Unknown"}));
    EXPECT_EQ(selections, (std::vector<int>{1, 4, 1, 1}));
}

TEST(MoneyFigures, TheCommissionIsTheUsers) {
    // Horse 1 wins at 11/4 with an exchange price of 4.2: at 2 % it returns 3.2 x 0.98.
    const std::vector<MoneyRace> races = {race(KEMPTON_410, 8, 1, {{1, 300, 3.75, 4.2}})};
    EXPECT_NEAR(money_figures(races, {0.02}).by_rank[1].pl_exchange, 3.136, 1e-12);
    EXPECT_NEAR(money_figures(races, {0}).by_rank[1].pl_exchange, 3.2, 1e-12);
    // Four points on it: 4 x 3.2 x 0.98.
    EXPECT_NEAR(money_figures(races, {0.02}).suggested_bets.pl_exchange, 12.544, 1e-12);
}

struct BetCase {
    const char* name;
    std::vector<Horse> horses;
    int16_t winner;
    double stakes;
    double pl_sp;
    int voids;
    friend std::ostream& operator<<(std::ostream& out, const BetCase& c) { return out << c.name; }
};

class SuggestedBetLegs : public ::testing::TestWithParam<BetCase> {};

TEST_P(SuggestedBetLegs, StakeAndSettleAsTheRaceEditorSuggests) {
    const BetCase& c = GetParam();
    MoneyRace one = race(KEMPTON_410, 8, c.winner, {});
    auto model = std::make_unique<Model>();
    reset_model(*model);
    model->list[1].entry.kind = EntryKind::Race;
    for (const Horse& horse : c.horses) {
        model->list[1].runners[horse.number].rating = horse.rating;
        one.runners[horse.number] =
            MoneyRunner{horse.sp.value_or(0), horse.exchange.value_or(0), horse.outcome};
    }
    one.ranking = ranking_of(*model, 1);
    const MoneyTally bets = money_figures({one}).suggested_bets;
    EXPECT_DOUBLE_EQ(bets.stakes, c.stakes);
    EXPECT_NEAR(bets.pl_sp, c.pl_sp, 1e-12);
    EXPECT_EQ(bets.void_selections, c.voids);
}

INSTANTIATE_TEST_SUITE_P(
    Races, SuggestedBetLegs,
    ::testing::Values(
        // A lead of exactly 100 is two 2-point bets: horse 1 wins at 3.0 (+4), horse 2 -2.
        BetCase{"LeadOf100", {{1, 245, 3.0}, {2, 145, 5.0}}, 1, 4, 2, 0},
        // A lead of 101 is one 4-point bet: +8.
        BetCase{"LeadOf101", {{1, 245, 3.0}, {2, 144, 5.0}}, 1, 4, 8, 0},
        // A 4-point bet on a non-runner is void: nothing staked, nobody moves up.
        BetCase{"FourPointsOnANonRunner",
                {{1, 245, {}, {}, OutcomeCode::NonRunner}, {2, 144, 5.0}},
                2,
                0,
                0,
                1},
        // A lone rated runner rated 100 or less: 2 points on it alone, at 6/4: +3.
        BetCase{"LoneRunnerTwoPoints", {{1, 90, 2.5}, {2, 0, 3.0}}, 1, 2, 3, 0},
        // A faller simply lost; the other leg wins at evens: -2 + 2.
        BetCase{"FallerLost", {{1, 200, 2.0, {}, OutcomeCode::Fell}, {2, 190, 2.0}}, 2, 4, 0, 0}));

TEST(SpBand, EachStepOfTheLadderInItsBand) {
    const std::pair<double, int> prices[] = {{1.5, 0}, {1.99, 0}, {2.0, 1},  {2.5, 1},  {3.0, 1},
                                             {3.1, 2}, {3.25, 2}, {5.0, 2},  {5.5, 3},  {9.0, 3},
                                             {9.5, 4}, {17.0, 4}, {17.5, 5}, {101.0, 5}};
    for (const auto& [sp, band] : prices)
        EXPECT_EQ(sp_band(sp), band) << sp;
}

TEST(MoneyCounter, LegsOfOneSelectionSettleTogether) {
    MoneyCounter counter(0.05);
    // Joint favourites at 2/1 sharing the point; the second wins: 0.5 x 2 - 0.5 = +0.5.
    const MoneyLeg legs[] = {{0.5, 3.0, std::nullopt, false}, {0.5, 3.0, 3.3, true}};
    counter.add(legs);
    counter.add_unpriced();
    counter.add_void();
    const MoneyTally& tally = counter.tally();
    EXPECT_EQ(tally.selections, 1);
    EXPECT_EQ(tally.wins, 1);
    EXPECT_DOUBLE_EQ(tally.stakes, 1);
    EXPECT_NEAR(tally.pl_sp, 0.5, 1e-12);
    // Only the leg with an exchange price: 0.5 x 2.3 x 0.95.
    EXPECT_EQ(tally.exchange_selections, 1);
    EXPECT_DOUBLE_EQ(tally.exchange_stakes, 0.5);
    EXPECT_NEAR(tally.pl_exchange, 1.0925, 1e-12);
    EXPECT_NEAR(tally.expected_wins, 2.0 / 3, 1e-12);
    EXPECT_EQ(tally.unpriced, 1);
    EXPECT_EQ(tally.void_selections, 1);
    // 25 winners in 100: a losing run of 16 is to be expected.
    MoneyTally quarter;
    quarter.selections = 100;
    quarter.wins = 25;
    EXPECT_NEAR(*quarter.expected_losing_run(), 16.00785, 1e-5);
}
