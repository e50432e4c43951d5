/*
 * Tests the checks the entry wizard runs on each typed box, and the conversions between weights in
 * pounds and the texts of the stones, pounds and kilograms boxes. Each check gives an EntryCheck,
 * which is either accepted with a number, or refused with a message, the box to focus and whether
 * that box's text is selected. Weight checks also give the box texts to show, so a
 * stones-and-pounds weight can carry a full stone. Most tests are tables of cases, each computed
 * when the table is built and then compared one by one.
 */
#include "model/entry_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

using Box = EntryBox;

// Messages shared by the top-weight and weight-carried rows, compared as exact text, so any
// rewording in the checks fails these tests.
const char* const ONLY_14 = "There are only 14 pounds in a stone!";
const char* const TOP_ABOVE_0 = "Please make sure that the Top Weight value is more than 0.";
const char* const CARRIED_ABOVE_0 =
    "Please make sure that the Weight Carried value is more than 0.";
const char* const ABOVE_TOP =
    "Please make sure that the Weight Carried value is no more than the Top Weight.";

// One check of one entry, and what the wizard must make of it. No message: accepted.
struct Case {
    // Label shown by SCOPED_TRACE, so a failing row can be told apart from the rest of its table.
    const char* what;
    // The check is already run when the table is built; expect only compares the result.
    EntryCheck check;
    // Null means the row expects acceptance; focus and select are compared only for refusals, and
    // value only for acceptances.
    const char* message;
    // Defaults let accepted rows write {} for focus and select and give only the expected value.
    Box focus = Box::RaceTime;
    bool select = false;
    double value = 0;
};

// Accepted rows compare the value, and refused rows compare the message, the focused box and the
// select flag.
void expect(const Case& c) {
    SCOPED_TRACE(c.what);
    if (c.message == nullptr) {
        // Google Test builds the streamed text only when the expectation fails, so the refusal
        // message is read only when the check was refused.
        EXPECT_TRUE(c.check.accepted()) << *c.check.message;
        EXPECT_DOUBLE_EQ(c.check.value, c.value);
        return;
    }
    // ASSERT stops the row here if it was wrongly accepted, so the message is never read from an
    // accepted check.
    ASSERT_FALSE(c.check.accepted());
    EXPECT_EQ(*c.check.message, c.message);
    EXPECT_EQ(c.check.focus, c.focus);
    EXPECT_EQ(c.check.select, c.select);
}

} // namespace

// Race times accept only digits and colons, with a digit at each end, and the value is the number
// before the first colon: "2:30" gives 2 and "1:2:3" gives 1. Runners are read from their leading
// digits, so "2x" is 2 and "ab" fails the lower bound. Between 2 and 20 runners are accepted.
// Empty boxes are refused without selecting, because there is nothing to select, while every other
// refusal selects the text.
TEST(EntryChecks, RaceTimeAndRunners) {
    const char* const characters =
        "The Race Time must only contain the following characters:\n\n1234567890:";
    const char* const ends = "The first and last characters of the Race Time\nmust be a number.";
    const char* const twenty =
        "This version of the software does not support more than\n20 runners per race.";
    const std::vector<Case> cases = {
        {"empty time", check_race_time(""), "You must enter a Race Time.", Box::RaceTime, false},
        {"2:30", check_race_time("2:30"), nullptr, {}, {}, 2},
        {"230, 2:3 and 1:2:3 pass", check_race_time("1:2:3"), nullptr, {}, {}, 1},
        {"a dash", check_race_time("2-30"), characters, Box::RaceTime, true},
        {"a blank", check_race_time("2 30"), characters, Box::RaceTime, true},
        {"a byte above 127", check_race_time("2\xE9"), characters, Box::RaceTime, true},
        {"leading colon", check_race_time(":30"), ends, Box::RaceTime, true},
        {"trailing colon", check_race_time("2:"), ends, Box::RaceTime, true},
        {"empty runners", check_runners(""), "You must enter the Number of Runners.", Box::Runners,
         false},
        {"1 runner", check_runners("1"), "The Number of Runners must be more than 1.", Box::Runners,
         true},
        {"letters", check_runners("ab"), "The Number of Runners must be more than 1.", Box::Runners,
         true},
        {"2 runners", check_runners("2"), nullptr, {}, {}, 2},
        {"20 runners", check_runners("20"), nullptr, {}, {}, 20},
        {"2x reads as 2", check_runners("2x"), nullptr, {}, {}, 2},
        {"21 runners", check_runners("21"), twenty, Box::Runners, true},
    };
    for (const Case& c : cases)
        expect(c);
}

