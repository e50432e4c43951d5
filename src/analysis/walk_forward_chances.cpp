/*
 * Gives each race the beta of the walk-forward check of its own month, found by binary search over
 * `walk_forward.months`, which must be in ascending month order. A month without a check of its
 * own takes the next month's check. A race after every check gets the fit on all dated usable
 * races, worked out once on first need. Undated races and checks that did not predict leave
 * nothing.
 */
#include "analysis/walk_forward_chances.h"

#include <algorithm>

namespace gallopex {

namespace {

int month_number(int year, int month) {
    // Months are counted from year 0 so that order and neighbours cross year ends: December 2023
    // is 24287 and January 2024 is 24288.
    return year * 12 + month - 1;
}

bool has_month(const ChanceRace& race) {
    return race.date && race.date->month >= 1 && race.date->month <= 12;
}

bool predicts(FitStatus status) {
    return status == FitStatus::Fitted || status == FitStatus::NoInformation;
}

// The prediction after the last checked month: the fit on every dated usable race.
std::optional<double> after_the_last(std::span<const ChanceRace> races, int min_races) {
    std::vector<ChanceRace> dated;
    for (const ChanceRace& race : races)
        if (has_month(race) && usable_for_ratings(race))
            dated.push_back(race);
    if (static_cast<int>(dated.size()) < min_races)
        return std::nullopt;
    const RatingFit fit = fit_ratings(dated);
    if (!predicts(fit.status))
        return std::nullopt;
    // NoInformation still predicts, with beta 0.
    return fit.status == FitStatus::Fitted ? fit.beta : 0;
}

} // namespace

std::vector<std::optional<double>> walk_forward_betas(std::span<const ChanceRace> races,
                                                      const WalkForward& walk_forward,
                                                      int min_races) {
    const std::vector<MonthCheck>& months = walk_forward.months;
    std::vector<std::optional<double>> betas(races.size());
    // The outer optional says whether the fit was made; the inner one is its result, so a fit that
    // gives nothing is not made again.
    std::optional<std::optional<double>> last; // worked out when first needed
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (!has_month(races[i]))
            continue;
        const int month = month_number(races[i].date->year, races[i].date->month);
        const auto check = std::lower_bound(
            months.begin(), months.end(), month, [](const MonthCheck& check, int wanted) {
                return month_number(check.year, check.month) < wanted;
            });
        if (check == months.end()) {
            if (!last)
                last = after_the_last(races, min_races);
            betas[i] = *last;
        } else if (check->predicted) {
            betas[i] = check->beta;
        }
    }
    return betas;
}

} // namespace gallopex
