#include "analysis/chance_checks.h"

#include "analysis/market_likelihood.h"
#include "analysis/rating_likelihood.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gallopex {

using chance_detail::MarketBeta;
using chance_detail::MarketLikelihood;
using chance_detail::MarketSlope;
using chance_detail::RatingEvidence;
using chance_detail::RatingLikelihood;
using chance_detail::Slope;

int calibration_band(double chance) {
    for (int band = 1; band < CALIBRATION_BANDS; ++band)
        if (chance < CALIBRATION_EDGES[band])
            return band - 1;
    return CALIBRATION_BANDS - 1;
}

void PredictionTally::add(const ChanceRace& race, std::span<const double> chances,
                          double log_chance_of_winner) {
    ++sums_.races;
    sums_.log_loss -= log_chance_of_winner;
    sums_.uniform_log_loss += std::log(static_cast<double>(race.runners.size()));
    double book = 0;
    double winner_share = 0;
    bool priced = true;
    for (std::size_t i = 0; i < race.runners.size(); ++i) {
        const ChanceRunner& runner = race.runners[i];
        const double miss = chances[i] - (runner.won ? 1 : 0);
        sums_.brier += miss * miss;
        CalibrationBand& band = sums_.calibration[calibration_band(chances[i])];
        ++band.runners;
        band.expected += chances[i];
        band.wins += runner.won ? 1 : 0;
        if (!valid_price(runner.sp)) {
            priced = false;
            continue;
        }
        book += 1 / *runner.sp;
        if (runner.won)
            winner_share = 1 / *runner.sp;
    }
    if (priced) {
        ++sums_.priced_races;
        market_sum_ -= std::log(winner_share / book);
        priced_sum_ -= log_chance_of_winner;
    }
}

PredictionFigures PredictionTally::figures() const {
    PredictionFigures figures = sums_;
    for (int band = 0; band < CALIBRATION_BANDS; ++band) {
        CalibrationBand& row = figures.calibration[band];
        row.from = CALIBRATION_EDGES[band];
        row.to = CALIBRATION_EDGES[band + 1];
        row.interval = wilson_interval(row.wins, row.runners);
    }
    if (figures.races > 0) {
        const double races = figures.races;
        figures.log_loss /= races;
        figures.brier /= races;
        figures.uniform_log_loss /= races;
    }
    if (figures.priced_races > 0) {
        figures.market_log_loss = market_sum_ / figures.priced_races;
        figures.log_loss_when_priced = priced_sum_ / figures.priced_races;
    }
    return figures;
}

namespace {

// The usable races: the dated ones in month order, with where each month starts, and the
// undated ones.
struct Months {
    std::vector<std::size_t> races;  // indexes into the caller's races, by month
    std::vector<std::size_t> starts; // of each month in `races`, then its end
    std::vector<MonthCheck> checks;  // year and month of each
    std::vector<std::size_t> undated;
};

template <class Usable> Months by_month(std::span<const ChanceRace> races, Usable usable) {
    struct Dated {
        int month; // year * 12 + month - 1
        std::size_t race;
    };
    std::vector<Dated> dated;
    Months months;
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (!usable(races[i]))
            continue;
        const std::optional<Date>& date = races[i].date;
        if (!date || date->month < 1 || date->month > 12)
            months.undated.push_back(i);
        else
            dated.push_back(Dated{date->year * 12 + date->month - 1, i});
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const Dated& a, const Dated& b) { return a.month < b.month; });
    for (std::size_t i = 0; i < dated.size(); ++i) {
        if (i == 0 || dated[i].month != dated[i - 1].month) {
            months.starts.push_back(i);
            MonthCheck check;
            check.year = dated[i].month / 12;
            check.month = dated[i].month % 12 + 1;
            months.checks.push_back(check);
        }
        months.races.push_back(dated[i].race);
    }
    months.starts.push_back(dated.size());
    return months;
}

// Month m's row before its fit: its races, those behind it, the status of the fit on them
// and whether the month is predicted.
MonthCheck month_check(const Months& months, std::size_t m, FitStatus status, int min_races) {
    MonthCheck month = months.checks[m];
    month.races = static_cast<int>(months.starts[m + 1] - months.starts[m]);
    month.races_behind = static_cast<int>(months.starts[m]);
    month.status = status;
    month.predicted = month.races_behind >= min_races &&
                      (status == FitStatus::Fitted || status == FitStatus::NoInformation);
    return month;
}

// Scores month m's races as predicted at `beta`.
template <class Likelihood, class Beta>
void score_month(const Likelihood& likelihood, Beta beta, std::span<const ChanceRace> races,
                 const Months& months, std::size_t m, PredictionTally& tally) {
    likelihood.each_race(beta, months.starts[m], months.starts[m + 1],
                         [&](std::size_t race, std::span<const double> chances, double log_chance) {
                             tally.add(races[months.races[race]], chances, log_chance);
                         });
}