// Every point becomes a colon, a trailing one included, and text already using colons comes back
// as typed.
TEST(EntryChecks, TheRaceTimeTakesAPointForAColon) {
    EXPECT_EQ(race_time_typed("2.30"), "2:30");
    EXPECT_EQ(race_time_typed("12.45."), "12:45:");
    EXPECT_EQ(race_time_typed("2:30"), "2:30");
}

// The horse number and the betting position must lie between 1 and the runners declared, which
// count as at most 20, so 21 is refused against 25. The first form box only has to be non-empty
// and gives 0; the age must be at least 2. Leading digits are read, so "7a" is 7.
TEST(EntryChecks, TheRunner) {
    const char* const number_above =
        "The Horse Number must be no more than the Number of Runners Declared.";
    const char* const betting_above =
        "The Position in Betting must be no more than the Number of Runners Declared.";
    const std::vector<Case> cases = {
        {"no number", check_horse_number("", 10), "You must enter the Horse Number.",
         Box::HorseNumber, false},
        {"number 0", check_horse_number("0", 10), "The Horse Number must be more than 0.",
         Box::HorseNumber, true},
        {"number 11 of 10", check_horse_number("11", 10), number_above, Box::HorseNumber, true},
        {"7a reads as 7", check_horse_number("7a", 10), nullptr, {}, {}, 7},
        {"number 10 of 10", check_horse_number("10", 10), nullptr, {}, {}, 10},
        // A runners box that says more than a race has slots for still gives 20.
        {"number 21 of 25", check_horse_number("21", 25), number_above, Box::HorseNumber, true},
        {"no form", check_first_form(""), "You must enter at least 1 Form Result.", Box::FirstForm,
         false},
        {"form F", check_first_form("F"), nullptr, {}, {}, 0},
        {"no age", check_age(""), "You must enter the Age of the Horse.", Box::Age, false},
        {"age 1", check_age("1"), "The minimum Horse Age is 2 years old.", Box::Age, true},
        {"age 2", check_age("2"), nullptr, {}, {}, 2},
        {"no betting", check_betting_position("", 8),
         "You must enter the Position in Betting of this horse.", Box::Betting, false},
        {"betting 0", check_betting_position("0", 8),
         "The Position in Betting must be more than 0.", Box::Betting, true},
        {"betting 9 of 8", check_betting_position("9", 8), betting_above, Box::Betting, true},
        {"betting 8 of 8", check_betting_position("8", 8), nullptr, {}, {}, 8},
        {"betting 21 of 25", check_betting_position("21", 25), betting_above, Box::Betting, true},
    };
    for (const Case& c : cases)
        expect(c);
}

// An empty name becomes the "<No Name>" text; any other name is kept as typed.
TEST(EntryChecks, AnEmptyNameIsNoName) {
    EXPECT_EQ(horse_name_entered(""), "<No Name>");
    EXPECT_EQ(horse_name_entered("Arkle"), "Arkle");
}

