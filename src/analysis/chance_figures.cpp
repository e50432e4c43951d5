#include "analysis/chance_figures.h"

namespace gallopex {

ChanceFigures chance_figures(std::span<const ChanceRace> races) {
    ChanceFigures figures;
    figures.ratings = check_ratings(races);
    figures.market = fit_with_market(races);
    figures.market_walk_forward = walk_forward_market(races);
    return figures;
}

std::optional<bool> beats_market(const PredictionFigures& figures) {
    if (!figures.market_log_loss || !figures.log_loss_when_priced)
        return std::nullopt;
    return *figures.log_loss_when_priced < *figures.market_log_loss;
}

} // namespace gallopex
