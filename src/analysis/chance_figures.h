// Everything the chance model says of a season at once, as the model command and the
// windows show it: the ratings' fit on every race with its month-by-month checks, and the
// fit with the market with its own checks.
#pragma once

#include "analysis/chance_checks.h"
#include "analysis/chance_model.h"

#include <span>

namespace gallopex {

struct ChanceFigures {
    RatingChecks ratings; // the fit on every usable race, and the walk-forward
    MarketFit market;     // on the races where every rated runner has an SP
    WalkForward market_walk_forward;
};

ChanceFigures chance_figures(std::span<const ChanceRace> races);

// Whether the ratings' walk-forward beat the market: its log loss on the priced races it
// predicted below the market's on the same races. Nothing without such races.
std::optional<bool> beats_market(const PredictionFigures& figures);

} // namespace gallopex
