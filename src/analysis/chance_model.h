// The ratings turned into chances of winning. Within a race the rated runners' chances are
//
//     p_i = exp(beta * x_i) / sum_j exp(beta * x_j),   x_i = rating_i / 100,
//
// a conditional logit: the higher the rating, the larger the share, and beta says how much
// larger. Beta is the value under which the races already run were most likely (maximum
// likelihood): Halley's refinement of Newton's method on the slope of the log-likelihood,
// which is concave in beta, kept inside a bracket of the slope's sign; to within rounding.
//
// With the market the model also takes the starting prices:
//
//     p_i proportional to exp(beta_rating * x_i + beta_market * ln q_i),
//
// q_i the market's chance of the runner, 1 / SP normalised over the race's rated runners.
// Fitted on the races where every rated runner has an SP, by Newton's method in two
// parameters with a line search (the log-likelihood is concave), to 12 digits.
//
// Both fits say honestly when the races do not pin the parameters down; see FitStatus.
#pragma once

#include "analysis/chance_races.h"

#include <span>
#include <vector>

namespace gallopex {

enum class FitStatus {
    // The likelihood has one highest point, at finite parameters: they are the fit.
    Fitted,
    // No race the fit can use (see usable_for_ratings and usable_with_market). The
    // parameters are 0: every runner alike.
    NoRaces,
    // The races cannot tell some parameter values apart: every race's rated runners are
    // alike in what the model looks at (all of a race's runners rated the same; with the
    // market, also the same prices, or rating and price moving together). Every value
    // along that direction fits as well; the fit gives the one nearest to 0 (for the
    // ratings alone, beta = 0: every runner alike).
    NoInformation,
    // The likelihood rises for ever: in every race the winner is at the very top (or, for
    // beta = minus infinity, the very bottom) of what the model looks at, so a steeper
    // model always fits better. With the ratings alone beta is plus or minus infinity and
    // the chances are the limit (the runners sharing the top rating share the race); with
    // the market no finite parameters exist and both are NaN.
    Unbounded,
};

// "fitted", "no_races", "no_information", "unbounded": as the book and gallopex-cli name
// them.
const char* fit_status_name(FitStatus status);

struct RatingFit {
    FitStatus status = FitStatus::NoRaces;
    double beta = 0;
    int races = 0; // the usable races fitted on
    // The mean over those races of -ln p of the winner under `beta` (for an infinite beta,
    // under the limit); 0 without races.
    double log_loss = 0;
};

// Fits beta on the races usable for the ratings; the others take no part.
RatingFit fit_ratings(std::span<const ChanceRace> races);

// The chances of a race's rated runners under beta, in the runners' order; they add up to
// 1. An infinite beta gives the limit: the runners sharing the top rating (bottom, for
// minus infinity) share the race equally. Empty for no runners.
std::vector<double> rating_chances(double beta, std::span<const ChanceRunner> runners);

struct MarketFit {
    FitStatus status = FitStatus::NoRaces;
    double beta_rating = 0; // on rating / 100
    double beta_market = 0; // on ln q; 1 with beta_rating 0 is the market itself
    int races = 0;          // the races fitted on: usable, every rated runner with an SP
    // As RatingFit's; NaN when Unbounded.
    double log_loss = 0;
};

MarketFit fit_with_market(std::span<const ChanceRace> races);

// The chances of a race's rated runners under the model with the market, in the runners'
// order. Empty unless every runner has a valid price, or when the parameters are not
// finite.
std::vector<double> market_model_chances(double beta_rating, double beta_market,
                                         std::span<const ChanceRunner> runners);

} // namespace gallopex
