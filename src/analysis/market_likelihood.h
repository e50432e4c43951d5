// The log-likelihood of the model with the market over a run of races, packed once for the
// many passes of a fit and of a fit for every month (chance_model.h, chance_checks.h).
#pragma once

#include "analysis/chance_model.h"
#include "analysis/chance_races.h"
#include "analysis/direction_cone.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace gallopex::chance_detail {

// The parameters: on rating / 100 and on ln q.
struct MarketBeta {
    double rating = 0;
    double market = 0;
};

// The log-likelihood with its gradient and Hessian at one point, summed over races.
struct MarketSlope {
    double log_likelihood = 0;
    double rating = 0; // first derivatives
    double market = 0;
    double rating_rating = 0; // second derivatives
    double rating_market = 0;
    double market_market = 0;

    MarketSlope& operator+=(const MarketSlope& other);
};

class MarketLikelihood {
public:
    // Packs the race. The caller adds usable races with every price (usable_with_market).
    void add(const ChanceRace& race);

    std::size_t races() const { return starts_.size(); }
    // The cone of directions that no race's winner-against-runner differences among races
    // [0, races()) point against (direction_cone.h).
    const DirectionCone& cone_after(std::size_t race) const { return cones_[race]; }

    MarketSlope slope(MarketBeta beta, std::size_t from, std::size_t to) const;

    // As RatingLikelihood::each_race.
    using Visit = std::function<void(std::size_t race, std::span<const double> chances,
                                     double log_chance_of_winner)>;
    void each_race(MarketBeta beta, std::size_t from, std::size_t to, const Visit& visit) const;

private:
    // Each runner's rating / 100 and ln q, less the winner's.
    std::vector<Plane> differences_;
    std::vector<std::uint32_t> starts_;
    std::vector<DirectionCone> cones_; // the cone after each race
};

// The best fit over the first `races` races, by Newton's method with a line search, from
// `start`, where the slope over those races is `start_slope` when known (a pass saved).
// The caller has checked that the fit is Fitted or NoInformation (market_status); along a
// line of equally good fits the one nearest to 0 is sought. `last_beta` is the last point
// the slope was worked out at, `last_slope` that slope.
struct SolvedMarket {
    MarketBeta beta;
    MarketBeta last_beta;
    MarketSlope last_slope;
};
SolvedMarket solve_market(const MarketLikelihood& likelihood, std::size_t races, MarketBeta start,
                          std::optional<MarketSlope> start_slope);

// What the cone says of the fit.
FitStatus market_status(std::size_t races, const DirectionCone& cone);

} // namespace gallopex::chance_detail