namespace {

// A weight typed into the boxes of `units`, with the race's top weight for a weight
// carried, and what the check makes of it: the message and its box, or the pounds and the
// boxes' texts after a carry.
struct WeightCase {
    // Trace label for the row.
    const char* what;
    // Whether the row checks the race's top weight or a runner's weight carried.
    WeightKind kind;
    WeightUnits units;
    // Texts of the stones, pounds and kilograms boxes, in that order.
    WeightTexts typed;
    // Race top weight in pounds that a weight carried is compared against.
    double top_weight;
    // Null means the row expects acceptance.
    const char* message;
    Box focus;
    bool select;
    // Accepted weight, always in pounds, kilogram rows included.
    double pounds;
    // Box texts after the check. Refused rows leave this empty, because the test compares a
    // refusal with the typed texts.
    WeightTexts shown;
};

// Short names keep most table rows on one line.
constexpr WeightKind TOP = WeightKind::TopWeight;
constexpr WeightKind CARRIED = WeightKind::WeightCarried;
constexpr WeightUnits ST = WeightUnits::StonesPounds;
constexpr WeightUnits LB = WeightUnits::PoundsOnly;
constexpr WeightUnits KG = WeightUnits::Kilograms;

// The table is a function-local static, so it is built once, on the first call.
const std::vector<WeightCase>& weight_cases() {
    // Kilograms are converted at 2.2 pounds each, and a comma in the kilograms box counts as a
    // decimal point. In stones and pounds, 14 pounds carry into a stone: 9 st 14 lb is shown as 10
    // st 0 lb, 140 lb. More than 14 pounds is refused only when stones are typed as well, so 140
    // lb alone is accepted. An empty weight focuses the first box of its units, without selection.
    // In pounds only, the stones box is ignored and shown empty. A weight carried is refused above
    // the top weight as the top weight is shown, so 10 st 0 lb passes against 139.92 lb.
    static const std::vector<WeightCase> cases = {
        // --- The top weight -------------------------------------------------------------
        {"top: both boxes empty",
         TOP,
         ST,
         {"", "", ""},
         0,
         "You must enter a Top Weight.",
         Box::Stones,
         false,
         0,
         {}},
        {"top: pounds only, empty",
         TOP,
         LB,
         {"", "", ""},
         0,
         "You must enter a Top Weight.",
         Box::Pounds,
         false,
         0,
         {}},
        {"top: 9 st 15 lb", TOP, ST, {"9", "15", ""}, 0, ONLY_14, Box::Pounds, true, 0, {}},
        {"top: 0 st 5 lb", TOP, ST, {"0", "5", ""}, 0, TOP_ABOVE_0, Box::Stones, true, 0, {}},
        {"top: no stones, 0 lb", TOP, ST, {"", "0", ""}, 0, TOP_ABOVE_0, Box::Pounds, true, 0, {}},
        {"top: 1 st -20 lb", TOP, ST, {"1", "-20", ""}, 0, TOP_ABOVE_0, Box::Pounds, true, 0, {}},
        {"top: 10 st 0 lb", TOP, ST, {"10", "0", ""}, 0, nullptr, {}, {}, 140, {"10", "0", ""}},
        {"top: 9 st 14 lb carries",
         TOP,
         ST,
         {"9", "14", ""},
         0,
         nullptr,
         {},
         {},
         140,
         {"10", "0", ""}},
        {"top: 99 st 14 lb carries to 100 st",
         TOP,
         ST,
         {"99", "14", ""},
         0,
         nullptr,
         {},
         {},
         1400,
         {"100", "0", ""}},
        {"top: no stones, 140 lb",
         TOP,
         ST,
         {"", "140", ""},
         0,
         nullptr,
         {},
         {},
         140,
         {"", "140", ""}},
        {"top: pounds only ignores stones",
         TOP,
         LB,
         {"9", "20", ""},
         0,
         nullptr,
         {},
         {},
         20,
         {"", "20", ""}},
        {"top: no kilograms",
         TOP,
         KG,
         {"", "", ""},
         0,
         "You must enter a Top Weight.",
         Box::Kilograms,
         false,
         0,
         {}},
        {"top: 0.5 kg", TOP, KG, {"", "", "0.5"}, 0, TOP_ABOVE_0, Box::Kilograms, true, 0, {}},
        {"top: 63.6 kg",
         TOP,
         KG,
         {"", "", "63.6"},
         0,
         nullptr,
         {},
         {},
         63.6 * 2.2,
         {"", "", "63.6"}},
        {"top: 60,5 kg reads the comma as a point",
         TOP,
         KG,
         {"", "", "60,5"},
         0,
         nullptr,
         {},
         {},
         60.5 * 2.2,
         {"", "", "60,5"}},
        // --- The weight carried ---------------------------------------------------------
        {"carried: both empty",
         CARRIED,
         ST,
         {"", "", ""},
         154,
         "You must enter the Weight Carried.",
         Box::Stones,
         false,
         0,
         {}},
        {"carried: pounds only, empty",
         CARRIED,
         LB,
         {"", "", ""},
         154,
         "You must enter the Weight Carried.",
         Box::Pounds,
         false,
         0,
         {}},
        {"carried: 10 st 15 lb",
         CARRIED,
         ST,
         {"10", "15", ""},
         154,
         ONLY_14,
         Box::Pounds,
         true,
         0,
         {}},
        {"carried: 0 st 3 lb",
         CARRIED,
         ST,
         {"0", "3", ""},
         154,
         CARRIED_ABOVE_0,
         Box::Stones,
         true,
         0,
         {}},
        {"carried: no stones, 0 lb",
         CARRIED,
         ST,
         {"", "0", ""},
         154,
         CARRIED_ABOVE_0,
         Box::Pounds,
         true,
         0,
         {}},
        {"carried: 10 st 14 lb under 11 st carries",
         CARRIED,
         ST,
         {"10", "14", ""},
         154,
         nullptr,
         {},
         {},
         154,
         {"11", "0", ""}},
        {"carried: 11 st 1 lb over 11 st",
         CARRIED,
         ST,
         {"11", "1", ""},
         154,
         ABOVE_TOP,
         Box::Stones,
         true,
         0,
         {}},
        {"carried: 155 lb alone over 11 st",
         CARRIED,
         ST,
         {"", "155", ""},
         154,
         ABOVE_TOP,
         Box::Pounds,
         true,
         0,
         {}},
        {"carried: 15 lb alone",
         CARRIED,
         ST,
         {"", "15", ""},
         154,
         nullptr,
         {},
         {},
         15,
         {"", "15", ""}},
        // A top weight of 63.6 kg (139.92 lb) shows as 10 st 0 lb: that much is allowed.
        {"carried: 10 st 0 lb under 139.92 lb",
         CARRIED,
         ST,
         {"10", "0", ""},
         139.92,
         nullptr,
         {},
         {},
         140,
         {"10", "0", ""}},
        {"carried: 10 st 1 lb over 139.92 lb",
         CARRIED,
         ST,
         {"10", "1", ""},
         139.92,
         ABOVE_TOP,
         Box::Stones,
         true,
         0,
         {}},
        // A top weight of half pounds, typed in the race editor, is allowed as given.
        {"carried: 132.5 lb alone under 132.5 lb",
         CARRIED,
         LB,
         {"", "132.5", ""},
         132.5,
         nullptr,
         {},
         {},
         132.5,
         {"", "132.5", ""}},
        {"carried: 133 lb alone over 132.5 lb",
         CARRIED,
         LB,
         {"", "133", ""},
         132.5,
         ABOVE_TOP,
         Box::Pounds,
         true,
         0,
         {}},
        {"carried: 100 st under 100 st",
         CARRIED,
         ST,
         {"100", "0", ""},
         1400,
         nullptr,
         {},
         {},
         1400,
         {"100", "0", ""}},
        {"carried: no kilograms",
         CARRIED,
         KG,
         {"", "", ""},
         140,
         "You must enter a Weight Carried.",
         Box::Kilograms,
         false,
         0,
         {}},
        {"carried: 0 kg",
         CARRIED,
         KG,
         {"", "", "0"},
         140,
         CARRIED_ABOVE_0,
         Box::Kilograms,
         true,
         0,
         {}},
        // 140 lb is 63.6 kg to one decimal, though 63.6 kg is 139.92 lb.
        {"carried: 63.6 kg under 140 lb",
         CARRIED,
         KG,
         {"", "", "63.6"},
         140,
         nullptr,
         {},
         {},
         63.6 * 2.2,
         {"", "", "63.6"}},
        {"carried: 63.7 kg over 140 lb",
         CARRIED,
         KG,
         {"", "", "63.7"},
         140,
         ABOVE_TOP,
         Box::Kilograms,
         true,
         0,
         {}},
        {"carried: 63,7 kg over 140 lb",
         CARRIED,
         KG,
         {"", "", "63,7"},
         140,
         ABOVE_TOP,
         Box::Kilograms,
         true,
         0,
         {}},
    };
    return cases;
}

} // namespace

