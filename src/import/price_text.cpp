/*
 * Reads price texts into decimal odds, stake included, and outcome codes from place columns.
 * Decimal notation is parsed here by plain_decimal, which builds an integer mantissa and a
 * power-of-ten scale so the digits read are held exactly before one final division. Fractional
 * notation is left to card_price, and its fraction n/d becomes 1 + n/d. price_problem words the
 * message for a text that decimal_odds refuses, matching each notation. outcome_code strips blanks
 * and upper-cases before looking the code up.
 */
#include "import/price_text.h"

#include "import/card_values.h"

#include <cstdint>

namespace gallopex {

namespace {

// No price needs more digits, and nine keep every value exact in 64 bits.
constexpr std::size_t PRICE_DIGITS = 9;

std::string_view trimmed(std::string_view text) {
    // Only blanks and tabs are trimmed; other whitespace makes the text fail as a price.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "3.75", "3,75", "4": digits with at most one decimal point (or comma) between digits.
std::optional<double> plain_decimal(std::string_view text) {
    // "3,75" builds mantissa 375 with scale 100, giving 3.75; "4" gives 4 over 1.
    int64_t mantissa = 0;
    int64_t scale = 1;
    std::size_t digits = 0;
    bool point = false;
    bool digit_before_point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Digits after the separator count too, so a tenth digit anywhere rejects the text.
            if (++digits > PRICE_DIGITS)
                return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
            if (point)
                scale *= 10;
            else
                digit_before_point = true;
        } else if ((c == '.' || c == ',') && !point && digit_before_point && i + 1 < text.size()) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // An empty or separator-only text has no digits and is not a price.
    if (digits == 0)
        return std::nullopt;
    return static_cast<double>(mantissa) / static_cast<double>(scale);
}

} // namespace

std::optional<double> decimal_odds(std::string_view text, PriceNotation notation) {
    if (notation == PriceNotation::Decimal) {
        const std::optional<double> odds = plain_decimal(trimmed(text));
        // Decimal odds must exceed 1.0: "1.0" or "0.5" would return at most the stake.
        if (!odds || *odds <= 1.0)
            return std::nullopt;
        return odds;
    }
    const std::optional<Price> price = card_price(text);
    if (!price)
        return std::nullopt;
    // 11/4 gives 1 + 11/4 = 3.75.
    return 1.0 + static_cast<double>(price->numerator) / static_cast<double>(price->denominator);
}

std::string price_problem(std::string_view text, PriceNotation notation) {
    const std::string quoted = quoted_value(trimmed(text));
    if (notation == PriceNotation::Decimal)
        return "The price " + quoted +
               " is not decimal odds: write it with the stake, as 3.75 or 1.5, above 1.";
    return "The price " + quoted + " is not a price: write it as 11/4, 5-2, Evs or 3.75.";
}

std::optional<OutcomeCode> outcome_code(std::string_view text) {
    std::string code;
    for (const char c : text) {
        // Blanks are skipped anywhere, not only at the ends, so "D S Q" reads like "DSQ".
        if (c == ' ' || c == '\t')
            continue;
        // A fifth non-blank character rejects the text at once; no accepted code is longer than
        // four.
        if (code.size() == 4)
            return std::nullopt;
        code.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return outcome_code_named(code);
}

} // namespace gallopex
