/*
 * Compares a race's ranking and suggested bet with its entered result, then sums those comparisons
 * over many races. A race counts only when a winner is entered and rank 1 is rated. The totals
 * skip every race that does not count.
 */
#include "analysis/outcome.h"

#include "analysis/places.h"
#include "model/text.h"

namespace gallopex {

int bet_points(const SuggestedBet& bet, int16_t horse) {
    // Horse 0 stands for no horse, so an unentered winner never matches an empty bet slot.
    if (horse == 0)
        return 0;
    if (bet.kind == BetKind::FourPoint)
        return horse == bet.first ? 4 : 0;
    return horse == bet.first || horse == bet.second ? 2 : 0;
}

int16_t rank_of(const PredictionList& ranking, int16_t horse) {
    // Skipping items rated 0 keeps empty items, whose horse number is 0, from being matched.
    for (int16_t p = 1; p <= MAX_RUNNERS; ++p) {
        if (ranking[p].horseno == horse && ranking[p].rating != 0)
            return p;
    }
    return 0;
}

int16_t place_of(const Position& race, int16_t horse) {
    // Only the places the runner count opens are searched: with 10 runners that is 3, so a horse
    // entered 4th gets 0.
    const int16_t open = places_open(working_runners(num_text(race.details.tot_runners)));
    for (int16_t k = 1; k <= open; ++k) {
        if (race.actuals.place[k] == horse && horse != 0)
            return k;
    }
    return 0;
}

RaceOutcome race_outcome(const Model& model, int16_t position) {
    RaceOutcome outcome;
    if (position < 1 || position > MAX_ENTRIES)
        return outcome;
    outcome.ranking = ranking_of(model, position);
    outcome.bet = suggested_bet(outcome.ranking);
    outcome.winner = model.list[position].actuals.place[1];
    const PredictionItem& top = outcome.ranking[1];
    const PredictionItem& second = outcome.ranking[2];
    // The accuracy graph's rule: without a winner or a rated runner there is nothing to
    // compare.
    outcome.counted = outcome.winner != 0 && top.rating != 0;
    if (!outcome.counted)
        return outcome;
    outcome.top_rated_won = top.horseno == outcome.winner;
    outcome.second_rated_won = second.rating != 0 && second.horseno == outcome.winner;
    outcome.points_on_winner = bet_points(outcome.bet, outcome.winner);
    // A two-point bet stakes 4 when a second horse is named and 2 for a lone runner. For example,
    // 2 and 2 on horses 3 and 7 with 7 winning gives 2 on the winner and 2 on losers.
    const int staked = outcome.bet.kind == BetKind::FourPoint ? 4 : outcome.bet.second != 0 ? 4 : 2;
    outcome.points_on_losers = staked - outcome.points_on_winner;
    return outcome;
}

void OutcomeTotals::add(const RaceOutcome& outcome) {
    if (!outcome.counted)
        return;
    ++races;
    top_rated_won += outcome.top_rated_won ? 1 : 0;
    second_rated_won += outcome.second_rated_won ? 1 : 0;
    points_on_winners += outcome.points_on_winner;
    points_on_losers += outcome.points_on_losers;
}

} // namespace gallopex
