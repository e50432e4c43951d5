// What the book keeps of the chance model: each model's latest fit, when it was made and
// the races it stood on. Plain records, shared by the book file and the commands that fit.
#pragma once

#include "model/runner_key.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

// The ratings alone, or the ratings with the market's starting prices.
enum class FitModel { Ratings, Market };

// "ratings", "market": the names the book file stores.
std::string_view fit_model_name(FitModel model);
std::optional<FitModel> fit_model_named(std::string_view name);

// A race by its key, with its meeting's name as the database writes it (for people reading
// the book).
struct KeyedRace {
    RaceKey key;
    std::string meeting_name;

    bool operator==(const KeyedRace&) const = default;
};

struct KeptFit {
    FitModel model = FitModel::Ratings;
    // How the fit came out: "fitted", "no_races", "no_information" or "unbounded".
    std::string status = "no_races";
    double beta_rating = 0; // on rating / 100; plus or minus infinity when unbounded
    double beta_market = 0; // on ln q of the starting price; 0 for the ratings alone
    int races = 0;          // the races fitted on
    double log_loss = 0;    // their mean -ln p of the winner; NaN where there is none
    std::string fitted_at;  // when, in UTC: "2026-12-16T22:05:31Z"
    // The races fitted on whose key reads (a race without a date or a time has none).
    std::vector<KeyedRace> keyed_races;

    bool operator==(const KeptFit&) const = default;
};

} // namespace gallopex
