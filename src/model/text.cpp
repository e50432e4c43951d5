/*
 * Reads and writes numbers, weights and dates in the form the program's text fields and files hold
 * them. value_of reads a number from typed text and skips blanks inside it. num_text and
 * one_decimal_text write a double through to_decimal and plain_parts, which round it to 15
 * significant digits and give plain decimal text without an exponent. The weight helpers round to
 * whole pounds or to tenths of a kilogram. parse_datecreate reads back the "5 Jan, 2003" form that
 * datecreate_text writes.
 */
#include "model/text.h"

#include "model/model.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace gallopex {

namespace {

bool is_skipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal digits of |value| to 15 significant digits, and the power of ten of the
// first digit: 139.92 gives "139920000000000" and 2.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal to_decimal(double magnitude) {
    std::array<char, 64> buffer{};
    // Precision 14 in scientific form gives one digit before the point and 14 after it, so 139.92
    // prints as "1.39920000000000e+02".
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::scientific, 14);
    (void)ec; // 64 characters always suffice for 15 digits and an exponent
    std::string_view text(buffer.data(), static_cast<size_t>(end - buffer.data()));
    Decimal decimal;
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (is_digit(text[i]))
            decimal.digits.push_back(text[i]);
    // from_chars does not accept a leading '+', so the exponent is read from the character after
    // it.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    decimal.exponent);
    return decimal;
}

// Plain decimal text of a non-negative finite value: integer part, and the fraction
// digits (possibly empty) with trailing zeros removed.
void plain_parts(double magnitude, std::string& whole, std::string& fraction) {
    whole.clear();
    fraction.clear();
    if (magnitude == 0) {
        whole = "0";
        return;
    }
    Decimal decimal = to_decimal(magnitude);
    const int count = static_cast<int>(decimal.digits.size());
    // Digit i stands for 10 to the power exponent - i. For 139.92 the first three digits go to the
    // whole part and the rest go to the fraction, which is "92" once its zeros are stripped.
    for (int i = 0; i < count; ++i) {
        const int power = decimal.exponent - i;
        if (power >= 0)
            whole.push_back(decimal.digits[i]);
        else
            fraction.push_back(decimal.digits[i]);
    }
    // Zeros between the point and the first digit, or after the last digit of a large number.
    if (decimal.exponent < 0)
        fraction.insert(0, static_cast<size_t>(-decimal.exponent - 1), '0');
    // 1e20 has exponent 20 and 15 digits, so six zeros complete its 21-digit whole part; 0.05
    // (exponent -2) gets one leading zero above, giving the fraction "05".
    if (decimal.exponent >= count)
        whole.append(static_cast<size_t>(decimal.exponent - count + 1), '0');
    if (whole.empty())
        whole = "0";
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
}

// Adds one to the last digit of a decimal digit string; true when the carry ran off the front.
bool increment(std::string& digits) {
    // Carries leftwards: "199" becomes "200", while "99" becomes "00" and reports the carry so
    // that the caller can put a 1 in front.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

} // namespace

double value_of(std::string_view text) {
    std::string clean;
    size_t i = 0;
    // Blanks, tabs and newlines are skipped between any two characters, so "1 2.5" reads as 12.5;
    // reading stops at the first other character and ignores the rest.
    auto next = [&]() -> char {
        while (i < text.size() && is_skipped(text[i]))
            ++i;
        return i < text.size() ? text[i] : '\0';
    };

    char c = next();
    if (c == '+' || c == '-') {
        clean.push_back(c);
        ++i;
        c = next();
    }
    bool mantissa_digits = false;
    while (is_digit(c)) {
        clean.push_back(c);
        mantissa_digits = true;
        ++i;
        c = next();
    }
    if (c == '.') {
        clean.push_back(c);
        ++i;
        c = next();
        while (is_digit(c)) {
            clean.push_back(c);
            mantissa_digits = true;
            ++i;
            c = next();
        }
    }
    // Text with no digit before or after the point, such as "", "-" or ".", reads as 0.
    if (!mantissa_digits)
        return 0;
    if (c == 'e' || c == 'E') {
        std::string exponent = "e";
        ++i;
        c = next();
        if (c == '+' || c == '-') {
            exponent.push_back(c);
            ++i;
            c = next();
        }
        bool exponent_digits = false;
        while (is_digit(c)) {
            exponent.push_back(c);
            exponent_digits = true;
            ++i;
            c = next();
        }
        // An exponent without digits is dropped, so "5e" and "5e+" both read as 5.
        if (exponent_digits)
            clean += exponent;
    }

    const char* first = clean.data();
    // from_chars accepts a '-' but not a '+', so the plus sign is stepped over.
    if (*first == '+')
        ++first;
    double result = 0;
    auto [ptr, ec] =
        std::from_chars(first, clean.data() + clean.size(), result, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large is an infinity; too small is zero.
        const bool negative = clean[0] == '-';
        const size_t e = clean.find('e');
        // 1e400 counts as large and gives infinity with the sign of the mantissa, while 1e-400
        // gives a signed zero.
        const bool large = e != std::string::npos && clean[e + 1] != '-';
        if (large)
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc())
        return 0;
    return result;
}

