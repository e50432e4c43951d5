/*
 * Tests the horse wizard's scoring from the typed form to the stored rating: how the form is
 * completed and stored, the whole score through finish_runner, and each factor's grade on its own.
 * The form boxes are indexed from 1, so boxes_of fills boxes 1 upward and texts reads boxes 1 to
 * the end. The parameterised suites print each case by its name when it fails. The score cases
 * depend on complete_form running before finish_runner, as the wizard's form step does before
 * Finish.
 */
#include "analysis/rating.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Puts the typed texts into boxes 1, 2, … in order; boxes past the last text keep their default
// empty string, which is how a gap or an unfilled box is written in the cases.
FormBoxes boxes_of(const std::vector<std::string>& typed) {
    FormBoxes boxes;
    // Starts at 1 because the boxes are indexed from 1 and the first element is not used, as texts
    // shows by skipping it.
    int k = 1;
    for (const std::string& text : typed)
        boxes[k++] = text;
    return boxes;
}

// Boxes 1 onward as a plain vector, so a completed form compares with a six-item list of expected
// texts.
std::vector<std::string> texts(const FormBoxes& boxes) {
    return {boxes.begin() + 1, boxes.end()};
}

} // namespace

// --- Form completion -------------------------------------------------------------------

struct CompletionCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> completed;
    int16_t count;
    // Lets gtest name a failing case by its label instead of dumping the struct's bytes.
    friend std::ostream& operator<<(std::ostream& out, const CompletionCase& c) {
        return out << c.name;
    }
};

class FormCompletion : public ::testing::TestWithParam<CompletionCase> {};

// complete_form both fills the boxes in place and returns the count of typed results; both are
// checked because the score reads the count separately from the boxes.
TEST_P(FormCompletion, FillsTheSixBoxesAndCountsWhatWasTyped) {
    FormBoxes boxes = boxes_of(GetParam().typed);
    EXPECT_EQ(complete_form(boxes), GetParam().count);
    EXPECT_EQ(texts(boxes), GetParam().completed);
}

// One to three results repeat in order; four add the best (the lowest that does not read 0) and
// then the worst (0 once any reads 0, otherwise the largest); five add only the worst; six stay.
// For example, 4 3 2 7 becomes 4 3 2 7 2 7, and 4 0 2 7 becomes 4 0 2 7 2 0. A lone D or d becomes
// 1, but DD does not.
INSTANTIATE_TEST_SUITE_P(
    Typed, FormCompletion,
    ::testing::Values(
        CompletionCase{"OneResultFillsEveryBox", {"1"}, {"1", "1", "1", "1", "1", "1"}, 1},
        CompletionCase{"TwoRepeat", {"1", "2"}, {"1", "2", "1", "2", "1", "2"}, 2},
        CompletionCase{"ThreeRepeat", {"2", "1", "3"}, {"2", "1", "3", "2", "1", "3"}, 3},
        CompletionCase{
            "FourAddBestAndWorst", {"4", "3", "2", "7"}, {"4", "3", "2", "7", "2", "7"}, 4},
        CompletionCase{
            "AZeroMakesTheWorstZero", {"4", "0", "2", "7"}, {"4", "0", "2", "7", "2", "0"}, 4},
        CompletionCase{"ALetterReadsZero", {"F", "3", "U", "2"}, {"F", "3", "U", "2", "2", "0"}, 4},
        CompletionCase{
            "AllZeroHaveNoBest", {"0", "F", "P", "-"}, {"0", "F", "P", "-", "0", "0"}, 4},
        CompletionCase{
            "TwoDigitResultIsTheWorst", {"3", "10", "5", "1"}, {"3", "10", "5", "1", "1", "10"}, 4},
        CompletionCase{
            "BestSkipsALeadingZero", {"0", "5", "3", "6"}, {"0", "5", "3", "6", "3", "0"}, 4},
        CompletionCase{
            "FiveAddTheirWorst", {"3", "0", "F", "5", "2"}, {"3", "0", "F", "5", "2", "0"}, 5},
        CompletionCase{
            "FiveWithoutAFall", {"3", "1", "4", "5", "2"}, {"3", "1", "4", "5", "2", "5"}, 5},
        CompletionCase{
            "SixStayAsTyped", {"1", "0", "F", "12", "3", "P"}, {"1", "0", "F", "12", "3", "P"}, 6},
        CompletionCase{"LowerCaseDIsAWin", {"d"}, {"1", "1", "1", "1", "1", "1"}, 1},
        CompletionCase{"UpperCaseDIsAWinAndFStays", {"D", "f"}, {"1", "f", "1", "f", "1", "f"}, 2},
        CompletionCase{"TwoLettersWithDStay", {"DD", "2"}, {"DD", "2", "DD", "2", "DD", "2"}, 2},
        // The count is taken over all six boxes, but the copying assumes boxes 1..n: a gap
        // is copied as it stands and the result after it is overwritten.
        CompletionCase{"AGapIsCopiedByPosition", {"1", "", "3"}, {"1", "", "1", "", "1", ""}, 2},
        CompletionCase{"ALateResultIsOverwritten",
                       {"1", "2", "", "", "", "5"},
                       {"1", "2", "", "1", "2", ""},
                       3}));

