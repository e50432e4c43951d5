/*
 * Tests the text and number helpers of the model. value_of reads the leading number of a text, and
 * to_int16 rounds a double into an int16 or refuses it. num_text and signed_num_text write numbers
 * that value_of reads back, and one_decimal_text writes one decimal place. The weight and
 * creation-date helpers convert pounds and "5 Jan, 2003" dates. The last test checks that
 * reset_model empties every entry and that make_fresh_race resets a race's runners and results.
 */
#include "model/model.h"
#include "model/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

using namespace gallopex;

// One row for value_of: the text and the number it should read.
struct ValueCase {
    const char* text;
    double value;
    friend std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
        return out << '"' << c.text << '"';
    }
};

class ValueOf : public ::testing::TestWithParam<ValueCase> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, so rows like "63.6" and "139.92" compare
// with the nearest doubles.
TEST_P(ValueOf, ReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(value_of(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// The rows show how value_of reads. Blanks, tabs and newlines anywhere are skipped, so "1 2" is 12
// and "- 5" is -5. Reading stops at the first other character, so "7a" is 7, "8:05" is 8 and
// "1.2.3" is 1.2. An exponent counts only with digits after it, so "2e+" is 2, and text with no
// digits gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueOf,
    ::testing::Values(ValueCase{"8:05", 8}, ValueCase{"9:30", 9}, ValueCase{"", 0},
                      ValueCase{"Ascot", 0}, ValueCase{"7a", 7}, ValueCase{"2x", 2},
                      ValueCase{"  12", 12}, ValueCase{"1 2", 12}, ValueCase{"1\t2\n3", 123},
                      ValueCase{"-5", -5}, ValueCase{"- 5", -5}, ValueCase{"+5", 5},
                      ValueCase{".5", 0.5}, ValueCase{"63.6", 63.6}, ValueCase{"1.2.3", 1.2},
                      ValueCase{"1e3", 1000}, ValueCase{"1E-2", 0.01}, ValueCase{"2e", 2},
                      ValueCase{"2e+", 2}, ValueCase{"1 ", 1}, ValueCase{"1\r", 1},
                      ValueCase{"-", 0}, ValueCase{".", 0}, ValueCase{"e5", 0},
                      ValueCase{"139.92", 139.92}, ValueCase{"0 1", 1}, ValueCase{"-0", 0}));

// An exponent out of range gives infinity with its sign, or zero, rather than a failure.
TEST(ValueOfLimits, HugeExponentIsInfiniteAndTinyIsZero) {
    EXPECT_TRUE(std::isinf(value_of("1e400")));
    EXPECT_LT(value_of("-1e400"), 0);
    EXPECT_EQ(value_of("1e-400"), 0);
}

// Halves round to even: 2.5 gives 2, 3.5 gives 4, 10.5 gives 10 and -2.5 gives -2. The range is
// checked after rounding, so 32767.4 gives 32767, while 32767.5 rounds to 32768 and is refused.
// -32768.5 rounds to -32768 and is kept. Infinity and NaN give nothing.
TEST(ToInt16, RoundsHalvesToEvenAndRefusesOverflow) {
    EXPECT_EQ(to_int16(2.5), 2);
    EXPECT_EQ(to_int16(3.5), 4);
    EXPECT_EQ(to_int16(-2.5), -2);
    EXPECT_EQ(to_int16(9.5), 10);
    EXPECT_EQ(to_int16(10.5), 10);
    EXPECT_EQ(to_int16(10.51), 11);
    EXPECT_EQ(to_int16(32767), 32767);
    EXPECT_EQ(to_int16(32767.4), 32767);
    EXPECT_FALSE(to_int16(32767.5).has_value());
    EXPECT_EQ(to_int16(-32768.5), -32768);
    EXPECT_FALSE(to_int16(-32768.6).has_value());
    EXPECT_FALSE(to_int16(value_of("1e400")).has_value());
    EXPECT_FALSE(to_int16(NAN).has_value());
}

// One row for both writers: a value, its plain text, and its signed text, where a value not below
// zero gets a leading space instead of a plus.
struct NumCase {
    double value;
    const char* plain;
    const char* with_sign;
    friend std::ostream& operator<<(std::ostream& out, const NumCase& c) { return out << c.plain; }
};

class NumText : public ::testing::TestWithParam<NumCase> {};

TEST_P(NumText, WritesPlainAndSignedForms) {
    EXPECT_EQ(num_text(GetParam().value), GetParam().plain);
    EXPECT_EQ(signed_num_text(GetParam().value), GetParam().with_sign);
}

// num_text writes at most fifteen significant digits, with no exponent and no trailing zeros. So
// 0.1 + 0.2 becomes "0.3", 1/3 stops after fifteen threes, 1e20 is written in full, and -0.0 loses
// its minus.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumText,
    ::testing::Values(NumCase{12, "12", " 12"}, NumCase{-1, "-1", "-1"}, NumCase{0, "0", " 0"},
                      NumCase{-0.0, "0", " 0"}, NumCase{127.6, "127.6", " 127.6"},
                      NumCase{63.6 * 2.2, "139.92", " 139.92"}, NumCase{0.1 + 0.2, "0.3", " 0.3"},
                      NumCase{1.0 / 3, "0.333333333333333", " 0.333333333333333"},
                      NumCase{123456789012345.0, "123456789012345", " 123456789012345"},
                      NumCase{1e20, "100000000000000000000", " 100000000000000000000"},
                      NumCase{0.0001, "0.0001", " 0.0001"}, NumCase{-0.25, "-0.25", "-0.25"},
                      NumCase{32767, "32767", " 32767"}, NumCase{-32768, "-32768", "-32768"}));

// Writing and reading agree: each value written by num_text reads back through value_of within
// double precision.
TEST(NumText, ReadsBackThroughValueOf) {
    for (double v : {0.0, 1.0, 139.92, 63.6, 150.0, 1.5e-7, 98765.4321, -12.75})
        EXPECT_DOUBLE_EQ(value_of(num_text(v)), v) << num_text(v);
}

struct DecimalCase {
    double value;
    const char* text;
    friend std::ostream& operator<<(std::ostream& out, const DecimalCase& c) {
        return out << c.value;
    }
};

class OneDecimal : public ::testing::TestWithParam<DecimalCase> {};

// The pattern drops a zero before the point, so 0.4 gives ".4" and 0 gives ".0", but a whole
// number still gets ".0". Rounding can carry, so 9.96 gives "10.0" and 99.95 gives "100.0". 140 /
// 2.2 is 63.636..., written "63.6".
TEST_P(OneDecimal, FollowsTheHashPattern) {
    EXPECT_EQ(one_decimal_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, OneDecimal,
                         ::testing::Values(DecimalCase{140 / 2.2, "63.6"}, DecimalCase{0.4, ".4"},
                                           DecimalCase{0, ".0"}, DecimalCase{63, "63.0"},
                                           DecimalCase{0.25, ".3"}, DecimalCase{0.15, ".2"},
                                           DecimalCase{9.96, "10.0"}, DecimalCase{99.95, "100.0"},
                                           DecimalCase{0.04, ".0"},
                                           DecimalCase{138.6 / 2.2, "63.0"},
                                           DecimalCase{-63.64, "-63.6"}));

// kilograms_text(140) gives the same "63.6" that one_decimal_text gives for 140 / 2.2.
TEST(Weights, FourtyPoundsShowInEveryUnit) {
    StonesPounds w = stones_and_pounds(140);
    EXPECT_EQ(w.stones, 10);
    EXPECT_EQ(w.pounds, 0);
    EXPECT_EQ(kilograms_text(140), "63.6");
    EXPECT_EQ(num_text(140), "140");
}

// stones_and_pounds first rounds to whole pounds, halves to even, then splits by 14: 145 is 10 st
// 5 lb, and 127.5 becomes 128, which is 9 st 2 lb.
TEST(Weights, StonesAndPoundsOfTheWholePounds) {
    StonesPounds w = stones_and_pounds(145);
    EXPECT_EQ(w.stones, 10);
    EXPECT_EQ(w.pounds, 5);
    // 139.92 lb (63.6 kg) is 140 whole pounds: 10 stones and 0 pounds.
    w = stones_and_pounds(139.92);
    EXPECT_EQ(w.stones, 10);
    EXPECT_EQ(w.pounds, 0);
    w = stones_and_pounds(1400); // 99 st 14 lb carried
    EXPECT_EQ(w.stones, 100);
    EXPECT_EQ(w.pounds, 0);
    w = stones_and_pounds(126.5); // halves to even: 126
    EXPECT_EQ(w.pounds, 0);
    w = stones_and_pounds(127.5); // halves to even: 128
    EXPECT_EQ(w.pounds, 2);
}

// The day is written without padding, then the three-letter month, a comma and the year.
TEST(Dates, CreationDateText) {
    EXPECT_EQ(datecreate_text({2003, 1, 5}), "5 Jan, 2003");
    EXPECT_EQ(datecreate_text({2026, 12, 16}), "16 Dec, 2026");
    EXPECT_EQ(month_abbreviation(9), "Sep");
}

struct DateCase {
    const char* text;
    std::optional<Date> date;
};

// parse_datecreate allows blanks, either case and a leading zero in the day. It needs the comma, a
// three-letter month, a day that exists in that month and year, and a four-digit year with nothing
// after it.
TEST(Dates, CreationDateReadsBack) {
    const DateCase cases[] = {
        {"5 Jan, 2003", Date{2003, 1, 5}},    {"16 Dec, 2026", Date{2026, 12, 16}},
        {" 05 jan ,2003 ", Date{2003, 1, 5}}, // blanks, a leading zero, case
        {"29 Feb, 2024", Date{2024, 2, 29}},  // a leap year
        {"29 Feb, 2025", std::nullopt},       // not one
        {"31 Apr, 2025", std::nullopt},       {"0 Jan, 2025", std::nullopt},
        {"5 January, 2003", std::nullopt},    {"5 Jan 2003", std::nullopt},
        {"5 Jan, 20033", std::nullopt},       {"5 Jan, 2003x", std::nullopt},
        {"123 Jan, 2003", std::nullopt},      {"", std::nullopt},
    };
    for (const DateCase& c : cases) {
        const std::optional<Date> date = parse_datecreate(c.text);
        // Presence is compared first, so c.date is only read when both sides hold a date.
        ASSERT_EQ(date.has_value(), c.date.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(date->year, c.date->year) << c.text;
            EXPECT_EQ(date->month, c.date->month) << c.text;
            EXPECT_EQ(date->day, c.date->day) << c.text;
        }
    }
    EXPECT_EQ(datecreate_text(*parse_datecreate("7 Sep, 2031")), "7 Sep, 2031");
}

// A slot and next_free are set first, so the checks show reset_model clearing them and not just a
// new Model's starting values. Slots run from 1 to MAX_ENTRIES.
TEST(ModelValues, EmptyDatabaseAndFreshRace) {
    Model model;
    model.list[3].entry.caption = "x";
    model.state.next_free = 9;
    reset_model(model);
    EXPECT_EQ(model.state.next_free, 1);
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        EXPECT_EQ(model.list[p].entry.kind, EntryKind::Empty);
        EXPECT_TRUE(model.list[p].entry.caption.empty());
    }

    // place[2] is set first for the same reason. make_fresh_race clears it and numbers runners 1
    // to MAX_RUNNERS, each with NO_NAME and weight 0.
    Position race;
    race.actuals.place[2] = 5;
    make_fresh_race(race);
    for (int16_t s = 1; s <= MAX_RUNNERS; ++s) {
        EXPECT_EQ(race.runners[s].horseno, s);
        EXPECT_EQ(race.runners[s].name, NO_NAME);
        EXPECT_EQ(race.runners[s].weight, 0);
    }
    EXPECT_EQ(race.actuals.place[2], 0);
}
