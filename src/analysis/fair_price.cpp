#include "analysis/fair_price.h"

#include <algorithm>
#include <cmath>

namespace gallopex {

namespace {

// The prices against, from evens to 1000/1, as bookmakers have long written them.
constexpr Fraction PRICES_AGAINST[] = {
    {1, 1},   {11, 10}, {6, 5},   {5, 4},   {11, 8},  {6, 4},   {13, 8},   {7, 4},   {15, 8},
    {2, 1},   {85, 40}, {9, 4},   {5, 2},   {11, 4},  {3, 1},   {100, 30}, {7, 2},   {4, 1},
    {9, 2},   {5, 1},   {11, 2},  {6, 1},   {13, 2},  {7, 1},   {15, 2},   {8, 1},   {17, 2},
    {9, 1},   {10, 1},  {11, 1},  {12, 1},  {14, 1},  {16, 1},  {18, 1},   {20, 1},  {22, 1},
    {25, 1},  {28, 1},  {33, 1},  {40, 1},  {50, 1},  {66, 1},  {80, 1},   {100, 1}, {125, 1},
    {150, 1}, {200, 1}, {250, 1}, {300, 1}, {400, 1}, {500, 1}, {1000, 1},
};

// Odds-on prices mirror those against up to 100/1: 4/6 for 6/4, 30/100 for 100/30.
constexpr Fraction LONGEST_MIRRORED{100, 1};

// A value this close to the threshold is taken as equal: binary arithmetic puts 0.25 * 4.4
// - 1 a hair away from 0.1, but no price or chance a bettor types is finer than this.
constexpr double VALUE_TOLERANCE = 1e-12;

} // namespace

std::optional<double> fair_decimal_price(double chance) {
    if (!(chance > 0 && chance <= 1))
        return std::nullopt;
    return 1 / chance;
}

std::string fraction_text(Fraction fraction) {
    if (fraction.numerator == fraction.denominator)
        return "Evens";
    return std::to_string(fraction.numerator) + "/" + std::to_string(fraction.denominator);
}

const std::vector<Fraction>& usual_fractions() {
    static const std::vector<Fraction> fractions = [] {
        std::vector<Fraction> list;
        for (const Fraction& against : PRICES_AGAINST)
            if (against.numerator != against.denominator &&
                against.decimal() <= LONGEST_MIRRORED.decimal())
                list.push_back(Fraction{against.denominator, against.numerator});
        std::reverse(list.begin(), list.end());
        list.insert(list.end(), std::begin(PRICES_AGAINST), std::end(PRICES_AGAINST));
        return list;
    }();
    return fractions;
}

std::optional<Fraction> nearest_usual_fraction(double decimal_price) {
    const std::vector<Fraction>& fractions = usual_fractions();
    if (!(decimal_price >= fractions.front().decimal() &&
          decimal_price <= fractions.back().decimal()))
        return std::nullopt;
    const double target = std::log(decimal_price);
    const Fraction* nearest = nullptr;
    double nearest_distance = 0;
    for (const Fraction& fraction : fractions) {
        const double distance = std::abs(std::log(fraction.decimal()) - target);
        // The list runs from short to long, so an equal distance hands over to the longer.
        if (!nearest || distance <= nearest_distance) {
            nearest = &fraction;
            nearest_distance = distance;
        }
    }
    return *nearest;
}

double value_at(double chance, double price) {
    return chance * price - 1;
}

bool is_value(double chance, double price, double threshold) {
    return value_at(chance, price) >= threshold - VALUE_TOLERANCE;
}

double kelly_share(double chance, double price, KellyRule rule) {
    if (!(price > 1) || !std::isfinite(price) || !(chance >= 0 && chance <= 1) ||
        !(rule.fraction > 0) || !(rule.cap > 0))
        return 0;
    const double value = value_at(chance, price);
    if (!(value > 0))
        return 0;
    return std::min(rule.fraction * value / (price - 1), rule.cap);
}

double kelly_stake(double chance, double price, double bank, KellyRule rule) {
    if (!(bank > 0))
        return 0;
    return kelly_share(chance, price, rule) * bank;
}

} // namespace gallopex