// --- Stored form ----------------------------------------------------------------------

TEST(StoredForm, KeepsNumbersAndMarksEverythingElseAsEntered) {
    // Box 5 is empty and box 6 reads 01, so the cases show that an empty box is stored as -1 like
    // a letter or 0, and that 01 is stored as the number 1.
    const FormBoxes boxes = boxes_of({"1", "0", "F", "12", "", "01"});
    const std::vector<int16_t> stored = {1, -1, -1, 12, -1, 1};
    Runner runner;
    for (int k = 1; k <= FORM_FIGURES; ++k) {
        // The index is shifted by one because stored is a 0-based list of the six 1-based boxes.
        EXPECT_EQ(stored_form_figure(boxes[k]), stored[static_cast<size_t>(k - 1)]) << k;
        runner.form[k] = stored[static_cast<size_t>(k - 1)];
    }
    // A stored 0 marks a box never entered: it reads back as an empty box, while -1 reads back as
    // "0" and 1 reads back as "1", not "01".
    runner.form[5] = 0; // never entered
    EXPECT_EQ(texts(form_boxes_of(runner)),
              (std::vector<std::string>{"1", "0", "0", "12", "", "1"}));
}

// --- The score ------------------------------------------------------------------------

const std::vector<std::string> six_wins = {"1", "1", "1", "1", "1", "1"};

// One runner through the wizard. A row states what differs from the usual runner: a
// favourite aged 5, number 2 of 10, carrying 140 lb under a 150 lb top weight, with one
// win typed (which the form step completes to six).
struct RatingCase {
    const char* name;
    std::vector<std::string> typed = {"1"};
    const char* age = "5";
    const char* top_weight = "150";
    double weight = 140;
    const char* betting = "1";
    const char* runners = "10";
    const char* number = "2";
    // Defaults to six wins because a single typed win fills every box.
    std::vector<std::string> completed = six_wins;
    int16_t entries = 1;
    // Has no default, so every row must set the expected score.
    int16_t rating;
    bool reopened = false; // finished once, then opened again and finished unchanged
    friend std::ostream& operator<<(std::ostream& out, const RatingCase& c) {
        return out << c.name;
    }
};

class Rating : public ::testing::TestWithParam<RatingCase> {};

// Runs the horse wizard's steps: the form step completes the typed form and counts it,
// Finish stores and rates the runner.
TEST_P(Rating, ScoresTheRunnerAsTheWizardFinishes) {
    const RatingCase& c = GetParam();
    HorseFinish finish;
    finish.form = boxes_of(c.typed);
    // The count comes from the completion of what was typed, before the completed boxes go to
    // Finish; the form bonus needs six here.
    finish.entries = complete_form(finish.form);
    finish.age = c.age;
    finish.top_weight = c.top_weight;
    finish.weight = c.weight;
    finish.betting = c.betting;
    finish.runners = c.runners;
    finish.horse_number = c.number;
    Runner runner;
    int16_t rating = finish_runner(runner, finish);
    // Reading the stored form back gives six filled boxes, so the second completion counts 6 even
    // though only one result was typed. That turns on the 75-point bonus: 262 becomes 337.
    if (c.reopened) {
        finish.form = form_boxes_of(runner);
        finish.entries = complete_form(finish.form);
        rating = finish_runner(runner, finish);
    }
    // Checks the form after the last completion, so for a reopened runner it is the read-back
    // form.
    EXPECT_EQ(texts(finish.form), c.completed);
    EXPECT_EQ(finish.entries, c.entries);
    EXPECT_EQ(rating, c.rating);
    EXPECT_EQ(runner.rating, c.rating);
}

