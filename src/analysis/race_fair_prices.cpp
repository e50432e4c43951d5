/*
 * Turns a race's entries and a fitted ratings beta into each runner's chance, fair price and value
 * figures, and formats them for display. race_fair_prices keeps only rated runners that run and
 * gets their chances from rating_chances in that order. It then walks the entries again with the
 * same filter, so the n-th kept entry pairs with the n-th chance. fair_price_model picks the
 * book's ratings fit and gives either its beta or a note explaining why there is none. The text
 * helpers format shares and prices.
 */
#include "analysis/race_fair_prices.h"

#include "analysis/chance_model.h"

#include <cmath>
#include <cstdio>

namespace gallopex {

namespace {

// A rating of 0 or runs false means the runner gets no chance and no row in the result.
bool takes_part(const FairPriceEntry& entry) {
    return entry.rating != 0 && entry.runs;
}

// snprintf truncates anything past 63 characters and always terminates the buffer.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::vector<FairRunner> race_fair_prices(double beta, std::span<const FairPriceEntry> runners,
                                         const ValueRule& rule) {
    std::vector<ChanceRunner> rated;
    for (const FairPriceEntry& entry : runners)
        if (takes_part(entry))
            rated.push_back(ChanceRunner{entry.rating, false, std::nullopt});
    const std::vector<double> chances = rating_chances(beta, rated);

    std::vector<FairRunner> fair;
    fair.reserve(rated.size());
    // This loop must filter exactly as the first one did. fair.size() then counts the kept entries
    // so far and indexes the matching chance: for entries rated 80, 0, 95, chances holds two
    // values and the third entry takes chances[1].
    for (const FairPriceEntry& entry : runners) {
        if (!takes_part(entry))
            continue;
        FairRunner runner;
        runner.horseno = entry.horseno;
        runner.chance = chances[fair.size()];
        runner.fair_price = fair_decimal_price(runner.chance);
        if (runner.fair_price)
            runner.fair_fraction = nearest_usual_fraction(*runner.fair_price);
        // Without a valid offered price, offered and value stay empty, value_bet stays false and
        // kelly_stake stays 0.
        if (valid_price(entry.offered)) {
            runner.offered = entry.offered;
            runner.value = value_at(runner.chance, *entry.offered);
            runner.value_bet = is_value(runner.chance, *entry.offered, rule.threshold);
            runner.kelly_stake = kelly_stake(runner.chance, *entry.offered, rule.bank, rule.kelly);
        }
        fair.push_back(runner);
    }
    return fair;
}

// Linear search that returns the first match when horse numbers repeat; the pointer lives only as
// long as the span's storage.
const FairRunner* fair_runner(std::span<const FairRunner> runners, int16_t horseno) {
    for (const FairRunner& runner : runners)
        if (runner.horseno == horseno)
            return &runner;
    return nullptr;
}

FairPriceModel fair_price_model(std::span<const KeptFit> fits) {
    const KeptFit* kept = nullptr;
    // Every ratings fit overwrites kept, so the last one in the span wins.
    for (const KeptFit& fit : fits)
        if (fit.model == FitModel::Ratings)
            kept = &fit;
    FairPriceModel model;
    if (!kept) {
        model.note = "No model fitted yet: fit one with Analyse > Chances and Checks in the season "
                     "figures, or with gallopex-cli model.";
        return model;
    }
    // races and fitted_at are copied for every status, but beta is set only in the first branch
    // below.
    model.races = kept->races;
    model.fitted_at = kept->fitted_at;
    // beta is taken only when the status text is exactly "fitted" and the beta is finite;
    // substr(0, 10) keeps the first ten characters of fitted_at.
    if (kept->status == "fitted" && std::isfinite(kept->beta_rating)) {
        model.beta = kept->beta_rating;
        model.note = "Fair prices from the ratings fitted on " + std::to_string(kept->races) +
                     (kept->races == 1 ? " race" : " races") + " on " +
                     kept->fitted_at.substr(0, 10) + " (beta " +
                     formatted("%.3f", kept->beta_rating) + ").";
    } else if (kept->status == "no_information") {
        model.note = "The model's last fit could not tell the runners apart (every race's "
                     "runners rated alike): no fair prices until it is fitted on more races.";
    } else if (kept->status == "unbounded") {
        model.note = "The model's last fit has no finite beta (the top rated always won): no "
                     "fair prices until it is fitted on more races.";
    } else {
        model.note = "The model's last fit found no race with a winner among its rated runners: "
                     "no fair prices until it is fitted on more races.";
    }
    return model;
}

// 0.1 formats as "10.0" and drops ".0" to give "10 %"; 0.125 gives "12.5 %". Zero gives "0.0",
// which becomes "0 %".
std::string share_text(double fraction) {
    std::string text = formatted("%.1f", fraction * 100);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text + " %";
}

std::string decimal_price_text(double price) {
    return formatted("%.2f", price);
}

// A runner without a fair price yields an empty string, so the fraction is never consulted.
std::string fair_price_text(const FairRunner& runner) {
    if (!runner.fair_price)
        return "";
    std::string text = decimal_price_text(*runner.fair_price);
    if (runner.fair_fraction)
        text += " (" + fraction_text(*runner.fair_fraction) + ")";
    return text;
}

} // namespace gallopex
