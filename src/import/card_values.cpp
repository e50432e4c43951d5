/*
 * Reads card fields as printed into the values and texts that the wizards' boxes hold. Small
 * private helpers test digits, squeeze out blanks, strip suffixes and split text, and the public
 * readers build on them. card_date tries ISO, then day-first slashes, then day, month name and
 * year. card_weight chooses units from marks or the column, and card_price reduces odds to a
 * fraction kept small enough that shorter_price's cross products fit. The quoting functions cut
 * long values for messages, by bytes or by UTF-8 characters.
 */
#include "import/card_values.h"

#include "import/import_text.h"
#include "model/model.h"
#include "model/text.h"

#include <array>

namespace gallopex {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text is not digits, so "5." and ".5" fail is_number, and an empty string fails too.
bool all_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!is_digit(c))
            return false;
    }
    return true;
}

// Digits with at most one decimal point (or comma) between digits: 9, 133, 60.5, 60,5.
bool is_number(std::string_view text) {
    // Only the first point or comma splits the text; a second one lands in the right half and
    // fails there, so "60.5.1" is refused.
    const std::size_t point = text.find_first_of(".,");
    if (point == std::string_view::npos)
        return all_digits(text);
    return all_digits(text.substr(0, point)) && all_digits(text.substr(point + 1));
}

// Lower case, without blanks.
std::string squeezed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Only space and tab are dropped, and only ASCII letters are lowered.
        if (c == ' ' || c == '\t')
            continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

bool strip_suffix(std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix.data(), suffix.size()) != 0)
        return false;
    text.erase(text.size() - suffix.size());
    return true;
}

// A weight's figure: a number of at most six characters. No weight needs more, and a
// longer one could reach past what a number can hold.
bool is_weight_figure(std::string_view text) {
    // Six characters allow "133.25", and a figure that long cannot overflow small_number's int.
    return text.size() <= 6 && is_number(text);
}

void strip_pounds_mark(std::string& text) {
    // At most one mark is removed, so "133lblb" keeps "lb" and then fails the figure check.
    if (!strip_suffix(text, "lbs"))
        strip_suffix(text, "lb");
}

bool strip_kilograms_mark(std::string& text) {
    return strip_suffix(text, "kgs") || strip_suffix(text, "kg");
}

