// Prices and outcomes as results sheets, race cards and the exchange's files write them.
//
// A price is read into decimal odds, stake included (11/4 is 3.75): bettors and the
// exchange quote both ways, and the money figures need one.
#pragma once

#include "model/book_records.h"

#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

// How a column writes its prices.
enum class PriceNotation {
    // A starting price or a card's odds: "11/4", "5-2", "Evs", "Evens", a whole number
    // n as n/1 (as cards print "4" for 4/1), or decimal odds with a point ("3.75"). A
    // favourite's mark after the price ("11/4F", "2/1JF", "EvensCF") is passed over.
    Fractional,
    // The exchange's and decimal columns: "3.75", "4" (4.0), "1.01"; no fractions, no marks.
    Decimal,
};

// Decimal odds (above 1.0) of a price written in `notation`; nothing when the text is not
// a price (empty, "0/1", "1.0", "abc", more than nine digits).
std::optional<double> decimal_odds(std::string_view text, PriceNotation notation);

// The message for a text that decimal_odds does not take.
std::string price_problem(std::string_view text, PriceNotation notation);

// An outcome code in a place column: NR, PU, F, UR, BD, RO, SU, CO, DSQ or VOID, in any
// case and with blanks around it. Nothing for anything else (a place number included).
std::optional<OutcomeCode> outcome_code(std::string_view text);

} // namespace gallopex
