#include "analysis/market_likelihood.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gallopex::chance_detail {

namespace {

// A full Newton step this small (relative to the parameters) leaves them within about the
// step's square (times the ratio of the third derivatives to the second, a few units) of
// the best fit: 12 digits.
constexpr double MARKET_STEP_TOLERANCE = 1e-6;
constexpr int MARKET_MOST_STEPS = 200;
// The line search asks for a tenth of a thousandth of the rise the step promises; the
// log-likelihood's own rounding is allowed for, so that the last tiny steps are not
// refused for noise.
constexpr double SUFFICIENT_RISE = 1e-4;
constexpr double ROUNDING_ALLOWANCE = 1e-12;

double scale_of(MarketBeta beta) {
    return std::max({1.0, std::abs(beta.rating), std::abs(beta.market)});
}

// A race's weights exp(a_j - max a) with a_j = beta . (f_j - f_winner), summed and weighted
// by the differences; the winner's own a is 0.
struct RaceSums {
    double s0 = 0;
    double x = 0;
    double l = 0;
    double xx = 0;
    double xl = 0;
    double ll = 0;
    double top = 0; // max a
};

} // namespace

MarketSlope& MarketSlope::operator+=(const MarketSlope& other) {
    log_likelihood += other.log_likelihood;
    rating += other.rating;
    market += other.market;
    rating_rating += other.rating_rating;
    rating_market += other.rating_market;
    market_market += other.market_market;
    return *this;
}

void MarketLikelihood::add(const ChanceRace& race) {
    const ChanceRunner& winner = winner_of(race);
    DirectionCone cone = cones_.empty() ? DirectionCone{} : cones_.back();
    starts_.push_back(static_cast<std::uint32_t>(differences_.size()));
    for (const ChanceRunner& runner : race.runners) {
        // ln q_j - ln q_w = ln SP_w - ln SP_j: the book's margin cancels.
        const Plane difference{(runner.rating - winner.rating) / 100.0,
                               std::log(*winner.sp) - std::log(*runner.sp)};
        differences_.push_back(difference);
        cone.add(Plane{-difference.x, -difference.y});
    }
    cones_.push_back(cone);
}

namespace {

template <class Runners> RaceSums race_sums(MarketBeta beta, const Runners& differences) {
    RaceSums sums;
    sums.top = -std::numeric_limits<double>::infinity();
    for (const Plane& d : differences)
        sums.top = std::max(sums.top, beta.rating * d.x + beta.market * d.y);
    for (const Plane& d : differences) {
        const double weight = std::exp(beta.rating * d.x + beta.market * d.y - sums.top);
        sums.s0 += weight;
        sums.x += weight * d.x;
        sums.l += weight * d.y;
        sums.xx += weight * d.x * d.x;
        sums.xl += weight * d.x * d.y;
        sums.ll += weight * d.y * d.y;
    }
    return sums;
}

} // namespace

MarketSlope MarketLikelihood::slope(MarketBeta beta, std::size_t from, std::size_t to) const {
    MarketSlope total;
    for (std::size_t race = from; race < to; ++race) {
        const std::size_t end = race + 1 < starts_.size() ? starts_[race + 1] : differences_.size();
        const std::span<const Plane> runners(differences_.data() + starts_[race],
                                             differences_.data() + end);
        const RaceSums s = race_sums(beta, runners);
        const double mx = s.x / s.s0;
        const double ml = s.l / s.s0;
        total.log_likelihood += -s.top - std::log(s.s0);
        total.rating -= mx;
        total.market -= ml;
        total.rating_rating -= s.xx / s.s0 - mx * mx;
        total.rating_market -= s.xl / s.s0 - mx * ml;
        total.market_market -= s.ll / s.s0 - ml * ml;
    }
    return total;
}