// Each rating is the sum of grade points, for example A7 B2 C1 gives 161 + 70 + 31 = 262. The
// betting penalty takes 40 from seventh place on, and the six-result bonus adds 75 or 35.
INSTANTIATE_TEST_SUITE_P(
    Runners, Rating,
    ::testing::Values(
        // A7 (form 6, betting) B2 (age, weight 10) C1 (number): 161 + 70 + 31.
        RatingCase{.name = "FavouriteWithOneWinTyped", .rating = 262},
        RatingCase{.name = "SameRunnerReopenedGetsTheBonus",
                   .entries = 6,
                   .rating = 337,
                   .reopened = true},
        // A1 B1 C1 D1 E3 F3: 54 + 45 + 31 + 41 + 13 + 31, less 40 for seventh in the betting.
        RatingCase{.name = "OldOutsiderCarryingTopWeight",
                   .typed = {"3", "0", "F", "5", "2"},
                   .age = "10",
                   .top_weight = "140",
                   .betting = "7",
                   .runners = "16",
                   .number = "13",
                   .completed = {"3", "0", "F", "5", "2", "0"},
                   .entries = 5,
                   .rating = 175},
        // A8 B1 C1: 167 + 45 + 31; typed as three results, so no bonus.
        RatingCase{.name = "PlacedRunnerWithoutBonus",
                   .typed = {"1", "2", "1"},
                   .age = "7",
                   .weight = 137,
                   .betting = "2",
                   .runners = "8",
                   .number = "1",
                   .completed = {"1", "2", "1", "1", "2", "1"},
                   .entries = 3,
                   .rating = 243},
        RatingCase{.name = "SixFirstOrSecondPlaces",
                   .typed = {"1", "2", "1", "2", "2", "1"},
                   .age = "7",
                   .weight = 137,
                   .betting = "2",
                   .runners = "8",
                   .number = "1",
                   .completed = {"1", "2", "1", "2", "2", "1"},
                   .entries = 6,
                   .rating = 278},
        RatingCase{.name = "SixWins",
                   .typed = six_wins,
                   .age = "7",
                   .weight = 137,
                   .betting = "2",
                   .runners = "8",
                   .number = "1",
                   .entries = 6,
                   .rating = 318},
        // d is a win (A), f is not (E): A4 (three from the form, betting) B2 C1 E3.
        RatingCase{.name = "LetterDIsAWinAndFIsNot",
                   .typed = {"d", "f"},
                   .completed = {"1", "f", "1", "f", "1", "f"},
                   .entries = 2,
                   .rating = 95 + 70 + 31 + 13},
        // Weight differences that are not whole: 12.4 and 12.5 are B, 12.6 is A, 0.3 is F.
        RatingCase{.name = "Under12Point4PoundsIsB", .weight = 137.6, .rating = 262},
        RatingCase{.name = "Under12Point5PoundsRoundsToEvenB", .weight = 137.5, .rating = 262},
        RatingCase{.name = "Under12Point6PoundsIsA", .weight = 137.4, .rating = 167 + 45 + 31},
        RatingCase{
            .name = "Under0Point3PoundsIsTopWeight", .weight = 149.7, .rating = 161 + 45 + 31 + 23},
        RatingCase{.name = "OverByLessThanHalfAPoundIsTopWeight",
                   .weight = 150.3,
                   .rating = 161 + 45 + 31 + 23},
        RatingCase{.name = "OverByMoreThanHalfAPoundHasNoWeightGrade",
                   .weight = 150.6,
                   .rating = 161 + 45 + 31},
        // Sixth in the betting is F without the penalty, seventh F with it.
        RatingCase{.name = "SixthInTheBetting", .betting = "6", .rating = 137 + 70 + 31 + 23},
        RatingCase{
            .name = "SeventhInTheBetting", .betting = "7", .rating = 137 + 70 + 31 + 23 - 40},
        // Thirteen runners: 1-4 C, 5-8 D, 9-12 E, 13 F.
        RatingCase{.name = "Horse4Of13", .runners = "13", .number = "4", .rating = 262},
        RatingCase{.name = "Horse5Of13", .runners = "13", .number = "5", .rating = 161 + 70 + 41},
        RatingCase{.name = "Horse8Of13", .runners = "13", .number = "8", .rating = 161 + 70 + 41},
        RatingCase{.name = "Horse9Of13", .runners = "13", .number = "9", .rating = 161 + 70 + 32},
        RatingCase{.name = "Horse12Of13", .runners = "13", .number = "12", .rating = 161 + 70 + 32},
        RatingCase{.name = "Horse13Of13", .runners = "13", .number = "13", .rating = 161 + 70 + 23},
        // The lowest score: C1 (age) E7 (form, weight) F2 (betting, number), less 40.
        RatingCase{.name = "LowestScore",
                   .typed = {"0", "0", "0", "0", "0", "0"},
                   .age = "10",
                   .weight = 148,
                   .betting = "7",
                   .runners = "8",
                   .number = "8",
                   .completed = {"0", "0", "0", "0", "0", "0"},
                   .entries = 6,
                   .rating = 41},
        // The highest: the bonus reads 01 as a win although it grades E.
        RatingCase{.name = "HighestScore",
                   .typed = {"1", "1", "1", "1", "1", "01"},
                   .betting = "3",
                   .runners = "8",
                   .number = "3",
                   .completed = {"1", "1", "1", "1", "1", "01"},
                   .entries = 6,
                   .rating = 132 + 70 + 31 + 41 + 32 + 75}));

// --- The factors -----------------------------------------------------------------------

