// A runner's chance as a bettor reads it: its fair price, its value at a price on offer,
// and a stake by fractional Kelly.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

// The fair price of a chance p: decimal odds 1 / p, stake included. Absent unless
// 0 < p <= 1.
std::optional<double> fair_decimal_price(double chance);

// A fractional price: win `numerator` for every `denominator` staked (5/2 is decimal 3.5).
struct Fraction {
    int numerator = 0;
    int denominator = 1;

    double decimal() const { return 1 + static_cast<double>(numerator) / denominator; }
    bool operator==(const Fraction&) const = default;
};

// "5/2", "100/30"; evens is "Evens".
std::string fraction_text(Fraction fraction);

// The usual bookmakers' fraction nearest a decimal price. The usual fractions are the
// traditional ladder of prices against, from 11/10 through 2/1, 85/40, 9/4, 100/30, 11/2,
// 17/2, 33/1 and 66/1 to 1000/1, evens, and on the other side of evens their mirror images
// (10/11, 4/6, 8/13, 40/85, 30/100, 2/17 ... 1/100); usual_fractions() lists them.
// Nearest means by ratio: the fraction whose decimal price differs from the given one by
// the smallest factor (the prices' logarithms are nearest), which treats long and short
// prices alike; a price exactly between two takes the longer. Absent for a price shorter
// than 1/100 or longer than 1000/1, where no usual fraction says it, and for a price that
// is not above 1.
std::optional<Fraction> nearest_usual_fraction(double decimal_price);

// The usual fractions from the shortest to the longest.
const std::vector<Fraction>& usual_fractions();

// The value of a price on offer o for a runner of chance p: p * o - 1, the expected profit
// of a 1-point win bet at that price.
double value_at(double chance, double price);

// The value that marks a runner as a value bet, unless the user sets another: 10 %.
inline constexpr double DEFAULT_VALUE_THRESHOLD = 0.10;

// Whether the value at the price reaches the threshold. A value equal to the threshold in
// its decimal digits counts, though the binary arithmetic may land a hair below it
// (0.25 at 4.4 is 10 % value).
bool is_value(double chance, double price, double threshold = DEFAULT_VALUE_THRESHOLD);

// Fractional Kelly: f * (p * o - 1) / (o - 1) of the bank, never above `cap` of it, and
// nothing when the value is not above 0.
struct KellyRule {
    double fraction = 0.25; // f: a quarter of the full Kelly stake
    double cap = 0.05;      // at most 5 % of the bank
};

// The share of the bank to stake (0 to the cap). 0 for a price not above 1, a chance
// outside 0..1, or a rule whose fraction or cap is not above 0.
double kelly_share(double chance, double price, KellyRule rule = {});

// The stake: the share of `bank`, unrounded (shown to the penny by the caller).
double kelly_stake(double chance, double price, double bank, KellyRule rule = {});

} // namespace gallopex
