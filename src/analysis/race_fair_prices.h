// A race's runners as a bettor reads the chance model: each rated runner's chance from the
// kept ratings-only fit, its fair price, its value at the price on offer, whether that is
// value at the user's threshold, and a fractional-Kelly stake. The one rule behind the
// prices-and-bets window, the import preview and the evening sheet.
#pragma once

#include "analysis/fair_price.h"
#include "model/fit_records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gallopex {

// A runner of the race as the fair prices take it.
struct FairPriceEntry {
    int16_t horseno = 0;
    int16_t rating = 0; // 0: not rated, so no chance of its own
    bool runs = true;   // false for a non-runner, or a runner of a void race
    // The price on offer, decimal with the stake (11/4 is 3.75); none, or one that is not a
    // finite number above 1, leaves the runner without value or stake.
    std::optional<double> offered;
};

// How value is judged and bets are staked.
struct ValueRule {
    double threshold = DEFAULT_VALUE_THRESHOLD; // value at least this is value
    KellyRule kelly;                            // a quarter of Kelly, at most 5 % of the bank
    double bank = 0;                            // points; the stake is a share of it
};

struct FairRunner {
    int16_t horseno = 0;
    double chance = 0;
    std::optional<double> fair_price;      // 1 / chance; none for a chance of nothing
    std::optional<Fraction> fair_fraction; // the nearest usual fraction of the fair price
    std::optional<double> offered;         // the price on offer, when valid
    std::optional<double> value;           // chance * offered - 1, with a price on offer
    bool value_bet = false;                // value at the threshold
    double kelly_stake = 0;                // points of the bank: 0 without value
};

// The rated runners that run, in the order given, under `beta`: their chances add up to 1,
// shared by them alone (an unrated runner or a non-runner takes none and is left out).
std::vector<FairRunner> race_fair_prices(double beta, std::span<const FairPriceEntry> runners,
                                         const ValueRule& rule = {});

// The runner `horseno` among `runners`, or nothing.
const FairRunner* fair_runner(std::span<const FairRunner> runners, int16_t horseno);

// The kept ratings-only fit as the fair prices use it: its beta when it was fitted, or a
// plain note why there are no fair prices.
struct FairPriceModel {
    std::optional<double> beta; // set only for a fit with a finite beta
    int races = 0;
    std::string fitted_at; // as the book keeps it: "2026-12-16T22:05:31Z"
    // Without beta, why: "No model fitted yet: ..."; with it, what it is: "Fair prices from
    // the ratings fitted on 412 races on 2026-12-16 (beta 2.310)."
    std::string note;
};

// The ratings' fit among `fits` (the book's), as the fair prices use it.
FairPriceModel fair_price_model(std::span<const KeptFit> fits);

// A share as a bettor writes a threshold or a fraction of Kelly: "10 %", "12.5 %".
std::string share_text(double fraction);
// "3.50": a decimal price to two places.
std::string decimal_price_text(double price);
// "3.50 (5/2)": a fair price with its nearest usual fraction, where there is one; "" for none.
std::string fair_price_text(const FairRunner& runner);

} // namespace gallopex