// The derivatives of the log-likelihood over the first races packed, at `beta`: a fit on
// them and more is read off there (root_near), or starts there.
struct Anchor {
    double beta = 0;
    std::optional<Slope> slope;
};

// The ratings' walk-forward over the dated races, packed first in `likelihood` in month
// order. `anchor` ends with the derivatives over all of them, once a month was fitted.
WalkForward walk_forward_packed(std::span<const ChanceRace> races, const Months& months,
                                const RatingLikelihood& likelihood, int min_races, Anchor& anchor) {
    WalkForward check;
    check.undated = static_cast<int>(months.undated.size());
    PredictionTally tally;
    RatingEvidence evidence;
    anchor = Anchor{};
    const double widest = likelihood.widest_race();
    for (std::size_t m = 0; m < months.checks.size(); ++m) {
        const std::size_t begin = months.starts[m];
        const std::size_t end = months.starts[m + 1];
        MonthCheck month = month_check(months, m, evidence.status(begin), min_races);
        if (month.predicted && month.status == FitStatus::Fitted) {
            // Read off the anchor where it pins the fit down; otherwise fit over every
            // month behind and anchor there.
            const std::optional<double> near =
                anchor.slope ? chance_detail::root_near(anchor.beta, *anchor.slope, widest)
                             : std::nullopt;
            if (near) {
                month.beta = *near;
            } else {
                const chance_detail::SolvedBeta solved =
                    chance_detail::solve_beta(likelihood, 0, begin, anchor.beta, anchor.slope);
                month.beta = solved.beta;
                anchor = Anchor{solved.last_beta, solved.last_slope};
            }
        }
        for (std::size_t race = begin; race < end; ++race)
            evidence += likelihood.evidence(race);
        // The month joins the races behind the next: at the anchor, once there is one.
        if (anchor.slope)
            *anchor.slope += likelihood.slope(anchor.beta, begin, end);
        if (month.predicted)
            score_month(likelihood, month.beta, races, months, m, tally);
        else
            check.not_predicted += month.races;
        check.months.push_back(month);
    }
    check.figures = tally.figures();
    return check;
}

} // namespace

WalkForward walk_forward_ratings(std::span<const ChanceRace> races, int min_races) {
    const Months months = by_month(races, usable_for_ratings);
    RatingLikelihood likelihood;
    for (std::size_t race : months.races)
        likelihood.add(races[race]);
    Anchor anchor;
    return walk_forward_packed(races, months, likelihood, min_races, anchor);
}

RatingChecks check_ratings(std::span<const ChanceRace> races, int min_races) {
    const Months months = by_month(races, usable_for_ratings);
    RatingLikelihood likelihood;
    for (std::size_t race : months.races)
        likelihood.add(races[race]);
    const std::size_t dated = likelihood.races();
    for (std::size_t race : months.undated)
        likelihood.add(races[race]);

    RatingChecks checks;
    Anchor anchor;
    checks.walk_forward = walk_forward_packed(races, months, likelihood, min_races, anchor);
    // The walk-forward's anchor is near the fit on every race: read it off or start there.
    if (anchor.slope)
        *anchor.slope += likelihood.slope(anchor.beta, dated, likelihood.races());
    checks.fit = chance_detail::fit_packed(likelihood, anchor.beta, anchor.slope);
    return checks;
}

WalkForward walk_forward_market(std::span<const ChanceRace> races, int min_races) {
    const Months months = by_month(races, usable_with_market);
    MarketLikelihood likelihood;
    for (std::size_t race : months.races)
        likelihood.add(races[race]);

    WalkForward check;
    check.undated = static_cast<int>(months.undated.size());
    PredictionTally tally;
    // The slope over the months behind at one point: each month's fit starts there, and
    // each month joins it there.
    MarketBeta anchor;
    std::optional<MarketSlope> anchor_slope;
    for (std::size_t m = 0; m < months.checks.size(); ++m) {
        const std::size_t begin = months.starts[m];
        const std::size_t end = months.starts[m + 1];
        const FitStatus status =
            begin == 0 ? FitStatus::NoRaces
                       : chance_detail::market_status(begin, likelihood.cone_after(begin - 1));
        MonthCheck month = month_check(months, m, status, min_races);
        if (month.predicted) {
            const chance_detail::SolvedMarket solved =
                chance_detail::solve_market(likelihood, begin, anchor, anchor_slope);
            month.beta = solved.beta.rating;
            month.beta_market = solved.beta.market;
            anchor = solved.last_beta;
            anchor_slope = solved.last_slope;
            score_month(likelihood, solved.beta, races, months, m, tally);
        } else {
            check.not_predicted += month.races;
        }
        if (anchor_slope)
            *anchor_slope += likelihood.slope(anchor, begin, end);
        check.months.push_back(month);
    }
    check.figures = tally.figures();
    return check;
}

} // namespace gallopex
