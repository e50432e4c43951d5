/*
 * Runs a back-test over a season's money races, using walk-forward betas built from the season's
 * chance races and their walk-forward ratings, plus the user's own bets taken from the ledger.
 */
#include "import/season_backtest.h"

#include "analysis/walk_forward_chances.h"

namespace gallopex {

std::vector<std::optional<double>> walk_forward_betas_of(const SeasonChances& season) {
    const std::vector<ChanceRace> races = season.chance_races();
    return walk_forward_betas(races, walk_forward_ratings(races));
}

BacktestResult backtest_season(const SeasonChances& season, const BacktestFilters& filters,
                               const MoneyOptions& options,
                               std::span<const std::optional<double>> betas) {
    std::vector<std::optional<double>> worked_out;
    // Betas are worked out only when a value filter is set, none were passed and there are races;
    // worked_out must outlive run_backtest, since betas then views it.
    if (filters.value_at_least && betas.empty() && !season.money().races().empty()) {
        worked_out = walk_forward_betas_of(season);
        betas = worked_out;
    }
    const std::vector<OwnBet> own = own_bets(season.money().ledger());
    return run_backtest(BacktestSeason{season.money().races(), betas, own}, filters, options);
}

} // namespace gallopex
