/*
 * Checks that race_outcome reads a race's ratings and the winner stored in its first place and
 * reports whether the race counts, whether the top- or second-rated horse won, and how many
 * suggested-bet points fell on the winner and on losers. OutcomeTotals then adds up only the races
 * that count. Every test builds its race through race_model at position 2 and reads it back
 * through race_outcome, rank_of, bet_points and place_of.
 */
#include "analysis/outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using namespace gallopex;

namespace {

// One parameterised race; operator<< prints only the name, so gtest reports a failing case by
// name.
struct OutcomeCase {
    const char* name;
    std::vector<int16_t> ratings;
    int16_t winner;
    bool counted;
    bool top_won;
    bool second_won;
    int on_winner;
    int on_losers;
    friend std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) {
        return out << c.name;
    }
};

// ratings[i] goes to runner slot i + 1, so a 0 in the vector leaves that slot unrated, and an
// empty vector leaves the race with no rated runner.
std::unique_ptr<Model> race_model(const std::vector<int16_t>& ratings, int16_t winner) {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    Position& race = at(*model, 2);
    race.entry.kind = EntryKind::Race;
    make_fresh_race(race);
    // Eight declared runners: place_of counts three places for this field size, as RankBetPoints
    // checks below.
    race.details.tot_runners = 8;
    for (size_t i = 0; i < ratings.size(); ++i)
        race.runners[i + 1].rating = ratings[i];
    // place[1] holds the winner's horse number; 0 means no winner has been entered, and such a
    // race does not count.
    race.actuals.place[1] = winner;
    return model;
}

} // namespace

class RaceOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(RaceOutcomes, ScoreTheTopTwoAndTheSuggestedBet) {
    const OutcomeCase& c = GetParam();
    const auto model = race_model(c.ratings, c.winner);
    const RaceOutcome outcome = race_outcome(*model, 2);
    EXPECT_EQ(outcome.counted, c.counted);
    EXPECT_EQ(outcome.top_rated_won, c.top_won);
    EXPECT_EQ(outcome.second_rated_won, c.second_won);
    EXPECT_EQ(outcome.points_on_winner, c.on_winner);
    EXPECT_EQ(outcome.points_on_losers, c.on_losers);
}

INSTANTIATE_TEST_SUITE_P(
    Races, RaceOutcomes,
    ::testing::Values(
        // Horse 3 leads horse 1 by 100: two points on each.
        OutcomeCase{"TwoPointTopWins", {200, 0, 300, 150}, 3, true, true, false, 2, 2},
        OutcomeCase{"TwoPointSecondWins", {200, 0, 300, 150}, 1, true, false, true, 2, 2},
        OutcomeCase{"TwoPointNeitherWins", {200, 0, 300, 150}, 4, true, false, false, 0, 4},
        // Horse 3 leads by 101: four points on it alone.
        OutcomeCase{"FourPointWins", {199, 0, 300}, 3, true, true, false, 4, 0},
        OutcomeCase{"FourPointLoses", {199, 0, 300}, 1, true, false, true, 0, 4},
        OutcomeCase{"LoneRunnerAtTwoPoints", {0, 90}, 2, true, true, false, 2, 0},
        OutcomeCase{"LoneRunnerLosesTwoPoints", {0, 90}, 5, true, false, false, 0, 2},
        OutcomeCase{"NoWinnerEntered", {200, 0, 300}, 0, false, false, false, 0, 0},
        OutcomeCase{"NoRunnerRated", {}, 3, false, false, false, 0, 0}));

// Winner 0 drops the third race. The rest: 2 on the winner and 2 on a loser; 4 on the top-rated
// while the second won; 2 on a lone winner. That gives 4 on winners and 6 on losers.
TEST(OutcomeTotals, AddOnlyTheRacesThatCount) {
    OutcomeTotals totals;
    for (const auto& [ratings, winner] : std::vector<std::pair<std::vector<int16_t>, int16_t>>{
             {{200, 0, 300, 150}, 3}, {{199, 0, 300}, 1}, {{200, 0, 300}, 0}, {{0, 90}, 2}}) {
        const auto model = race_model(ratings, winner);
        totals.add(race_outcome(*model, 2));
    }
    EXPECT_EQ(totals.races, 3);
    EXPECT_EQ(totals.top_rated_won, 2);
    EXPECT_EQ(totals.second_rated_won, 1);
    EXPECT_EQ(totals.points_on_winners, 4);
    EXPECT_EQ(totals.points_on_losers, 6);
}

TEST(RaceOutcomeParts, RankBetPointsAndPlace) {
    const auto model = race_model({200, 0, 300, 150}, 3);
    Position& race = at(*model, 2);
    const RaceOutcome outcome = race_outcome(*model, 2);
    // Horse 3 (300) ranks 1, horse 1 (200) ranks 2 and horse 4 (150) ranks 3; the unrated horse 2
    // gets rank 0.
    EXPECT_EQ(rank_of(outcome.ranking, 3), 1);
    EXPECT_EQ(rank_of(outcome.ranking, 4), 3);
    EXPECT_EQ(rank_of(outcome.ranking, 2), 0);
    EXPECT_EQ(bet_points(outcome.bet, 3), 2);
    EXPECT_EQ(bet_points(outcome.bet, 1), 2);
    EXPECT_EQ(bet_points(outcome.bet, 4), 0);
    EXPECT_EQ(bet_points(outcome.bet, 0), 0);

    // Eight runners count three places; a fourth stored from a larger field is not one.
    race.actuals.place = {0, 3, 1, 4, 2};
    EXPECT_EQ(place_of(race, 3), 1);
    EXPECT_EQ(place_of(race, 4), 3);
    EXPECT_EQ(place_of(race, 2), 0);
    EXPECT_EQ(place_of(race, 0), 0);
}
