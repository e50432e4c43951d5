// Finding a card's columns by their headings. A heading counts by its letters and digits
// alone, whatever their case ("Horse No", "horse_no", "HORSE NO." and "Horse/No" are one
// heading); each field has the names that newspapers, racing sites and spreadsheets use.
#pragma once

#include "import/csv_reader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

enum class CardField {
    Meeting,
    Date,
    RaceTime,
    Runners,
    TopWeight,
    Number,
    Name,
    Form,
    Age,
    Weight,   // any written form: 9-7, 9st 7lb, 133lb, 60.5kg
    WeightLb, // a number of pounds
    WeightKg, // a number of kilograms
    Betting,
    Odds,
    Place,
    // A results sheet's prices, read for the book only.
    StartingPrice, // fractional or decimal: "11/4F", "Evs", "3.75"
    DecimalSp,     // decimal only, taken where the starting price is empty
    ExchangePrice, // the exchange's starting price, decimal
};
inline constexpr int CARD_FIELDS = static_cast<int>(CardField::ExchangePrice) + 1;

enum class SheetKind { Card, Results };

// Of the columns used for nothing, this many are named; the others are counted (a card
// may name hundreds of thousands).
inline constexpr std::size_t IGNORED_NAMED = 10;
// Of the columns used for nothing, this many are weighed when a missing column's closest
// heading is suggested.
inline constexpr std::size_t IGNORED_CONSIDERED = 256;

struct CardColumns {
    std::array<int, CARD_FIELDS> column; // index per field, -1 when the card has none
    std::vector<std::string> ignored;    // headings of the first columns used for nothing
    std::size_t ignored_more = 0;        // how many more columns are used for nothing
    std::vector<std::string> considered; // the first IGNORED_CONSIDERED of those headings

    CardColumns() { column.fill(-1); }
    // Counts the column headed `heading` as used for nothing.
    void ignore(std::string_view heading);
    int operator[](CardField field) const { return column[static_cast<int>(field)]; }
    bool has(CardField field) const { return (*this)[field] >= 0; }
    // The weight column of any kind, and which kind it is.
    int weight_column() const;
    CardField weight_kind() const;
};

// The first column of each field the sheet reads; a second column with a name of the same
// field is ignored, as are the columns of fields the sheet does not read and those with
// no field's name. A results sheet reads its price columns only with `prices` (when there
// is a book to keep them in); otherwise they are ignored as before.
CardColumns find_columns(const CsvValues& header, SheetKind kind, bool prices = false);

// Whether the field is one of a results sheet's price columns.
bool is_price_field(CardField field);

// One line per required column the header lacks, naming the names it may have, and the
// ignored column most like one of them: "The card has no race time column (time, ...).
// Did you mean "Tme"?" Empty when none is missing.
std::vector<std::string> missing_columns(const CardColumns& columns, SheetKind kind);

// Why `row` cannot be taken in as it stands, in UTF-8 (it quotes the value as written):
// its own fault (an unclosed quote) or a value the database cannot store in a column
// that is read (the price columns of a results sheet are the book's, and are not asked
// about here). Empty when there is none.
std::string row_problem(const CsvRow& row, const CardColumns& columns);

} // namespace gallopex
