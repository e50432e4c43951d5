// Where the model meets text: reading numbers out of boxes and files, writing numbers and
// weights back as text, and the creation-date text. Every window and file goes through
// these so that a number reads and prints the same way everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

// The value of the leading number of a text: blanks, tabs and line feeds are skipped
// wherever they occur; an optional sign, digits, an optional "." with digits and an
// optional exponent are read; reading stops at the first other character. A text with
// no leading number is 0 ("9:30" is 9, "" is 0, "abc" is 0). A number too large for a
// double comes back as an infinity, which no 16-bit conversion accepts.
double value_of(std::string_view text);

// Round to the nearest whole number, halves to the even neighbour (9.5 -> 10, 10.5 -> 10).
double round_half_even(double value);

// Conversion to a 16-bit field: rounds halves to even; nothing when the rounded value lies
// outside -32768..32767 (or is not a number), which callers report as an overflow.
std::optional<int16_t> to_int16(double value);

// A number written plainly: "-" for negatives, whole numbers without a point, others with
// "." and up to 15 significant digits without trailing zeros; never an exponent.
std::string num_text(double value);

// As num_text, with one leading blank for zero and positive numbers (" 12", " 0", "-1").
std::string signed_num_text(double value);

// The "###.0" pattern: rounded to one decimal (halves away from zero), the whole part
// without leading zeros (nothing when it is 0), a point and one digit: 63.6, .4, .0
std::string one_decimal_text(double value);

// --- Control characters ------------------------------------------------------------------

// A control character: C0 (below 0x20: CR, LF, tab and the rest) or DEL (0x7F), by its
// code, a Latin-1 byte or a character of a text box alike. No stored text holds one: the
// database writer writes each as a blank, the text boxes turn each into a blank, and the
// import turns line breaks and tabs into blanks and refuses a name with any other.
// 0x80..0x9F (C1) are not among them: single-byte files written on Windows hold printable
// signs there (the curly quotes, the dashes, the euro), a database read holds such bytes
// as they are, and saving it again must give them back unchanged; none of them can end a
// record or a line.
constexpr bool is_control_character(char32_t code) {
    return code < 0x20 || code == 0x7F;
}

// Whether `text` (single-byte) holds a control character.
bool has_control_character(std::string_view text);

// --- Weights (held in pounds) ----------------------------------------------------------

// The weight rounded to whole pounds (halves to even), in whole stones and the pounds left.
struct StonesPounds {
    double stones;
    double pounds;
};
StonesPounds stones_and_pounds(double pounds);

// Kilograms shown for a weight in pounds: pounds / 2.2 in the "###.0" pattern.
std::string kilograms_text(double pounds);

// --- Dates -----------------------------------------------------------------------------

struct Date {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
};

// "Jan" .. "Dec" for month 1..12.
std::string_view month_abbreviation(int month);

// The creation-date text: day without leading zero, blank, month, ", ", year: "5 Jan, 2003".
std::string datecreate_text(const Date& date);

// The date a creation-date text stands for, read back for figures over many days. Blanks
// around the parts are allowed and the month's case does not matter ("05 jan,2003");
// anything else (an empty text, a day that the month does not have) is no date.
std::optional<Date> parse_datecreate(std::string_view text);

} // namespace gallopex
