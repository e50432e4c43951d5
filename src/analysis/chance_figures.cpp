/*
 * Runs the three chance steps in order and asks progress before each one, so a false answer
 * returns nothing and skips the rest of the work.
 */
#include "analysis/chance_figures.h"

namespace gallopex {

ChanceFigures chance_figures(std::span<const ChanceRace> races) {
    // This progress callback never stops the work, so the optional always holds a value.
    return *chance_figures(races, [](int, int) { return true; });
}

std::optional<ChanceFigures> chance_figures(std::span<const ChanceRace> races,
                                            const ChanceProgress& progress) {
    ChanceFigures figures;
    if (!progress(0, CHANCE_STEPS))
        return std::nullopt;
    figures.ratings = check_ratings(races);
    if (!progress(1, CHANCE_STEPS))
        return std::nullopt;
    figures.market = fit_with_market(races);
    if (!progress(2, CHANCE_STEPS))
        return std::nullopt;
    figures.market_walk_forward = walk_forward_market(races);
    return figures;
}

std::optional<bool> beats_market(const PredictionFigures& figures) {
    if (!figures.market_log_loss || !figures.log_loss_when_priced)
        return std::nullopt;
    // Lower log loss is better, so true means the ratings did better than the market on the same
    // priced races.
    return *figures.log_loss_when_priced < *figures.market_log_loss;
}

} // namespace gallopex
