/*
 * Tests decimal_odds, which turns price text into decimal odds including the stake, under
 * fractional or decimal notation. It also tests price_problem, the message for text that is no
 * price, and outcome_code, which reads a runner's result code. Fractional notation takes a/b, a-b,
 * the evens words and a trailing F, JF or CF. There a bare whole number means n/1 and a number
 * with a point is already decimal. Decimal notation takes only plain decimal numbers above 1, with
 * a point or a comma.
 */
#include "import/price_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace gallopex;

namespace {

// One parameter row. std::nullopt as odds means the text must be refused. operator<< lets gtest
// name a failing case by its text and notation.
struct PriceCase {
    const char* text;
    PriceNotation notation;
    std::optional<double> odds;
    friend std::ostream& operator<<(std::ostream& out, const PriceCase& c) {
        return out << '"' << c.text << '"'
                   << (c.notation == PriceNotation::Decimal ? " decimal" : " fractional");
    }
};

constexpr PriceNotation FRACTIONAL = PriceNotation::Fractional;
constexpr PriceNotation DECIMAL = PriceNotation::Decimal;

} // namespace

class DecimalOdds : public ::testing::TestWithParam<PriceCase> {};

TEST_P(DecimalOdds, IncludeTheStake) {
    const PriceCase& c = GetParam();
    const std::optional<double> odds = decimal_odds(c.text, c.notation);
    ASSERT_EQ(odds.has_value(), c.odds.has_value());
    if (odds) {
        EXPECT_DOUBLE_EQ(*odds, *c.odds);
    } else {
        // Every refused text must produce a non-empty message explaining it.
        EXPECT_NE(price_problem(c.text, c.notation), "");
    }
}

// "1.0" and "1" are refused because odds must exceed 1. "1e3", "inf" and "nan" are refused though
// strtod would read them. Over-long numbers in either notation are refused too.
INSTANTIATE_TEST_SUITE_P(
    Prices, DecimalOdds,
    ::testing::Values(
        // 11/4 wins 11 for every 4 staked: 2.75 + the stake.
        PriceCase{"11/4", FRACTIONAL, 3.75}, PriceCase{"11/4F", FRACTIONAL, 3.75},
        PriceCase{"2/1JF", FRACTIONAL, 3.0}, PriceCase{"5/2CF", FRACTIONAL, 3.5},
        PriceCase{"Evs", FRACTIONAL, 2.0}, PriceCase{"EvensF", FRACTIONAL, 2.0},
        PriceCase{"evens", FRACTIONAL, 2.0}, PriceCase{"EVSJF", FRACTIONAL, 2.0},
        PriceCase{"5-2", FRACTIONAL, 3.5}, PriceCase{" 6/4 ", FRACTIONAL, 2.5},
        PriceCase{"1/5", FRACTIONAL, 1.2}, PriceCase{"10/11", FRACTIONAL, 1.0 + 10.0 / 11.0},
        PriceCase{"100/30", FRACTIONAL, 1.0 + 100.0 / 30.0},
        PriceCase{"1000/1", FRACTIONAL, 1001.0},
        // A whole number alone is n/1, as cards print it; with a point it is decimal.
        PriceCase{"4", FRACTIONAL, 5.0}, PriceCase{"4.0", FRACTIONAL, 4.0},
        PriceCase{"3.75", FRACTIONAL, 3.75},
        // Not prices.
        PriceCase{"", FRACTIONAL, std::nullopt}, PriceCase{"F", FRACTIONAL, std::nullopt},
        PriceCase{"0/1", FRACTIONAL, std::nullopt}, PriceCase{"1/0", FRACTIONAL, std::nullopt},
        PriceCase{"1.0", FRACTIONAL, std::nullopt}, PriceCase{"abc", FRACTIONAL, std::nullopt},
        PriceCase{"11/4X", FRACTIONAL, std::nullopt}, PriceCase{"-2/1", FRACTIONAL, std::nullopt},
        PriceCase{"1234567890/1", FRACTIONAL, std::nullopt},
        PriceCase{"NR", FRACTIONAL, std::nullopt},
        // The exchange's decimal odds: a whole number is decimal there.
        PriceCase{"3.75", DECIMAL, 3.75}, PriceCase{"4", DECIMAL, 4.0},
        PriceCase{"1.01", DECIMAL, 1.01}, PriceCase{"1000", DECIMAL, 1000.0},
        PriceCase{"3,5", DECIMAL, 3.5}, PriceCase{" 12.5 ", DECIMAL, 12.5},
        PriceCase{"5.08349", DECIMAL, 5.08349}, PriceCase{"1", DECIMAL, std::nullopt},
        PriceCase{"1.0", DECIMAL, std::nullopt}, PriceCase{"0.5", DECIMAL, std::nullopt},
        PriceCase{"11/4", DECIMAL, std::nullopt}, PriceCase{"Evs", DECIMAL, std::nullopt},
        PriceCase{"3.75F", DECIMAL, std::nullopt}, PriceCase{"", DECIMAL, std::nullopt},
        PriceCase{".5", DECIMAL, std::nullopt}, PriceCase{"5.", DECIMAL, std::nullopt},
        PriceCase{"1e3", DECIMAL, std::nullopt}, PriceCase{"inf", DECIMAL, std::nullopt},
        PriceCase{"nan", DECIMAL, std::nullopt}, PriceCase{"1.2.3", DECIMAL, std::nullopt},
        PriceCase{"1234567.890", DECIMAL, std::nullopt}));

TEST(PriceProblem, QuotesTheTextAndSaysHowToWriteIt) {
    // The text is trimmed before it is quoted, and the advice differs by notation.
    EXPECT_EQ(price_problem(" 11/4X ", FRACTIONAL),
              "The price \"11/4X\" is not a price: write it as 11/4, 5-2, Evs or 3.75.");
    EXPECT_EQ(price_problem("11/4", DECIMAL),
              "The price \"11/4\" is not decimal odds: write it with the stake, as 3.75 or 1.5, "
              "above 1.");
}

TEST(OutcomeCodes, ReadInAnyCaseAndNothingElse) {
    // Codes are read in any case with outer spaces trimmed.
    const std::pair<const char*, OutcomeCode> codes[] = {
        {"NR", OutcomeCode::NonRunner},     {"nr", OutcomeCode::NonRunner},
        {" Pu ", OutcomeCode::PulledUp},    {"f", OutcomeCode::Fell},
        {"UR", OutcomeCode::UnseatedRider}, {"bd", OutcomeCode::BroughtDown},
        {"RO", OutcomeCode::RanOut},        {"SU", OutcomeCode::SlippedUp},
        {"CO", OutcomeCode::CarriedOut},    {"DSQ", OutcomeCode::Disqualified},
        {"Void", OutcomeCode::Void},        {"VOID", OutcomeCode::Void},
    };
    for (const auto& [text, code] : codes)
        EXPECT_EQ(outcome_code(text), code) << text;
    // Only whole codes match: "DQ", "F1", "NRX" and "VOIDS" give nothing, as do finishing
    // positions.
    for (const char* text : {"", "1", "4", "DQ", "NRX", "VOIDS", "F1", "won"})
        EXPECT_EQ(outcome_code(text), std::nullopt) << text;
}
