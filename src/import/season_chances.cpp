/*
 * Wraps SeasonMoney so that each database added also records every race's key in keys_, kept in
 * step with money().races(). chance_races converts those races for the chance model. kept_fit
 * turns a rating or market fit into a KeptFit that names the keyed races the fit could use.
 */
#include "import/season_chances.h"

#include "analysis/chance_season.h"

namespace gallopex {

SeasonChances::SeasonChances(const BookIndex& index, std::vector<BetRecord> bets)
    : money_(index, std::move(bets)) {}

void SeasonChances::add_database(const Model& model) {
    money_.add_database(model, &keys_);
}

std::vector<ChanceRace> SeasonChances::chance_races() const {
    return chance_races_of(money_.races());
}

namespace {

// Walks races and keys side by side, stopping at the shorter of the two; a race is listed only
// when its key read and `usable` accepts it.
template <class Usable>
std::vector<KeyedRace> races_used(std::span<const ChanceRace> races,
                                  std::span<const std::optional<KeyedRace>> keys, Usable usable) {
    std::vector<KeyedRace> used;
    for (std::size_t i = 0; i < races.size() && i < keys.size(); ++i)
        if (keys[i] && usable(races[i]))
            used.push_back(*keys[i]);
    return used;
}

} // namespace

KeptFit kept_fit(const RatingFit& fit, std::span<const ChanceRace> races,
                 std::span<const std::optional<KeyedRace>> keys, std::string fitted_at) {
    KeptFit kept;
    kept.model = FitModel::Ratings;
    kept.status = fit_status_name(fit.status);
    kept.beta_rating = fit.beta;
    kept.races = fit.races;
    kept.log_loss = fit.log_loss;
    kept.fitted_at = std::move(fitted_at);
    // Rating fits list the races passing usable_for_ratings; the market fit below uses
    // usable_with_market and also keeps beta_market.
    kept.keyed_races = races_used(races, keys, usable_for_ratings);
    return kept;
}

KeptFit kept_fit(const MarketFit& fit, std::span<const ChanceRace> races,
                 std::span<const std::optional<KeyedRace>> keys, std::string fitted_at) {
    KeptFit kept;
    kept.model = FitModel::Market;
    kept.status = fit_status_name(fit.status);
    kept.beta_rating = fit.beta_rating;
    kept.beta_market = fit.beta_market;
    kept.races = fit.races;
    kept.log_loss = fit.log_loss;
    kept.fitted_at = std::move(fitted_at);
    kept.keyed_races = races_used(races, keys, usable_with_market);
    return kept;
}

} // namespace gallopex
