/*
 * Fits the ratings-only and the ratings-with-market conditional logits on the usable races, and
 * turns fitted parameters back into chances within a race. Each fit first filters the races, feeds
 * the accepted ones to a likelihood accumulator, and leaves the solving to chance_detail. The
 * market fit reads its status from the direction cone built from the accepted races, so an empty
 * or unbounded set returns before any Newton step is taken.
 */
#include "analysis/chance_model.h"

#include "analysis/market_likelihood.h"
#include "analysis/rating_likelihood.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gallopex {

using chance_detail::MarketBeta;
using chance_detail::MarketLikelihood;
using chance_detail::RatingLikelihood;

// A value outside the enumerators, such as one cast from an integer, falls back to "no_races".
const char* fit_status_name(FitStatus status) {
    switch (status) {
    case FitStatus::Fitted:
        return "fitted";
    case FitStatus::NoRaces:
        return "no_races";
    case FitStatus::NoInformation:
        return "no_information";
    case FitStatus::Unbounded:
        return "unbounded";
    }
    return "no_races";
}

// Races failing usable_for_ratings add nothing to the likelihood; fit_packed produces the status,
// beta and log loss.
RatingFit fit_ratings(std::span<const ChanceRace> races) {
    RatingLikelihood likelihood;
    for (const ChanceRace& race : races)
        if (usable_for_ratings(race))
            likelihood.add(race);
    return chance_detail::fit_packed(likelihood, 0, std::nullopt);
}

std::vector<double> rating_chances(double beta, std::span<const ChanceRunner> runners) {
    std::vector<double> chances(runners.size());
    if (runners.empty())
        return chances;
    const auto [low, high] = std::minmax_element(
        runners.begin(), runners.end(),
        [](const ChanceRunner& a, const ChanceRunner& b) { return a.rating < b.rating; });
    // Against the top rating (bottom for a negative beta) no weight exceeds 1, and the
    // runners at that rating keep weight 1 even in the limit of an infinite beta.
    const int reference = beta >= 0 ? high->rating : low->rating;
    double total = 0;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        const int difference = runners[i].rating - reference;
        // Example: beta 2 and ratings 80 and 60 give reference 80 and weights 1 and exp(2 * -20 /
        // 100) = exp(-0.4) ≈ 0.670, so the chances are about 0.599 and 0.401. With an infinite
        // beta, 0 times infinity would be NaN, so a zero difference is set to 1; the other
        // differences go to exp(-infinity) = 0.
        chances[i] = difference == 0 ? 1 : std::exp(beta * difference / 100);
        total += chances[i];
    }
    for (double& chance : chances)
        chance /= total;
    return chances;
}

MarketFit fit_with_market(std::span<const ChanceRace> races) {
    MarketLikelihood likelihood;
    for (const ChanceRace& race : races)
        if (usable_with_market(race))
            likelihood.add(race);
    // Each add copies the previous cone before narrowing it, so cone_after(count - 1) holds the
    // differences of all the accepted races.
    const std::size_t count = likelihood.races();
    MarketFit fit;
    fit.races = static_cast<int>(count);
    fit.status = count == 0 ? FitStatus::NoRaces
                            : chance_detail::market_status(count, likelihood.cone_after(count - 1));
    if (fit.status == FitStatus::NoRaces)
        return fit;
    if (fit.status == FitStatus::Unbounded) {
        fit.beta_rating = fit.beta_market = fit.log_loss = std::numeric_limits<double>::quiet_NaN();
        return fit;
    }
    const MarketBeta beta =
        chance_detail::solve_market(likelihood, count, MarketBeta{}, std::nullopt).beta;
    fit.beta_rating = beta.rating;
    fit.beta_market = beta.market;
    fit.log_loss = -likelihood.slope(beta, 0, count).log_likelihood / static_cast<double>(count);
    return fit;
}

std::vector<double> market_model_chances(double beta_rating, double beta_market,
                                         std::span<const ChanceRunner> runners) {
    const std::vector<double> shares = market_shares(runners);
    if (shares.empty() || !std::isfinite(beta_rating) || !std::isfinite(beta_market))
        return {};
    std::vector<double> chances(runners.size());
    // Subtracting the largest exponent before exp keeps the largest weight at exactly 1, so large
    // parameters cannot overflow and total is at least 1.
    double top = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < runners.size(); ++i) {
        chances[i] = beta_rating * runners[i].rating / 100 + beta_market * std::log(shares[i]);
        top = std::max(top, chances[i]);
    }
    double total = 0;
    for (double& chance : chances) {
        chance = std::exp(chance - top);
        total += chance;
    }
    for (double& chance : chances)
        chance /= total;
    return chances;
}

} // namespace gallopex