double round_half_even(double value) {
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest < 0.5)
        return floor;
    if (rest > 0.5)
        return floor + 1;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3) gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<int16_t> to_int16(double value) {
    const double rounded = round_half_even(value);
    // The test is written negated so that NaN, which fails every comparison, gives nothing;
    // 32767.5 rounds to 32768 and also gives nothing.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

std::string num_text(double value) {
    if (std::isnan(value))
        return "0";
    // Infinities print as the largest double in exponent form, with the sign kept.
    if (std::isinf(value))
        return value < 0 ? "-1.79769313486232E+308" : "1.79769313486232E+308";
    std::string whole, fraction;
    plain_parts(std::fabs(value), whole, fraction);
    std::string text;
    if (value < 0 && !(whole == "0" && fraction.empty()))
        text.push_back('-');
    text += whole;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

std::string signed_num_text(double value) {
    std::string text = num_text(value);
    // A non-negative number gets a leading space where a negative one has its minus, so " 5" and
    // "-5" line up.
    if (text[0] != '-')
        text.insert(0, 1, ' ');
    return text;
}

std::string one_decimal_text(double value) {
    if (!std::isfinite(value))
        return num_text(value);
    std::string whole, fraction;
    plain_parts(std::fabs(value), whole, fraction);
    // Tenths as one digit string, rounded half away from zero on the decimal text.
    std::string tenths = whole + (fraction.empty() ? std::string("0") : fraction.substr(0, 1));
    // Rounding works on the decimal digits: 2.25 gives tenths "22", and the next digit, 5, raises
    // them to "23", which prints as "2.3".
    if (fraction.size() > 1 && fraction[1] >= '5') {
        // 9.96 gives "99", which carries to "00" and gains a leading 1, so it prints as "10.0".
        if (increment(tenths))
            tenths.insert(0, 1, '1');
    }
    std::string integer_part = tenths.substr(0, tenths.size() - 1);
    const size_t first_non_zero = integer_part.find_first_not_of('0');
    // Leading zeros are removed and a zero whole part is left empty, so 0.05 prints as ".1".
    integer_part = first_non_zero == std::string::npos ? "" : integer_part.substr(first_non_zero);
    std::string text;
    // The minus appears only when the rounded text is not zero, so -0.04 prints as ".0".
    if (value < 0 && (!integer_part.empty() || tenths.back() != '0'))
        text.push_back('-');
    return text + integer_part + "." + tenths.back();
}

StonesPounds stones_and_pounds(double pounds) {
    // Both from the same whole pounds: 139.92 lb is 140 lb, 10 st 0 lb (not 9 st 0 lb).
    const double whole = round_half_even(pounds);
    StonesPounds result;
    // floor keeps the stones whole and fmod gives the rest: 153 lb is 10 st 13 lb.
    result.stones = std::floor(whole / 14.0);
    result.pounds = std::fmod(whole, 14.0);
    return result;
}

std::string kilograms_text(double pounds) {
    // 140 lb is 63.636... kg, which prints as "63.6".
    return one_decimal_text(pounds / POUNDS_PER_KG);
}

std::string_view month_abbreviation(int month) {
    static constexpr std::array<std::string_view, 12> names = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return "";
    return names[static_cast<size_t>(month - 1)];
}

std::string datecreate_text(const Date& date) {
    // Day and year are written without padding, so 5 January 2003 is "5 Jan, 2003", the form
    // parse_datecreate reads.
    return std::to_string(date.day) + " " + std::string(month_abbreviation(date.month)) + ", " +
           std::to_string(date.year);
}

namespace {

// Skips blanks, then reads up to `most` digits; nothing when there is no digit.
std::optional<int> read_digits(std::string_view& text, size_t most) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int value = 0;
    size_t count = 0;
    while (count < text.size() && count < most && text[count] >= '0' && text[count] <= '9')
        value = value * 10 + (text[count++] - '0');
    // A digit right after the limit fails the read, so a three-digit day or a five-digit year is
    // refused rather than split.
    if (count == 0 || (count < text.size() && text[count] >= '0' && text[count] <= '9'))
        return std::nullopt;
    text.remove_prefix(count);
    return value;
}

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year and 1900 is not. The month must be 1..12, which
    // parse_datecreate guarantees.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<size_t>(month - 1)];
}

} // namespace

std::optional<Date> parse_datecreate(std::string_view text) {
    const std::optional<int> day = read_digits(text, 2);
    if (!day)
        return std::nullopt;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int month = 0;
    // The first three letters are compared without case against each abbreviation; "January, 2003"
    // matches Jan but then fails the comma check, because "uary" follows.
    for (int m = 1; m <= 12 && month == 0 && text.size() >= 3; ++m) {
        const std::string_view name = month_abbreviation(m);
        bool same = true;
        for (size_t i = 0; i < 3; ++i)
            same = same && std::tolower(static_cast<unsigned char>(text[i])) ==
                               std::tolower(static_cast<unsigned char>(name[i]));
        if (same)
            month = m;
    }
    if (month == 0)
        return std::nullopt;
    text.remove_prefix(3);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty() || text.front() != ',')
        return std::nullopt;
    text.remove_prefix(1);
    const std::optional<int> year = read_digits(text, 4);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // Only trailing blanks may follow the year, and the day must exist in that month, so "29 Feb,
    // 2023" gives nothing.
    if (!year || !text.empty() || *day < 1 || *day > days_in_month(*year, month))
        return std::nullopt;
    return Date{*year, month, *day};
}

bool has_control_character(std::string_view text) {
    for (const char c : text) {
        if (is_control_character(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

} // namespace gallopex
