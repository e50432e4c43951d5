/*
 * Checks the card value readers one at a time: weights as the three wizard boxes, prices as a
 * numerator and denominator, dates, form figures, race times and meeting names. Weight and price
 * cases run as parameterised tables whose expected value is an optional, where nothing means the
 * text must be refused. The other readers are checked with direct expectations. Each reader is
 * called on a literal and needs no model, so no case depends on another.
 */
#include "import/card_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace gallopex;

namespace {

// One weight case: the text, the column it comes from, and either the expected units with the
// stones, pounds and kilograms box texts, or nothing when the text must be refused, in which case
// texts is left empty and never compared.
struct WeightCase {
    const char* text;
    WeightColumn column;
    std::optional<WeightUnits> units; // nothing: not a weight
    WeightTexts texts;
};

// Lets gtest name a failing case by its quoted text instead of printing the struct's bytes.
void PrintTo(const WeightCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class CardWeightForms : public ::testing::TestWithParam<WeightCase> {};

TEST_P(CardWeightForms, ReadsTheBoxesTheWizardWouldHold) {
    const WeightCase& c = GetParam();
    const std::optional<CardWeight> weight = card_weight(c.text, c.column);
    // Presence is checked first so a refused text is never dereferenced; only accepted weights go
    // on to compare units and box texts.
    ASSERT_EQ(weight.has_value(), c.units.has_value());
    if (!weight)
        return;
    EXPECT_EQ(weight->units, *c.units);
    EXPECT_EQ(weight->texts, c.texts);
}

// Short names keep each case of the table on one line.
constexpr WeightColumn WRITTEN = WeightColumn::Written;
constexpr WeightUnits ST = WeightUnits::StonesPounds;
constexpr WeightUnits LB = WeightUnits::PoundsOnly;
constexpr WeightUnits KG = WeightUnits::Kilograms;

// The column changes how a bare number reads: a Kilograms column takes 60.5 as kilograms and a
// Pounds column takes 133 as pounds, but a Pounds column refuses the written form 9-7. Pounds
// above 13 in stones form (9-14) are kept as written, and a decimal comma stays a comma in the box
// text.
INSTANTIATE_TEST_SUITE_P(
    Forms, CardWeightForms,
    ::testing::Values(WeightCase{"9-7", WRITTEN, ST, {"9", "7", ""}},
                      WeightCase{"9st 7lb", WRITTEN, ST, {"9", "7", ""}},
                      WeightCase{"9st7", WRITTEN, ST, {"9", "7", ""}},
                      WeightCase{"9 ST 7 LBS", WRITTEN, ST, {"9", "7", ""}},
                      WeightCase{"10st", WRITTEN, ST, {"10", "", ""}},
                      WeightCase{"9-14", WRITTEN, ST, {"9", "14", ""}},
                      WeightCase{"133", WRITTEN, LB, {"", "133", ""}},
                      WeightCase{"133lb", WRITTEN, LB, {"", "133", ""}},
                      WeightCase{"60.5kg", WRITTEN, KG, {"", "", "60.5"}},
                      WeightCase{"60,5 kg", WRITTEN, KG, {"", "", "60,5"}},
                      WeightCase{"60.5", WeightColumn::Kilograms, KG, {"", "", "60.5"}},
                      WeightCase{"60.5kg", WeightColumn::Kilograms, KG, {"", "", "60.5"}},
                      WeightCase{"133", WeightColumn::Pounds, LB, {"", "133", ""}},
                      WeightCase{"9-7", WeightColumn::Pounds, std::nullopt, {}},
                      WeightCase{"", WRITTEN, std::nullopt, {}},
                      WeightCase{"heavy", WRITTEN, std::nullopt, {}},
                      WeightCase{"9-7x", WRITTEN, std::nullopt, {}},
                      WeightCase{"-7", WRITTEN, std::nullopt, {}},
                      WeightCase{"1.2.3kg", WRITTEN, std::nullopt, {}},
                      // No weight has seven figures; a longer one could read as infinite.
                      WeightCase{"1234567lb", WRITTEN, std::nullopt, {}},
                      WeightCase{"9-1234567", WRITTEN, std::nullopt, {}}));

// The expected fraction exactly as the reader builds it, unreduced: decimal 3.50 becomes 250/100
// (the odds less the stake, over 100) and 3,5 becomes 25/10, so the count of decimal places sets
// the denominator.
struct PriceCase {
    const char* text;
    std::optional<std::pair<int64_t, int64_t>> price;
};

void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class CardPrices : public ::testing::TestWithParam<PriceCase> {};

TEST_P(CardPrices, ReadsOddsAsAFraction) {
    const std::optional<Price> price = card_price(GetParam().text);
    ASSERT_EQ(price.has_value(), GetParam().price.has_value());
    if (!price)
        return;
    // The pair is compared as it stands, so an equal but differently reduced fraction would fail.
    EXPECT_EQ(std::make_pair(price->numerator, price->denominator), *GetParam().price);
}

// Favourite marks (F, JF, CF) after the price are dropped, evens in any case is 1/1 and a bare
// whole number is n/1. A zero numerator or denominator, decimal 1.00 (nothing won), a second slash
// and a ten-figure numerator are all refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, CardPrices,
    ::testing::Values(
        PriceCase{"5/2", {{5, 2}}}, PriceCase{"5-2", {{5, 2}}}, PriceCase{"11/10", {{11, 10}}},
        PriceCase{"evens", {{1, 1}}}, PriceCase{"Evs", {{1, 1}}}, PriceCase{"EVENS", {{1, 1}}},
        PriceCase{"4", {{4, 1}}}, PriceCase{"3.50", {{250, 100}}}, PriceCase{"3,5", {{25, 10}}},
        PriceCase{"5/2F", {{5, 2}}}, PriceCase{"9/4JF", {{9, 4}}}, PriceCase{"evsCF", {{1, 1}}},
        PriceCase{"", std::nullopt}, PriceCase{"SP", std::nullopt}, PriceCase{"0/1", std::nullopt},
        PriceCase{"5/0", std::nullopt}, PriceCase{"1.00", std::nullopt},
        PriceCase{"5/2/1", std::nullopt}, PriceCase{"1234567890/1", std::nullopt}));

TEST(CardPrices, ShorterMeansFewerPoundsWonPerPoundStaked) {
    const Price evens{1, 1}, five_two{5, 2}, decimal_350{250, 100}, eleven_ten{11, 10};
    // The order is strict and by ratio: 1/1 is shorter than both 5/2 and 11/10, and never the
    // other way round.
    EXPECT_TRUE(shorter_price(evens, five_two));
    EXPECT_FALSE(shorter_price(five_two, evens));
    EXPECT_TRUE(shorter_price(evens, eleven_ten));
    // The same price written two ways is no shorter either way: a joint price.
    EXPECT_FALSE(shorter_price(five_two, decimal_350));
    EXPECT_FALSE(shorter_price(decimal_350, five_two));
}

TEST(CardDates, TheFormsBritishCardsPrint) {
    const Date expected{2026, 12, 16};
    // Each form must print back as the same text, so the loop proves every form parses to the same
    // day, month and year, not just to some date.
    for (const char* text : {"2026-12-16", "16/12/2026", "16 Dec 2026", "16 Dec, 2026",
                             "16 december 2026", "16 DEC 2026"}) {
        const std::optional<Date> date = card_date(text);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(datecreate_text(*date), "16 Dec, 2026") << text;
        EXPECT_EQ(date->day, expected.day);
    }
    // Slashed dates are day first, so 5/1/2027 is 5 January; the leap day below is accepted in
    // 2028 and refused in 2027.
    EXPECT_EQ(datecreate_text(*card_date("5/1/2027")), "5 Jan, 2027"); // day first
    EXPECT_EQ(datecreate_text(*card_date("29/02/2028")), "29 Feb, 2028");
    // Refused: month 13, 31 April, 29 February outside a leap year, a misspelt month, a two-figure
    // year, year first with slashes and a missing year.
    for (const char* text : {"", "tomorrow", "2026-13-01", "31/04/2026", "29/02/2027",
                             "16 Dex 2026", "12/16/26", "2026/12/16", "16 Dec"})
        EXPECT_FALSE(card_date(text)) << text;
}

TEST(CardForm, KeepsTheLastSixDigitsAndLetters) {
    // The - and / separators and blanks are dropped before counting and only the last six
    // remaining characters are kept, so 12345678 keeps 345678 and a text of separators alone gives
    // an empty string.
    EXPECT_EQ(card_form_figures("1-2P34"), "12P34");
    EXPECT_EQ(card_form_figures("3211/4"), "32114");
    EXPECT_EQ(card_form_figures("0-F1"), "0F1");
    EXPECT_EQ(card_form_figures("12345678"), "345678");
    EXPECT_EQ(card_form_figures("1"), "1");
    EXPECT_EQ(card_form_figures(" - / "), "");
}

TEST(CardRaceTime, APointBecomesAColonAndHoursStayAsWritten) {
    // Only the separator changes: no hour is moved to the afternoon, so 5.30 stays 5:30 beside
    // 17.30.
    EXPECT_EQ(card_race_time("5.30"), "5:30");
    EXPECT_EQ(card_race_time("17.30"), "17:30");
    EXPECT_EQ(card_race_time("2:30"), "2:30");
}

TEST(CardMeetingName, MissingLongAndControlCharactersAreRefused) {
    // On refusal the reader returns nothing and writes the reason into problem, which is why
    // problem is read after each refused call; 51 characters is one past the limit the message
    // names.
    std::string problem;
    EXPECT_EQ(card_meeting_name("  Ascot  ", problem), "Ascot");
    EXPECT_EQ(card_meeting_name("Kempton\nPark", problem), "Kempton Park");
    EXPECT_FALSE(card_meeting_name("", problem));
    EXPECT_EQ(problem, "The meeting name is missing.");
    EXPECT_FALSE(card_meeting_name(std::string(51, 'A'), problem));
    EXPECT_NE(problem.find("longer than 50 characters"), std::string::npos);
    EXPECT_FALSE(card_meeting_name("Bell\x07", problem));
    EXPECT_EQ(problem, "The meeting name holds a control character.");
}

} // namespace