// Each row runs check_weight with the race's top weight. Accepted rows compare the pounds and the
// texts to show; refused rows compare the message, the box and the select flag.
TEST(EntryChecks, Weights) {
    for (const WeightCase& c : weight_cases()) {
        SCOPED_TRACE(c.what);
        const WeightEntry entry = check_weight(c.kind, c.units, c.typed, c.top_weight);
        if (c.message == nullptr) {
            ASSERT_TRUE(entry.check.accepted()) << *entry.check.message;
            EXPECT_DOUBLE_EQ(entry.check.value, c.pounds);
            EXPECT_EQ(entry.shown, c.shown);
            continue;
        }
        ASSERT_FALSE(entry.check.accepted());
        EXPECT_EQ(*entry.check.message, c.message);
        EXPECT_EQ(entry.check.focus, c.focus);
        EXPECT_EQ(entry.check.select, c.select);
        EXPECT_EQ(entry.shown, c.typed); // a refused entry is left as typed
    }
}

// A default Settings gives stones and pounds. The metric flag takes precedence over the
// pounds-only flag.
TEST(EntryChecks, TheWeightUnitsOfTheSettings) {
    Settings settings;
    EXPECT_EQ(weight_units(settings), WeightUnits::StonesPounds);
    settings.poundsonly = 1;
    EXPECT_EQ(weight_units(settings), WeightUnits::PoundsOnly);
    settings.metricset = 1; // metric wins; the pounds-only tick is kept for later
    EXPECT_EQ(weight_units(settings), WeightUnits::Kilograms);
}

