// How a race's prediction turned out against its actual result, and the totals over
// many races: how often the top-rated and second top-rated runners won, and where the
// suggested bets would have put their points. Read by the command-line report and
// spreadsheet export.
#pragma once

#include "analysis/prediction.h"
#include "model/model.h"

#include <cstdint>

namespace gallopex {

struct RaceOutcome {
    PredictionList ranking{}; // as the race editor ranks the race
    SuggestedBet bet;
    int16_t winner = 0;   // horse number in 1st place, 0 when not entered
    bool counted = false; // a winner is entered and at least one runner is rated
    bool top_rated_won = false;
    bool second_rated_won = false;
    int points_on_winner = 0; // of the suggested bet, on the winner
    int points_on_losers = 0; // of the suggested bet, on horses that did not win
};

RaceOutcome race_outcome(const Model& model, int16_t position);

struct OutcomeTotals {
    int races = 0; // races with a winner entered and a rated runner
    int top_rated_won = 0;
    int second_rated_won = 0;
    int points_on_winners = 0;
    int points_on_losers = 0;

    void add(const RaceOutcome& outcome);
};

// The points the suggested bet puts on `horse`: 4 on the top-rated runner of a four-point
// bet, 2 on each of the top two of a two-point bet, otherwise 0.
int bet_points(const SuggestedBet& bet, int16_t horse);

// The rank of runner slot `horse` in `ranking` (1..20), or 0 when it is not ranked.
int16_t rank_of(const PredictionList& ranking, int16_t horse);

// The place (1..4) in which the race's result has `horse`, among the places that count
// for its number of runners; 0 when none.
int16_t place_of(const Position& race, int16_t horse);

} // namespace gallopex