// There is no overflow check; the callers pass at most four digits, 9999 at most.
int small_number(std::string_view digits) {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

bool is_leap_year(int year) {
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<Date> calendar_day(int year, int month, int day) {
    // Entry 0 pads the table so that a month from 1 to 12 indexes it directly.
    static constexpr std::array<int, 13> DAYS = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month of 0, as month_of returns for an unknown word, is refused here.
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const int days = month == 2 && is_leap_year(year) ? 29 : DAYS[static_cast<std::size_t>(month)];
    if (day > days)
        return std::nullopt;
    return Date{year, month, day};
}

// "Dec", "dec", "December", "Sept": the month whose English name begins with the word
// (three letters at least).
int month_of(std::string_view word) {
    static constexpr std::array<std::string_view, 12> NAMES = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    const std::string lower = squeezed(word);
    // "Ma" is too short and names no month; "mar" matches March by prefix and "sept" matches
    // September, while "decembers" matches nothing.
    if (lower.size() < 3)
        return 0;
    for (std::size_t m = 0; m < NAMES.size(); ++m) {
        if (NAMES[m].substr(0, lower.size()) == lower)
            return static_cast<int>(m) + 1;
    }
    return 0;
}

// Splits at every character of `separators`, dropping empty pieces.
std::vector<std::string_view> pieces(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty pieces are dropped, so "16//12/2026" still splits into three pieces.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::string_view part = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Fractions keep to nine digits a side, so comparing two never overflows 64 bits.
constexpr std::size_t PRICE_DIGITS = 9;

std::optional<Price> fraction(std::string_view top, std::string_view bottom) {
    if (!all_digits(top) || !all_digits(bottom) || top.size() > PRICE_DIGITS ||
        bottom.size() > PRICE_DIGITS)
        return std::nullopt;
    // stoll cannot overflow on nine digits; a zero side, as in "5/0" or "0/1", is refused just
    // below.
    Price price{std::stoll(std::string(top)), std::stoll(std::string(bottom))};
    if (price.numerator <= 0 || price.denominator <= 0)
        return std::nullopt;
    return price;
}

} // namespace

std::string card_race_time(std::string_view text) {
    std::string time(text);
    for (char& c : time) {
        if (c == '.')
            c = ':';
    }
    return time;
}

std::optional<Date> card_date(std::string_view text) {
    // "2026-12-16" gives year 2026, month 12, day 16; a space anywhere sends the text on to the
    // word form.
    const std::vector<std::string_view> iso = pieces(text, "-");
    if (iso.size() == 3 && iso[0].size() == 4 && all_digits(iso[0]) && iso[1].size() <= 2 &&
        all_digits(iso[1]) && iso[2].size() <= 2 && all_digits(iso[2]) &&
        text.find(' ') == text.npos)
        return calendar_day(small_number(iso[0]), small_number(iso[1]), small_number(iso[2]));
    const std::vector<std::string_view> slashed = pieces(text, "/");
    if (slashed.size() == 3 && slashed[0].size() <= 2 && all_digits(slashed[0]) &&
        slashed[1].size() <= 2 && all_digits(slashed[1]) && slashed[2].size() == 4 &&
        all_digits(slashed[2]))
        return calendar_day(small_number(slashed[2]), small_number(slashed[1]),
                            small_number(slashed[0]));
    // Commas split as spaces do, so "16 Dec, 2026" and "16 Dec 2026" both give three words.
    const std::vector<std::string_view> words = pieces(text, " ,");
    if (words.size() == 3 && words[0].size() <= 2 && all_digits(words[0]) && words[2].size() == 4 &&
        all_digits(words[2]))
        return calendar_day(small_number(words[2]), month_of(words[1]), small_number(words[0]));
    return std::nullopt;
}

std::optional<std::string> card_meeting_name(std::string_view written, std::string& problem) {
    constexpr std::size_t LONGEST = 50;
    std::string name = single_line(written);
    // LONGEST counts bytes, not characters.
    if (name.empty())
        problem = "The meeting name is missing.";
    else if (name.size() > LONGEST)
        problem = "The meeting name " + quoted_value(name) + " is longer than " +
                  std::to_string(LONGEST) + " characters.";
    else if (has_control_character(name))
        problem = "The meeting name holds a control character.";
    else
        return name;
    return std::nullopt;
}

std::optional<std::string> card_datecreate(std::string_view written, std::string& problem) {
    if (const std::optional<Date> date = card_date(written))
        return datecreate_text(*date);
    problem = "The date " + quoted_value(written) +
              " is not a date: write it as 2026-12-16, 16/12/2026 or 16 Dec 2026.";
    return std::nullopt;
}

std::optional<CardWeight> card_weight(std::string_view text, WeightColumn column) {
    std::string t = squeezed(text);
    CardWeight weight;
    // In the kilograms column the mark is optional; in any other column a "kg" mark alone makes
    // the weight kilograms: "60.5kg" gives "60.5".
    if (column == WeightColumn::Kilograms || strip_kilograms_mark(t)) {
        if (column == WeightColumn::Kilograms)
            strip_kilograms_mark(t);
        if (!is_weight_figure(t))
            return std::nullopt;
        weight.units = WeightUnits::Kilograms;
        weight.texts.kilograms = t;
        return weight;
    }
    if (column == WeightColumn::Written) {
        // "9st7lb" splits at 1; the pounds start at 3 and read "7lb", which becomes "7". "9st"
        // leaves the pounds empty, which is allowed.
        std::size_t split = t.find("st");
        std::size_t after = split + 2;
        if (split == std::string::npos) {
            // The dash search starts at 1, so a leading '-' never splits, and the text falls
            // through to the pounds check, which refuses it.
            split = t.find('-', 1);
            after = split + 1;
        }
        if (split != std::string::npos) {
            std::string pounds = t.substr(after);
            strip_pounds_mark(pounds);
            const std::string stones = t.substr(0, split);
            if (!is_weight_figure(stones) || (!pounds.empty() && !is_weight_figure(pounds)))
                return std::nullopt;
            weight.units = WeightUnits::StonesPounds;
            weight.texts.stones = stones;
            weight.texts.pounds = pounds;
            return weight;
        }
    }
    // A pounds column, or written text with no stones split: "133lb" gives "133".
    strip_pounds_mark(t);
    if (!is_weight_figure(t))
        return std::nullopt;
    weight.units = WeightUnits::PoundsOnly;
    weight.texts.pounds = t;
    return weight;
}

std::optional<Price> card_price(std::string_view text) {
    std::string t = squeezed(text);
    // "jf" and "cf" are tried before "f", so "9/4jf" does not leave "9/4j".
    if (!strip_suffix(t, "jf") && !strip_suffix(t, "cf"))
        strip_suffix(t, "f");
    if (t == "evens" || t == "evs")
        return Price{1, 1};
    // A dash divides as a slash does, so "5-2" is 5/2.
    const std::size_t slash = t.find_first_of("/-");
    if (slash != std::string::npos)
        return fraction(std::string_view(t).substr(0, slash),
                        std::string_view(t).substr(slash + 1));
    if (all_digits(t))
        return fraction(t, "1");
    const std::size_t point = t.find_first_of(".,");
    if (point == std::string::npos || !is_number(t))
        return std::nullopt;
    // Decimal odds include the stake: 3.50 pays 2.50 for every pound staked.
    const std::string whole = t.substr(0, point);
    const std::string decimals = t.substr(point + 1);
    if (whole.size() + decimals.size() > PRICE_DIGITS)
        return std::nullopt;
    std::optional<Price> price =
        fraction(whole + decimals, "1" + std::string(decimals.size(), '0'));
    if (!price || price->numerator <= price->denominator)
        return std::nullopt;
    price->numerator -= price->denominator;
    return price;
}

bool shorter_price(const Price& a, const Price& b) {
    // Cross-multiplying avoids division. 5/2 against 9/4 compares 20 with 18, so 5/2 is not
    // shorter.
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

std::string card_form_figures(std::string_view text) {
    std::string figures;
    for (const char c : text) {
        // Only ASCII digits and letters are kept: "1-2P34" gives "12P34". Past FORM_FIGURES, the
        // characters at the front are dropped.
        if (is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            figures.push_back(c);
    }
    if (figures.size() > FORM_FIGURES)
        figures.erase(0, figures.size() - FORM_FIGURES);
    return figures;
}

namespace {

// quoted_value and shortened count this in bytes; quoted_written counts it in UTF-8 characters.
constexpr std::size_t QUOTED_LONGEST = 24; // characters

std::string quoted(std::string_view text, std::size_t cut) {
    // A text exactly `cut` long is shown whole, with no dots.
    if (cut < text.size())
        return "\"" + std::string(text.substr(0, cut)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::string quoted_value(std::string_view text) {
    return quoted(text, QUOTED_LONGEST);
}

std::string shortened(std::string_view text) {
    if (text.size() > QUOTED_LONGEST)
        return std::string(text.substr(0, QUOTED_LONGEST)) + "...";
    return std::string(text);
}

std::string quoted_written(std::string_view utf8) {
    std::size_t characters = 0;
    std::size_t cut = 0;
    for (; cut < utf8.size(); ++cut) {
        // Bytes of the form 10xxxxxx continue a character. The loop stops at the byte that begins
        // character number 25, so `cut` is the byte length of the first 24 characters. A shorter
        // text leaves `cut` at its size and gets no dots.
        const bool starts_character = (static_cast<unsigned char>(utf8[cut]) & 0xC0) != 0x80;
        if (starts_character && characters++ == QUOTED_LONGEST)
            break;
    }
    return quoted(utf8, cut);
}

} // namespace gallopex
