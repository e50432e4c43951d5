/*
 * Turns a bet's terms and what is known of its runner into a settlement. A void outcome is checked
 * first, then the price the terms name is looked up, and the bet is won or lost only once both the
 * result and that price are in.
 */
#include "analysis/bet_settlement.h"

namespace gallopex {

Settlement settle_bet(const BetTerms& terms, const RunnerResult& runner) {
    Settlement settlement;
    if (runner.outcome && voids_bets(*runner.outcome)) {
        settlement.state = BetState::Void;
        return settlement;
    }
    switch (terms.at) {
    case BetPrice::Taken:
        settlement.odds = terms.taken_odds;
        break;
    case BetPrice::Sp:
        settlement.odds = runner.sp;
        break;
    case BetPrice::Exchange:
        settlement.odds = runner.exchange;
        break;
    }
    if (!runner.result_in || !settlement.odds) {
        // Clears the odds so that an open settlement never shows a price.
        settlement.odds.reset();
        return settlement;
    }
    if (runner.won) {
        settlement.state = BetState::Won;
        // Stake 2 at odds 5.0 with commission 0.05 gives 2 × 4 × 0.95 = 7.6 points.
        settlement.profit = terms.stake * (*settlement.odds - 1) * (1 - terms.commission);
    } else {
        settlement.state = BetState::Lost;
        settlement.profit = -terms.stake;
    }
    return settlement;
}

} // namespace gallopex
