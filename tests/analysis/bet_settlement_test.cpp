#include "analysis/bank_series.h"
#include "analysis/bet_settlement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace gallopex;

namespace {

struct SettleCase {
    const char* name;
    BetTerms terms;
    RunnerResult runner;
    BetState state;
    double profit;
    std::optional<double> odds;
    friend std::ostream& operator<<(std::ostream& out, const SettleCase& c) {
        return out << c.name;
    }
};

constexpr BetTerms taken(double stake, double odds, double commission = 0) {
    return BetTerms{stake, BetPrice::Taken, odds, commission};
}
constexpr BetTerms at_sp(double stake) {
    return BetTerms{stake, BetPrice::Sp, std::nullopt, 0};
}
constexpr BetTerms at_exchange(double stake, double commission) {
    return BetTerms{stake, BetPrice::Exchange, std::nullopt, commission};
}

// The runner won, lost, or its race is not run yet; SP 11/4 and exchange 4.2 unless said.
RunnerResult result(bool in, bool won, std::optional<OutcomeCode> outcome = std::nullopt,
                    std::optional<double> sp = 3.75, std::optional<double> exchange = 4.2) {
    return RunnerResult{in, won, outcome, sp, exchange};
}

} // namespace

class SettleBet : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleBet, OnceTheResultAndThePriceAreIn) {
    const SettleCase& c = GetParam();
    const Settlement settlement = settle_bet(c.terms, c.runner);
    EXPECT_EQ(settlement.state, c.state);
    EXPECT_NEAR(settlement.profit, c.profit, 1e-12);
    EXPECT_EQ(settlement.odds, c.odds);
}

INSTANTIATE_TEST_SUITE_P(
    Bets, SettleBet,
    ::testing::Values(
        // 2 points taken at 11/4 win 2 x 2.75.
        SettleCase{"TakenWins", taken(2, 3.75), result(true, true), BetState::Won, 5.5, 3.75},
        SettleCase{"TakenLoses", taken(2, 3.75), result(true, false), BetState::Lost, -2, 3.75},
        // At SP: 1 point at the 11/4 SP wins 2.75.
        SettleCase{"SpWins", at_sp(1), result(true, true), BetState::Won, 2.75, 3.75},
        SettleCase{"SpNotInYet", at_sp(1), result(true, false, std::nullopt, std::nullopt),
                   BetState::Open, 0, std::nullopt},
        // At the exchange's 4.2 less 5 %: 2 x 3.2 x 0.95.
        SettleCase{"ExchangeWins", at_exchange(2, 0.05), result(true, true), BetState::Won, 6.08,
                   4.2},
        SettleCase{"ExchangeLoses", at_exchange(2, 0.05), result(true, false), BetState::Lost, -2,
                   4.2},
        // A taken price on the exchange pays its commission too: 1 x 2.75 x 0.98.
        SettleCase{"TakenWithCommission", taken(1, 3.75, 0.02), result(true, true), BetState::Won,
                   2.695, 3.75},
        SettleCase{"ResultNotIn", at_sp(1), result(false, false), BetState::Open, 0, std::nullopt},
        // A non-runner and a void race give the stake back, result or not.
        SettleCase{"NonRunner", taken(3, 3.75), result(false, false, OutcomeCode::NonRunner),
                   BetState::Void, 0, std::nullopt},
        SettleCase{"VoidRace", at_sp(1), result(true, true, OutcomeCode::Void), BetState::Void, 0,
                   std::nullopt},
        // A runner that was pulled up simply lost.
        SettleCase{"PulledUp", at_sp(1), result(true, false, OutcomeCode::PulledUp), BetState::Lost,
                   -1, 3.75}));

TEST(BankSeries, RaceByRaceInRunningOrder) {
    const RaceTime kempton_410{20261216, 16 * 60 + 10, "Kempton"};
    const RaceTime ascot_410{20261216, 16 * 60 + 10, "Ascot"};
    const RaceTime next_day{20261217, 13 * 60, "Kempton"};
    const RaceTime undated{0, 14 * 60, "Kempton"};
    // Two bets in the Kempton race make one point; the undated race runs last.
    const std::vector<BankPoint> series = bank_series({{undated, 1.0},
                                                       {next_day, -2.0},
                                                       {kempton_410, 2.75},
                                                       {ascot_410, -1.0},
                                                       {kempton_410, -1.0}});
    const std::vector<BankPoint> expected = {{ascot_410, -1.0, -1.0},
                                             {kempton_410, 1.75, 0.75},
                                             {next_day, -2.0, -1.25},
                                             {undated, 1.0, -0.25}};
    EXPECT_EQ(series, expected);
    EXPECT_TRUE(bank_series({}).empty());
}