TEST(AgeGrade, YoungIsBPrimeIsAOldIsC) {
    // Ages 2 to 5 are B, 6 to 8 are A and 9 up are C; 1 has no grade. A fractional age below 9,
    // such as 5.5, also has no grade, but 9.5 is C.
    EXPECT_EQ(age_grade(2), Grade::B);
    EXPECT_EQ(age_grade(5), Grade::B);
    EXPECT_EQ(age_grade(6), Grade::A);
    EXPECT_EQ(age_grade(8), Grade::A);
    EXPECT_EQ(age_grade(9), Grade::C);
    EXPECT_EQ(age_grade(99), Grade::C);
    EXPECT_EQ(age_grade(1), Grade::None);
    EXPECT_EQ(age_grade(5.5), Grade::None);
    EXPECT_EQ(age_grade(9.5), Grade::C);
}

TEST(FormGrade, ReadsTheExactText) {
    // The grade reads the exact text with no trimming: only 1 to 9 written as one digit grade A, B
    // or D; anything else, including 01, a padded 1, 10 and d, grades E. The completion, not the
    // grade, turns d into a win.
    const std::vector<std::pair<const char*, Grade>> cases = {
        {"1", Grade::A},  {"2", Grade::A},  {"3", Grade::B},  {"4", Grade::B},
        {"5", Grade::D},  {"9", Grade::D},  {"0", Grade::E},  {"", Grade::E},
        {"F", Grade::E},  {"-", Grade::E},  {"10", Grade::E}, {"01", Grade::E},
        {"1 ", Grade::E}, {" 1", Grade::E}, {"d", Grade::E},  {"6", Grade::D}};
    for (const auto& [text, grade] : cases)
        EXPECT_EQ(form_grade(text), grade) << '"' << text << '"';
}

// The horse numbers are split into four runs, graded C, D, E and F from the lowest number, with
// the longer runs first when the field does not divide evenly: 9 runners give 3, 3, 2 and 1. A
// list may run past the field size to pin what the grade is beyond the last runner.
TEST(NumberGrade, QuartersOfEachFieldSize) {
    struct Case {
        double runners;
        std::vector<Grade> by_number; // horse numbers 1, 2, ...
    };
    using G = Grade;
    // Field sizes 1 and 21, and the fractional 10.5, give no grade even to horse 1.
    const std::vector<Case> cases = {
        {2, {G::C, G::C, G::D}},
        {8, {G::C, G::C, G::D, G::D, G::E, G::E, G::F, G::F, G::None}},
        {9, {G::C, G::C, G::C, G::D, G::D, G::D, G::E, G::E, G::E, G::F}},
        {12, {G::C, G::C, G::C, G::D, G::D, G::D, G::E, G::E, G::E, G::F, G::F, G::F, G::None}},
        {17, {G::C, G::C, G::C, G::C, G::C, G::D, G::D, G::D, G::D, G::D,   G::E,
              G::E, G::E, G::E, G::E, G::F, G::F, G::F, G::F, G::F, G::None}},
        {1, {G::None}},
        {21, {G::None}},
        {10.5, {G::None}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.by_number.size(); ++i)
            EXPECT_EQ(number_grade(static_cast<double>(i + 1), c.runners), c.by_number[i])
                << "horse " << i + 1 << " of " << c.runners;
    }
    // A horse number of 0, or one that is not whole, has no grade in any field.
    EXPECT_EQ(number_grade(0, 10), Grade::None);
    EXPECT_EQ(number_grade(1.5, 10), Grade::None);
}

// The bonus needs an entry count of 6: with six ones but 5 entries it is 0. It reads each box as a
// number, so 01, "1." and " 1" count as wins here although they grade E. Six results that each
// read 1 give 75; six that read 1 or 2 with at least one 2, such as 02, give 35; any 3 or letter
// gives 0.
TEST(FormBonus, OnlyForSixTypedResultsReadAsNumbers) {
    EXPECT_EQ(form_bonus(boxes_of({"1", "1", "1", "1", "1", "1"}), 6), 75);
    EXPECT_EQ(form_bonus(boxes_of({"1", "1", "1", "1", "1", "1"}), 5), 0);
    EXPECT_EQ(form_bonus(boxes_of({"01", "1.", "1", " 1", "1", "1"}), 6), 75);
    EXPECT_EQ(form_bonus(boxes_of({"1", "2", "02", "1", "1", "2"}), 6), 35);
    EXPECT_EQ(form_bonus(boxes_of({"2", "2", "2", "2", "2", "2"}), 6), 35);
    EXPECT_EQ(form_bonus(boxes_of({"1", "2", "1", "1", "1", "3"}), 6), 0);
    EXPECT_EQ(form_bonus(boxes_of({"1", "1", "1", "1", "1", "F"}), 6), 0);
}