// These are the texts the top-weight tick puts into the weight-carried boxes. In stones, 150 lb
// splits as 10 st 10 lb and 139.92 shows as 10 st 0 lb. Pounds only keeps the decimals, and 140 lb
// in kilograms is 140 / 2.2 = 63.63, shown as 63.6.
TEST(EntryChecks, TheTopWeightTickFillsTheRacesTopWeight) {
    EXPECT_EQ(top_weight_tick_texts(ST, 150), (WeightTexts{"10", "10", ""}));
    EXPECT_EQ(top_weight_tick_texts(ST, 126), (WeightTexts{"9", "0", ""}));
    EXPECT_EQ(top_weight_tick_texts(ST, 133), (WeightTexts{"9.", "7", ""}));
    EXPECT_EQ(top_weight_tick_texts(ST, 139.92), (WeightTexts{"10", "0", ""}));
    EXPECT_EQ(top_weight_tick_texts(ST, 1400), (WeightTexts{"100", "0", ""}));
    EXPECT_EQ(top_weight_tick_texts(LB, 139.92), (WeightTexts{"", "139.92", ""}));
    EXPECT_EQ(top_weight_tick_texts(KG, 140), (WeightTexts{"", "", "63.6"}));
    // Each passes the check of a weight carried against that top weight.
    for (const double top : {150.0, 133.0, 139.92, 1400.0, 132.5, 133.5}) {
        for (const WeightUnits units : {ST, LB, KG})
            EXPECT_TRUE(check_weight(CARRIED, units, top_weight_tick_texts(units, top), top)
                            .check.accepted())
                << top;
    }
}

TEST(EntryChecks, WeightsReadAndShownInEveryUnit) {
    // What an importer reads as 9-7, 133 lb or 60.5 kg.
    EXPECT_EQ(weight_in_pounds(ST, {"9", "7", ""}), 133);
    // An empty stones box counts as no stones.
    EXPECT_EQ(weight_in_pounds(ST, {"", "133", ""}), 133);
    // In pounds only, the stones box is not read, so "9" adds nothing.
    EXPECT_EQ(weight_in_pounds(LB, {"9", "133", ""}), 133);
    // 60.5 × 2.2 = 133.1.
    EXPECT_DOUBLE_EQ(weight_in_pounds(KG, {"", "", "60.5"}), 133.1);
    EXPECT_DOUBLE_EQ(weight_in_pounds(KG, {"", "", "60,5"}), 133.1);

    // Texts are split into whole stones and the remaining pounds: 145 is 10 st 5 lb.
    EXPECT_EQ(weight_texts(ST, 140), (WeightTexts{"10", "0", ""}));
    EXPECT_EQ(weight_texts(ST, 145), (WeightTexts{"10", "5", ""}));
    EXPECT_EQ(weight_texts(ST, 1400), (WeightTexts{"100", "0", ""}));
    // 139.92 lb is rounded before splitting, giving 10 st 0 lb rather than 9 st 13.92 lb.
    EXPECT_EQ(weight_texts(ST, 139.92), (WeightTexts{"10", "0", ""}));
    EXPECT_EQ(weight_texts(LB, 140), (WeightTexts{"", "140", ""}));
    EXPECT_EQ(weight_texts(LB, 145.6), (WeightTexts{"", "145", ""})); // the whole part
    // 140 / 2.2 = 63.63, kept to one decimal.
    EXPECT_EQ(weight_texts(KG, 140), (WeightTexts{"", "", "63.6"}));
    // The comma is read as a decimal point here as well.
    EXPECT_EQ(weight_box_value("60,5"), 60.5);
    EXPECT_EQ(weight_box_value("9"), 9);
}
