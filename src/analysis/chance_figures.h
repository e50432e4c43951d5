// Everything the chance model says of a season at once, as the model command and the
// windows show it: the ratings' fit on every race with its month-by-month checks, and the
// fit with the market with its own checks.
#pragma once

#include "analysis/chance_checks.h"
#include "analysis/chance_model.h"

#include <functional>
#include <optional>
#include <span>

namespace gallopex {

struct ChanceFigures {
    RatingChecks ratings; // the fit on every usable race, and the walk-forward
    MarketFit market;     // on the races where every rated runner has an SP
    WalkForward market_walk_forward;
};

ChanceFigures chance_figures(std::span<const ChanceRace> races);

// The steps of chance_figures: the ratings' fit with its checks, the fit with the market,
// the market's checks.
inline constexpr int CHANCE_STEPS = 3;
// Hears, before each step, the steps done and CHANCE_STEPS; false stops the work there.
using ChanceProgress = std::function<bool(int done, int steps)>;
// The same, step by step; nothing when `progress` stopped it.
std::optional<ChanceFigures> chance_figures(std::span<const ChanceRace> races,
                                            const ChanceProgress& progress);

// Whether the ratings' walk-forward beat the market: its log loss on the priced races it
// predicted below the market's on the same races. Nothing without such races.
std::optional<bool> beats_market(const PredictionFigures& figures);

} // namespace gallopex