void MarketLikelihood::each_race(MarketBeta beta, std::size_t from, std::size_t to,
                                 const Visit& visit) const {
    std::vector<double> chances;
    for (std::size_t race = from; race < to; ++race) {
        const std::size_t end = race + 1 < starts_.size() ? starts_[race + 1] : differences_.size();
        const std::span<const Plane> runners(differences_.data() + starts_[race],
                                             differences_.data() + end);
        const RaceSums s = race_sums(beta, runners);
        chances.clear();
        for (const Plane& d : runners)
            chances.push_back(std::exp(beta.rating * d.x + beta.market * d.y - s.top) / s.s0);
        visit(race, chances, -s.top - std::log(s.s0));
    }
}

FitStatus market_status(std::size_t races, const DirectionCone& cone) {
    if (races == 0)
        return FitStatus::NoRaces;
    switch (cone.shape()) {
    case DirectionCone::Shape::Origin:
        return FitStatus::Fitted;
    case DirectionCone::Shape::Plane:
    case DirectionCone::Shape::Line:
        return FitStatus::NoInformation;
    default:
        return FitStatus::Unbounded;
    }
}

SolvedMarket solve_market(const MarketLikelihood& likelihood, std::size_t races, MarketBeta start,
                          std::optional<MarketSlope> start_slope) {
    const DirectionCone& cone = likelihood.cone_after(races - 1);
    if (cone.shape() == DirectionCone::Shape::Plane)
        return SolvedMarket{MarketBeta{}, MarketBeta{}, likelihood.slope(MarketBeta{}, 0, races)};
    // Along a line of equally good fits, seek the best on the line at right angles to it
    // through 0: the fit nearest to 0.
    const bool along_line = cone.shape() == DirectionCone::Shape::Line;
    const Plane flat = cone.line_direction();
    const Plane sought{-flat.y, flat.x};
    MarketBeta beta = start;
    if (along_line) {
        const double t = (start.rating * sought.x + start.market * sought.y) /
                         (sought.x * sought.x + sought.y * sought.y);
        beta = MarketBeta{t * sought.x, t * sought.y};
        if (beta.rating != start.rating || beta.market != start.market)
            start_slope.reset();
    }

    MarketSlope slope = start_slope ? *start_slope : likelihood.slope(beta, 0, races);
    for (int steps = 0; steps < MARKET_MOST_STEPS; ++steps) {
        MarketBeta step;
        if (along_line) {
            const double g = slope.rating * sought.x + slope.market * sought.y;
            const double h = sought.x * sought.x * slope.rating_rating +
                             2 * sought.x * sought.y * slope.rating_market +
                             sought.y * sought.y * slope.market_market;
            step = MarketBeta{-g / h * sought.x, -g / h * sought.y};
        } else {
            const double det = slope.rating_rating * slope.market_market -
                               slope.rating_market * slope.rating_market;
            step = MarketBeta{
                (-slope.rating * slope.market_market + slope.market * slope.rating_market) / det,
                (-slope.market * slope.rating_rating + slope.rating * slope.rating_market) / det};
        }
        const double rise = slope.rating * step.rating + slope.market * step.market;
        // No curvature left to go on: as good as the numbers allow.
        if (!std::isfinite(step.rating) || !std::isfinite(step.market) || !(rise >= 0))
            return SolvedMarket{beta, beta, slope};
        if (std::max(std::abs(step.rating), std::abs(step.market)) <=
            MARKET_STEP_TOLERANCE * scale_of(beta))
            return SolvedMarket{MarketBeta{beta.rating + step.rating, beta.market + step.market},
                                beta, slope};

        double share = 1;
        for (;;) {
            const MarketBeta trial{beta.rating + share * step.rating,
                                   beta.market + share * step.market};
            const MarketSlope at_trial = likelihood.slope(trial, 0, races);
            if (at_trial.log_likelihood >=
                slope.log_likelihood + SUFFICIENT_RISE * share * rise -
                    ROUNDING_ALLOWANCE * std::abs(slope.log_likelihood)) {
                beta = trial;
                slope = at_trial;
                break;
            }
            share /= 2;
            if (share < 1e-12)
                return SolvedMarket{beta, beta, slope};
        }
    }
    return SolvedMarket{beta, beta, slope};
}

} // namespace gallopex::chance_detail
