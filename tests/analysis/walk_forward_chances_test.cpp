// Each race's walk-forward beta: the fit on the months before its own, whatever its own
// month's winners were, and for a month without a race of its own the fit on every month
// before it.
#include "analysis/walk_forward_chances.h"
#include "chance_test_races.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// Two-runner races rated 200 and 100. January: the higher rated wins 35 of 50. February:
// 10 races won by the runner `february_winner` (0 the higher rated). March: one race whose
// winner was not rated. April: 5 won by the higher rated. June: a race without a winner.
// And a race without a date.
std::vector<ChanceRace> season_of_months(std::size_t february_winner) {
    std::vector<ChanceRace> races;
    add_races(races, 35, chance_race(day_of(2025, 1, 10), {200, 100}, 0));
    add_races(races, 15, chance_race(day_of(2025, 1, 20), {200, 100}, 1));
    add_races(races, 10, chance_race(day_of(2025, 2, 7), {200, 100}, february_winner));
    races.push_back(chance_race(day_of(2025, 3, 7), {200, 100}, 9));
    add_races(races, 5, chance_race(day_of(2025, 4, 4), {200, 100}, 0));
    races.push_back(chance_race(day_of(2025, 6, 6), {200, 100}, 9));
    races.push_back(chance_race(std::nullopt, {200, 100}, 0));
    return races;
}

} // namespace

TEST(WalkForwardBetas, EachRaceStandsOnTheMonthsBeforeItsOwnAlone) {
    for (const std::size_t february_winner : {0u, 1u}) {
        const std::vector<ChanceRace> races = season_of_months(february_winner);
        const std::vector<std::optional<double>> betas =
            walk_forward_betas(races, walk_forward_ratings(races));
        ASSERT_EQ(betas.size(), races.size());
        const int february_wins = february_winner == 0 ? 10 : 0;
        // January: nothing behind it.
        for (std::size_t i = 0; i < 50; ++i)
            EXPECT_FALSE(betas[i]) << i;
        // February on January alone, whoever won February's races: ln(35 / 15).
        for (std::size_t i = 50; i < 60; ++i)
            EXPECT_NEAR(*betas[i], std::log(35.0 / 15), 1e-12) << february_winner;
        // March (no usable race of its own) and April on January and February.
        const double on_two_months = std::log((35.0 + february_wins) / (25 - february_wins));
        for (std::size_t i = 60; i < 66; ++i)
            EXPECT_NEAR(*betas[i], on_two_months, 1e-12) << february_winner << " " << i;
        // June, after the last month with a usable race, on every dated usable race.
        EXPECT_NEAR(*betas[66], std::log((40.0 + february_wins) / (25 - february_wins)), 1e-12);
        EXPECT_FALSE(betas[67]);
    }
}

TEST(WalkForwardBetas, NoneUntilEnoughRacesAreBehindOrWhenTheFitRunsAway) {
    std::vector<ChanceRace> races;
    add_races(races, 30, chance_race(day_of(2025, 1, 10), {200, 100}, 0));
    add_races(races, 20, chance_race(day_of(2025, 2, 10), {200, 100}, 0));
    races.push_back(chance_race(day_of(2025, 3, 10), {200, 100}, 1));
    races.push_back(chance_race(day_of(2025, 5, 10), {200, 100}, 9));
    // February has 30 behind it; March 50, but the higher rated won all of them: the fit is
    // unbounded and predicts nothing; May, after the last, stands on all 51: ln(50 / 1).
    const std::vector<std::optional<double>> betas =
        walk_forward_betas(races, walk_forward_ratings(races));
    EXPECT_FALSE(betas[30]);
    EXPECT_FALSE(betas[50]);
    EXPECT_NEAR(*betas[51], std::log(50.0), 1e-12);
    // With a minimum of 52 nobody is predicted.
    for (const std::optional<double>& beta :
         walk_forward_betas(races, walk_forward_ratings(races, 52), 52))
        EXPECT_FALSE(beta);
}
