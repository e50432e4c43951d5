// A back-test over a season read for the chance model (SeasonChances): what gallopex-cli
// backtest and the back-tester window both run, so that the two always agree.
#pragma once

#include "analysis/backtest.h"
#include "import/season_chances.h"

#include <optional>
#include <span>
#include <vector>

namespace gallopex {

// Each race's walk-forward beta, in the order of season.money().races(): what value at SP
// is judged by (walk_forward_betas), never a fit that has seen the race.
std::vector<std::optional<double>> walk_forward_betas_of(const SeasonChances& season);

// The back-test of `filters` over the season's races, the user's own bets being those its
// evenings settle. `betas` are walk_forward_betas_of(season), worked out here when a value
// filter needs them and none are given; a caller that tries many filters keeps them.
BacktestResult backtest_season(const SeasonChances& season, const BacktestFilters& filters,
                               const MoneyOptions& options,
                               std::span<const std::optional<double>> betas = {});

} // namespace gallopex
