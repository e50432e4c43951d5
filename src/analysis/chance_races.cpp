/*
 * Decides which races and prices the chance model may use, and derives the market's normalised
 * chances and a race's winner from the runner records.
 */
#include "analysis/chance_races.h"

#include <algorithm>
#include <cmath>

namespace gallopex {

bool usable_for_ratings(const ChanceRace& race) {
    if (race.runners.size() < 2)
        return false;
    // Exactly one runner may be marked as the winner; a race with two marked winners is refused,
    // as is one with none.
    return std::count_if(race.runners.begin(), race.runners.end(),
                         [](const ChanceRunner& runner) { return runner.won; }) == 1;
}

bool valid_price(const std::optional<double>& sp) {
    return sp && std::isfinite(*sp) && *sp > 1;
}

bool usable_with_market(const ChanceRace& race) {
    return usable_for_ratings(race) &&
           std::all_of(race.runners.begin(), race.runners.end(),
                       [](const ChanceRunner& runner) { return valid_price(runner.sp); });
}

std::vector<double> market_shares(std::span<const ChanceRunner> runners) {
    std::vector<double> shares;
    shares.reserve(runners.size());
    double book = 0;
    for (const ChanceRunner& runner : runners) {
        if (!valid_price(runner.sp))
            return {};
        // Example: SPs 2 and 3 give 0.5 and 0.333, a book of 0.833, and shares 0.6 and 0.4.
        shares.push_back(1 / *runner.sp);
        book += shares.back();
    }
    for (double& share : shares)
        share /= book;
    return shares;
}

const ChanceRunner& winner_of(const ChanceRace& race) {
    // The result is dereferenced directly, so the race must have a winner, as usable_for_ratings
    // requires.
    return *std::find_if(race.runners.begin(), race.runners.end(),
                         [](const ChanceRunner& runner) { return runner.won; });
}

} // namespace gallopex
