// The rules of a race card, row by row and race by race: what the wizards would take,
// what they would refuse and with which message.
#include "analysis/rating.h"
#include "import/card_plan.h"

#include <gtest/gtest.h>

#include <string>
using namespace std::string_literals;
#include <vector>

using namespace gallopex;

namespace {

// The column order that race_rows and the single-runner rows below write their fields in, thirteen
// columns with the place last; the rows leave blank any column they do not need.
const std::string HEADER =
    "Meeting,Date,Time,Runners,Top Weight,No,Horse,Form,Age,Weight,Odds,Betting,Place\n";

// The fixed date of 16 Dec 2026 is what rows with an empty date column take, which is why undated
// rows join the dated 16/12/2026 meeting; free_entries is the room left in the list, and
// AFullListRefusesTheWholeCard lowers it to 2.
CardOptions options(int free = MAX_ENTRIES) {
    CardOptions o;
    o.date = {2026, 12, 16};
    o.free_entries = free;
    return o;
}

// Parses the CSV text first and then plans the card, so a reading or planning problem shows up in
// the returned plan and not as an exception.
CardPlan plan(const std::string& csv, const CardOptions& o = options()) {
    return plan_card(read_csv(csv), o);
}

std::vector<std::string> messages(const CardPlan& p) {
    std::vector<std::string> lines;
    for (const ImportProblem& problem : p.problems)
        lines.push_back(std::to_string(problem.line) + ": " + problem.message);
    return lines;
}

// Form figures are read from index 1 to FORM_FIGURES and index 0 is skipped, so the text has the
// same shape as stored_form, for example "1,1,1,1,1,1" when there are six figures.
std::string figures(const Runner& runner) {
    std::string text;
    for (int k = 1; k <= FORM_FIGURES; ++k)
        text += (k > 1 ? "," : "") + std::to_string(runner.form[k]);
    return text;
}

// --- One runner, one cell changed at a time --------------------------------------------

// The usual rated runner of the examples: a five-year-old, form 1, 140 lb under a top
// weight of 150 lb, favourite, number 2 of 10: 262.
struct RunnerCase {
    // Names the case; the name generator at the end of INSTANTIATE_TEST_SUITE_P uses it as the
    // test name, so it must be letters, digits and underscores and must differ from every other
    // case.
    const char* what;
    const char* number = "2";
    const char* name = "Desert Orchid";
    const char* form = "1";
    const char* age = "5";
    // "10-0" is 10 st 0 lb, that is 140 lb; the row gives "10-10" as its top weight, 150 lb, which
    // makes the example 10 lb under the top weight.
    const char* weight = "10-0";
    // Odds are empty and betting is "1" by default, so each case that sets the odds also has to
    // clear the betting field for the odds to matter.
    const char* odds = "";
    const char* betting = "1";
    RowOutcome outcome = RowOutcome::Imported;
    // Empty means the row must carry no problem text at all, notes included.
    const char* problem = "";
    const char* stored_form = "1,1,1,1,1,1";
    // Any case that changes the form sets -1 here, because what the form is worth is checked
    // against rate_runner in FormIsRatedAsTheTypedBoxes.
    int rating = 262; // -1: see FormIsRatedAsTheTypedBoxes
};

// gtest calls this to print the parameter in a failure message, so a failure shows the case name
// and not a dump of the structure.
void PrintTo(const RunnerCase& c, std::ostream* out) {
    *out << c.what;
}

// Holds the default row with every cell unchanged: imported with rating 262. Each case below
// starts from it and overrides only the cells it tests.
RunnerCase imported(const char* what) {
    RunnerCase c;
    c.what = what;
    return c;
}

class RunnerRules : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(RunnerRules, TakesTheRowAsTheHorseWizardWould) {
    const RunnerCase& c = GetParam();
    // The row claims 10 runners and a top weight of 10-10, and its date matches options(); the
    // name is quoted and the place column is left empty by the final comma.
    const std::string row = std::string("Ascot,16/12/2026,2.30,10,10-10,") + c.number + ",\"" +
                            c.name + "\"," + c.form + "," + c.age + "," + c.weight + "," + c.odds +
                            "," + c.betting + ",\n";
    const CardPlan p = plan(HEADER + row);
    // gtest evaluates the streamed message only when the assertion fails, so *p.refusal is read
    // only when a refusal is present.
    ASSERT_FALSE(p.refusal) << *p.refusal;
    ASSERT_EQ(p.rows.size(), 1u);
    const CardRow& r = p.rows[0];
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.problem, c.problem);
    if (c.outcome == RowOutcome::LeftOut) {
        ASSERT_EQ(p.problems.size(), 1u);
        EXPECT_EQ(p.problems[0].line, 2);
        EXPECT_EQ(p.problems[0].kind, ProblemKind::LeftOut);
        EXPECT_EQ(p.runners(), 0);
        return;
    }
    EXPECT_EQ(p.runners(), 1);
    EXPECT_EQ(figures(r.runner), c.stored_form);
    if (c.rating >= 0) {
        EXPECT_EQ(r.runner.rating, c.rating);
    }
}

// Each lambda is called where it is written, so every element is a finished RunnerCase copied from
// imported() with a few fields changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerRules,
    ::testing::Values(
        imported("the_rating_example"),
        [] {
            RunnerCase c = imported("six_wins_typed_earn_the_bonus");
            // The stored figures match the default "1" case, which is also stored as six 1s, yet
            // this rating is 75 higher. The bonus therefore depends on six results being typed,
            // not on what is stored.
            c.form = "111111";
            c.rating = 262 + 75;
            return c;
        }(),
        [] {
            RunnerCase c = imported("separators_and_letters_in_form");
            c.form = "1-2P34"; // 1, 2, P, 3, 4 typed: the sixth is their worst, 0
            c.stored_form = "1,2,-1,3,4,-1";
            // Five results are typed here; rate_runner is told that count, so the stored figures
            // alone do not settle the rating.
            c.rating = -1;
            return c;
        }(),
        [] {
            RunnerCase c = imported("a_slash_in_form");
            c.form = "3211/4";
            c.stored_form = "3,2,1,1,4,4";
            c.rating = -1;
            return c;
        }(),
        [] {
            RunnerCase c = imported("a_fall_in_form");
            c.form = "0-F1";
            c.stored_form = "-1,-1,1,-1,-1,1";
            c.rating = -1;
            return c;
        }(),
        [] {
            RunnerCase c = imported("more_than_six_results_keep_the_last_six");
            // Ten results are typed and only the last six, "115678", are kept.
            c.form = "1111115678";
            c.stored_form = "1,1,5,6,7,8";
            c.rating = -1;
            return c;
        }(),
        [] {
            // A row with no form is still imported and counted as a runner, but with rating 0 and
            // all six stored figures set to 0.
            RunnerCase c = imported("no_form_comes_in_unrated");
            c.form = "";
            c.outcome = RowOutcome::Unrated;
            c.problem = "Imported without a rating: the card gives no form.";
            c.stored_form = "0,0,0,0,0,0";
            c.rating = 0;
            return c;
        }(),
        [] {
            RunnerCase c = imported("no_betting_and_no_odds_comes_in_unrated");
            // The default odds are empty as well, so once betting is cleared the row has no source
            // for a betting position.
            c.betting = "";
            c.outcome = RowOutcome::Unrated;
            c.problem = "Imported without a rating: the card gives no betting position or odds.";
            c.rating = 0;
            return c;
        }(),
        [] {
            RunnerCase c = imported("odds_that_are_no_price_come_in_unrated");
            c.betting = "";
            c.odds = "SP";
            c.outcome = RowOutcome::Unrated;
            c.problem = "Imported without a rating: the odds \"SP\" are not a price (write 5/2, "
                        "5-2, evens, 4 or 3.50).";
            c.rating = 0;
            return c;
        }(),
        [] {
            RunnerCase c = imported("odds_give_the_betting_position");
            // In a one-runner plan the price 9/4 ranks first, which gives the same position 1 as
            // the default betting cell and so the same rating, 262.
            c.betting = "";
            c.odds = "9/4";
            return c;
        }(),
        [] {
            RunnerCase c = imported("a_long_name_is_cut_to_twenty");
            // Cutting the name does not stop the row: it is imported at 262, and the problem text
            // is kept only as a note on the row.
            c.name = "Desert Orchid The Great Grey";
            c.problem = "The horse name \"Desert Orchid The Great ...\" is cut to 20 characters, "
                        "as the wizard takes it.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("a_name_outside_latin_1");
            // The first accented letter is inside Latin-1 and does no harm; only the curly
            // apostrophe, which is outside Latin-1, leaves the row out.
            c.name = "Zo\u00eb\u2019s Fancy";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The horse name \"Zo\u00eb\u2019s Fancy\" holds \u2019 (U+2019), a "
                        "character the database cannot store.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("number_missing");
            c.number = "";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "You must enter the Horse Number.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("number_0");
            c.number = "0";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The Horse Number must be more than 0.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("number_above_the_runners");
            // The limit comes from the row's own Runners cell, 10.
            c.number = "11";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The Horse Number must be no more than the Number of Runners Declared.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("age_missing");
            c.age = "";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "You must enter the Age of the Horse.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("age_1");
            c.age = "1";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The minimum Horse Age is 2 years old.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("age_too_long_for_the_box");
            // The age is refused for its length, three characters, before its value is judged.
            c.age = "105";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The age \"105\" does not fit the wizard's box of two characters.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("age_with_letters_reads_as_the_box_would");
            // Only the leading digits count, as the wizard box would read them, so the row rates
            // like age 5.
            c.age = "5yo";
            return c;
        }(),
        [] {
            RunnerCase c = imported("weight_missing");
            c.weight = "";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "You must enter the Weight Carried.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("weight_not_a_weight");
            c.weight = "heavy";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The weight \"heavy\" is not a weight: write it as 9-7, 9st 7lb, 133lb "
                        "or 60.5kg.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("fifteen_pounds_beside_stones");
            // Pounds in the stone form may go up to 14 but not past it; 9-14 below is accepted.
            c.weight = "9-15";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "There are only 14 pounds in a stone!";
            return c;
        }(),
        [] {
            RunnerCase c = imported("no_stones");
            // A weight with zero stones counts as no weight, even though it gives 5 lb.
            c.weight = "0-5";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "Please make sure that the Weight Carried value is more than 0.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("a_weight_above_the_top_weight");
            // 10-11 is 151 lb, one pound over the row's 150 lb top weight.
            c.weight = "10-11";
            c.outcome = RowOutcome::LeftOut;
            c.problem =
                "Please make sure that the Weight Carried value is no more than the Top Weight.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("fourteen_pounds_carry_into_a_stone");
            // 9 st 14 lb carries over to 10-0, the same 140 lb as the default, so the rating is
            // unchanged.
            c.weight = "9-14";
            return c;
        }(),
        [] {
            RunnerCase c = imported("pounds_alone");
            // A bare number of pounds gives the same 140 lb as 10-0.
            c.weight = "140lb";
            return c;
        }(),
        [] {
            RunnerCase c = imported("kilograms");
            c.weight = "63.6kg"; // 139.92 lb: 10 lb under, grade B as before
            return c;
        }(),
        [] {
            RunnerCase c = imported("betting_0");
            c.betting = "0";
            c.outcome = RowOutcome::LeftOut;
            c.problem = "The Position in Betting must be more than 0.";
            return c;
        }(),
        [] {
            RunnerCase c = imported("betting_above_the_runners");
            // As with the horse number, the limit is the row's Runners cell, 10.
            c.betting = "11";
            c.outcome = RowOutcome::LeftOut;
            c.problem =
                "The Position in Betting must be no more than the Number of Runners Declared.";
            return c;
        }()),
    [](const ::testing::TestParamInfo<RunnerCase>& info) { return std::string(info.param.what); });

// The form figures as the wizard rates them: the same score as typing the boxes.
TEST(RunnerRules, FormIsRatedAsTheTypedBoxes) {
    // With the date empty the row takes the card date. The other cells match the default runner:
    // number 2 of 10, top weight 150 lb, weight 140 lb, betting 1, age 5.
    const CardPlan p = plan(HEADER + "Ascot,,2.30,10,10-10,2,A,1-2P34,5,10-0,,1,\n");
    FormBoxes typed;
    // The comma operator chains the five assignments; box 6 stays empty.
    typed[1] = "1", typed[2] = "2", typed[3] = "P", typed[4] = "3", typed[5] = "4";
    // Five boxes are filled, and complete_form gives that count, which rate_runner then uses.
    const int16_t entries = complete_form(typed);
    EXPECT_EQ(entries, 5);
    // The row's rating must equal the one rate_runner gives from the same numbers and typed boxes,
    // so the import and the wizard agree on the score.
    EXPECT_EQ(p.rows.at(0).runner.rating, rate_runner(5, typed, entries, 150, 140, 1, 10, 2));
}

// --- Races ------------------------------------------------------------------------------

std::string race_rows(const char* meeting, const char* time, int rows, int first_number = 1) {
    std::string text;
    // Each row leaves date, runners and top weight empty, so the plan must find them from the
    // rows. Every row has form 1, age 5 and 9-0 (126 lb). Betting is i+1, so no row ever bets
    // above the number of rows.
    for (int i = 0; i < rows; ++i)
        text += std::string(meeting) + ",," + time + ",,," + std::to_string(first_number + i) +
                ",Horse " + std::to_string(i + 1) + ",1,5,9-0,," + std::to_string(i + 1) + ",\n";
    return text;
}

TEST(RaceRules, ARaceOfTwentyOneRowsIsLeftOutWithItsRows) {
    // The 21-row race at 2.30 is dropped as a whole; the 8-row race at 3.05 is what is left.
    const CardPlan p =
        plan(HEADER + race_rows("Ascot", "2.30", 21) + race_rows("Ascot", "3.05", 8));
    EXPECT_EQ(p.races(), 1);
    EXPECT_EQ(p.rows_left_out(), 21);
    ASSERT_FALSE(p.problems.empty());
    EXPECT_EQ(p.problems[0].line, 2);
    EXPECT_EQ(p.problems[0].message,
              "The race Ascot 2:30 is left out with its 21 rows: This version of the software "
              "does not support more than 20 runners per race.");
    EXPECT_EQ(p.rows[0].problem, "The race is left out: This version of the software does not "
                                 "support more than 20 runners per race.");
    // The last row belongs to the 3.05 race, which shows that leaving out one race does not touch
    // the next.
    EXPECT_EQ(p.rows.back().outcome, RowOutcome::Imported);
}

TEST(RaceRules, RunnersAreTheHighestNumberOrTheRowsWhenNotGiven) {
    // Numbers 3 and 11 of a race whose other runners are not on the card: 11 declared.
    CardPlan p = plan(HEADER + "Ascot,,2.30,,,3,A,1,5,9-0,,1,\nAscot,,2.30,,,11,B,1,5,9-0,,2,\n");
    ASSERT_EQ(p.meetings.at(0).races.size(), 1u);
    EXPECT_EQ(p.meetings[0].races[0].tot_runners, 11);
    p = plan(HEADER + race_rows("Ascot", "2.30", 2));
    // With no numbers beyond the rows, the count of rows gives the runners: 2 rows, 2 runners.
    EXPECT_EQ(p.meetings.at(0).races.at(0).tot_runners, 2);
    // A single row makes a race of one runner: the add-race wizard refuses it.
    p = plan(HEADER + race_rows("Ascot", "2.30", 1));
    // The time 2.30 shows as 2:30 in messages, and a count of one reads "row", not "rows".
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "2: The race Ascot 2:30 is left out with its 1 row: The Number of "
                               "Runners must be more than 1."});
}

TEST(RaceRules, EveryRowOfARaceMustGiveTheSameRunnersAndTopWeight) {
    CardPlan p =
        plan(HEADER + "Ascot,,2.30,12,,1,A,1,5,9-0,,1,\nAscot,,2.30,13,,2,B,1,5,9-0,,2,\n");
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "2: The race Ascot 2:30 is left out with its 2 rows: its rows give "
                               "different numbers of runners declared (12 and 13)."});
    // 10-0 and 140lb are the same weight, and a blank on one row is no disagreement, so this race
    // passes.
    p = plan(HEADER + "Ascot,,2.30,12,10-0,1,A,1,5,9-0,,1,\nAscot,,2.30,,140lb,2,B,1,5,9-0,,2,\n");
    EXPECT_TRUE(p.problems.empty()) << messages(p)[0];
    p = plan(HEADER + "Ascot,,2.30,12,10-0,1,A,1,5,9-0,,1,\nAscot,,2.30,,10-1,2,B,1,5,9-0,,2,\n");
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "2: The race Ascot 2:30 is left out with its 2 rows: its rows give "
                               "different top weights (10-0 and 10-1)."});
    // A top weight that is not a valid weight sends the whole race out with the weight's own
    // message.
    p = plan(HEADER + "Ascot,,2.30,12,9-15,1,A,1,5,9-0,,1,\n");
    EXPECT_EQ(messages(p), std::vector<std::string>{"2: The race Ascot 2:30 is left out with its 1 "
                                                    "row: There are only 14 pounds in a stone!"});
}

TEST(RaceRules, TheTopWeightIsTheHeaviestRowWhenNotGiven) {
    // The weights are 9-0 (126 lb), 64kg (140.8 lb at 2.2 lb per kg) and a bare 140, so the
    // kilogram row is the heaviest and gives the top weight.
    const CardPlan p = plan(HEADER + "Ascot,,2.30,,,1,A,1,5,9-0,,1,\nAscot,,2.30,,,2,B,1,5,"
                                     "64kg,,2,\nAscot,,2.30,,,3,C,1,5,140,,3,\n");
    ASSERT_EQ(p.races(), 1);
    EXPECT_DOUBLE_EQ(p.meetings[0].races[0].top_weight, 64 * 2.2);
    EXPECT_EQ(p.runners(), 3);
}

TEST(RaceRules, TimesAreCheckedAsTheAddRaceWizardChecksThem) {
    const CardPlan p = plan(HEADER + race_rows("Ascot", "2-30", 2) + race_rows("Ascot", ":30", 2) +
                            race_rows("Ascot", "17.30", 2) + race_rows("Ascot", "", 2));
    // Refused times appear in the messages as they were written, and an empty one as "(no time)".
    EXPECT_EQ(messages(p),
              (std::vector<std::string>{
                  "2: The race Ascot 2-30 is left out with its 2 rows: The Race Time must only "
                  "contain the following characters: 1234567890:",
                  "4: The race Ascot :30 is left out with its 2 rows: The first and last "
                  "characters of the Race Time must be a number.",
                  "8: The race Ascot (no time) is left out with its 2 rows: You must enter a "
                  "Race Time."}));
    ASSERT_EQ(p.races(), 1);
    // The dot becomes a colon; 17 is not cut down to a 12-hour time.
    EXPECT_EQ(p.meetings[0].races[0].racetime, "17:30"); // hours kept as written
}

// Every text and weight is held to what the wizards' boxes take, so that the database
// stays one its file can hold: a race time of up to 32767 characters (a race-time box's
// length), weights up to 99st 13lb (the stones box takes two figures), in any unit.
TEST(RaceRules, TextsAndWeightsAreHeldToTheWizardsBoxes) {
    // The 32767-character time is kept whole; the one that is a single character longer is
    // refused.
    const std::string longest(32767, '1');
    const std::string longer(32768, '2');
    CardPlan p = plan(HEADER + race_rows("Ascot", longest.c_str(), 2) +
                      race_rows("Ascot", longer.c_str(), 2));
    // The time in the message is cut to 24 characters followed by "...", so a long race name stays
    // readable.
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "4: The race Ascot 222222222222222222222222... is left out with "
                               "its 2 rows: the race time is 32768 characters long; the "
                               "race-time box takes 32767."});
    ASSERT_EQ(p.races(), 1);
    EXPECT_EQ(p.meetings[0].races[0].racetime, longest);

    struct WeightCase {
        const char* written;
        const char* problem; // empty: taken in
    };
    const char* const HEAVIER = " is heavier than the weight boxes show: at most 99st 13lb, "
                                "as the stones box takes two figures.";
    // Each weight is tried first as a runner's weight and then as the top-weight column, so both
    // paths share the same limits.
    for (const WeightCase& c : {
             WeightCase{"99-13", ""},
             WeightCase{"1399lb", ""},
             WeightCase{"636kg", ""},      // 1399.2 lb: 99st 13lb
             WeightCase{"99-14", HEAVIER}, // carries into a hundredth stone
             WeightCase{"1400lb", HEAVIER},
             WeightCase{"636.4kg", HEAVIER},
             WeightCase{"999999lb", HEAVIER},
             WeightCase{"4000kg", HEAVIER},
             WeightCase{"100-0", " does not fit the wizard's stones box of two characters."},
         }) {
        SCOPED_TRACE(c.written);
        // An empty problem means the weight is accepted, and then no message is expected on either
        // path.
        const std::string problem =
            *c.problem ? "\"" + std::string(c.written) + "\"" + c.problem : "";
        // As a runner's weight without a top-weight column: a weight the boxes would not
        // take leaves its row out and is not the race's top weight.
        p = plan(HEADER + "Ascot,,2.30,,,1,A,1,5," + c.written +
                 ",,1,\nAscot,,2.30,,,2,B,1,5,9-0,,2,\n");
        ASSERT_EQ(p.races(), 1);
        EXPECT_EQ(p.rows[0].problem, *c.problem ? "The weight " + problem : "");
        EXPECT_EQ(p.rows[0].outcome, *c.problem ? RowOutcome::LeftOut : RowOutcome::Imported);
        // A row left out does not count toward the top weight, which then falls to the other row's
        // 9-0, 126 lb. An accepted weight is the heavier one and becomes the top weight.
        EXPECT_EQ(p.meetings[0].races[0].top_weight, *c.problem ? 126 : p.rows[0].runner.weight);
        // As the top-weight column: the race is left out.
        p = plan(HEADER + "Ascot,,2.30,,\"" + c.written +
                 "\",1,A,1,5,9-0,,1,\nAscot,,2.30,,,2,B,1,5,9-0,,2,\n");
        EXPECT_EQ(messages(p), *c.problem ? std::vector<std::string>{"2: The race Ascot 2:30 is "
                                                                     "left out with its 2 rows: "
                                                                     "The top weight " +
                                                                     problem}
                                          : std::vector<std::string>{});
    }
}

TEST(RaceRules, ADuplicateHorseNumberLeavesTheLaterRowOut) {
    // Both rows are number 3; the first to appear keeps it.
    const CardPlan p =
        plan(HEADER + "Ascot,,2.30,,,3,A,1,5,9-0,,1,\nAscot,,2.30,,,3,B,1,5,9-0,,2,\n");
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "3: Horse number 3 is given twice in this race (first on line 2)."});
    // Only the first row becomes a runner.
    EXPECT_EQ(p.runners(), 1);
}

TEST(RaceRules, OddsGiveBettingPositionsWithJointPrices) {
    const char* odds[] = {"5/1", "2-1", "Evs", "3.00", "10/1", "9/4JF"};
    std::string card = HEADER;
    for (int i = 0; i < 6; ++i)
        card += "Ascot,,2.30,,,"s + std::to_string(i + 1) + ",H,1,5,9-0," + odds[i] + ",,\n";
    const CardPlan p = plan(card);
    std::vector<int> positions;
    for (const CardRow& row : p.rows)
        positions.push_back(row.runner.betting_pos);
    // Evens first; 2/1 and decimal 3.00 joint second; 9/4 fourth; 5/1 fifth; 10/1 sixth.
    EXPECT_EQ(positions, (std::vector<int>{5, 2, 1, 2, 6, 4}));
}

TEST(RaceRules, PlacesFillTheResultAsFarAsTheRaceOpensPlaces) {
    // Six runners open the 1st and 2nd places.
    std::string card = HEADER;
    // Horse 1 came 2nd and horse 2 came 1st. Horse 3 claims 3rd and horse 4 claims 1st, and both
    // claims are turned down; PU and the empty cell give no place and no message.
    const char* places[] = {"2", "1", "3", "1", "PU", ""};
    for (int i = 0; i < 6; ++i)
        card += "Ascot,,2.30,,,"s + std::to_string(i + 1) + ",H,1,5,9-0,," + std::to_string(i + 1) +
                "," + places[i] + "\n";
    const CardPlan p = plan(card);
    const ActualResults& result = p.meetings.at(0).races.at(0).actuals;
    EXPECT_EQ(result.place[1], 2);
    EXPECT_EQ(result.place[2], 1);
    // A place that is not stored leaves its slot at 0.
    EXPECT_EQ(result.place[3], 0);
    EXPECT_EQ(messages(p),
              (std::vector<std::string>{
                  "4: The place 3rd is not stored: a race of 6 runners takes places up to 2nd.",
                  "5: The place 1st is not stored: horse 2 (line 3) already came 1st."}));
    // A rejected place is only a note: the row is still imported.
    EXPECT_EQ(p.rows_left_out(), 0);
}

// --- The card ---------------------------------------------------------------------------

TEST(CardRules, MeetingsByNameAndDateRacesByTime) {
    // Rows 1–2 are the same meeting and race written two ways. Rows 3–4 have another date and so
    // form a second meeting. Rows 5–6 are undated, take the card's 16 Dec, and add a 1.15 race to
    // the first meeting.
    const CardPlan p = plan(HEADER + "Ascot,16/12/2026,2.30,,,1,A,1,5,9-0,,1,\n"
                                     "Ascot,2026-12-16,2:30,,,2,B,1,5,9-0,,2,\n"
                                     "Ascot,17 Dec 2026,2.30,,,1,C,1,5,9-0,,1,\n"
                                     "Ascot,17 Dec 2026,2.30,,,2,D,1,5,9-0,,2,\n"
                                     "Ascot,,1.15,,,1,E,1,5,9-0,,1,\n"
                                     "Ascot,,1.15,,,2,F,1,5,9-0,,2,\n");
    ASSERT_EQ(p.meetings.size(), 2u);
    EXPECT_EQ(p.meetings[0].datecreate, "16 Dec, 2026");
    EXPECT_EQ(p.meetings[0].races.size(), 2u); // the undated rows take the card's date
    EXPECT_EQ(p.meetings[1].datecreate, "17 Dec, 2026");
    // One entry per meeting and per race: 2 meetings + 3 races = 5.
    EXPECT_EQ(p.entries_needed, 5);
    EXPECT_EQ(card_totals(p), "2 meetings, 3 races, 6 runners, 0 rows left out");
}

TEST(CardRules, ARowWithoutMeetingOrWithABadDateIsLeftOut) {
    const CardPlan p = plan(HEADER + ",,2.30,,,1,A,1,5,9-0,,1,\nAscot,31/11/2026,2.30,,,1,A,1,5,"
                                     "9-0,,1,\n");
    EXPECT_EQ(messages(p),
              (std::vector<std::string>{"2: The meeting name is missing.",
                                        "3: The date \"31/11/2026\" is not a date: write it as "
                                        "2026-12-16, 16/12/2026 or 16 Dec 2026."}));
    EXPECT_FALSE(p.can_import());
}

TEST(CardRules, AFullListRefusesTheWholeCard) {
    const CardPlan p =
        plan(HEADER + race_rows("Ascot", "2.30", 2) + race_rows("Ascot", "3.05", 2), options(2));
    ASSERT_TRUE(p.refusal);
    EXPECT_EQ(*p.refusal, "The card needs 3 entries in the list, one for each meeting and each "
                          "race, but the database has room for only 2 more (it holds at most "
                          "180).");
    EXPECT_FALSE(p.can_import());
    EXPECT_EQ(p.runners(), 4); // still shown in the preview
    // The same meeting with one race needs 2 entries, which fits.
    EXPECT_TRUE(plan(HEADER + race_rows("Ascot", "2.30", 2), options(2)).can_import());
}

TEST(CardRules, MissingColumnsAreNamed) {
    // Course, Horse and Odds count as meeting, name and odds columns. Each required column that is
    // missing gets its own line, and the lines follow a fixed order.
    const CardPlan p = plan("Course,Horse,Odds\nAscot,A,5/2\n");
    ASSERT_TRUE(p.refusal);
    EXPECT_EQ(*p.refusal,
              "The card has no race time column (time, racetime, off, offtime, timeoff or "
              "scheduledtime).\n"
              "The card has no horse number column (number, no, num, horseno, horsenumber, cloth, "
              "clothno, saddlecloth, saddleclothno or racecardno).\n"
              "The card has no form column (form).\n"
              "The card has no age column (age).\n"
              "The card has no weight column (weight, wgt, wt, weightlb or weightkg).");
}

TEST(CardRules, HeadingsCountWithoutCaseBlanksAndDashes) {
    // Semicolons separate the fields here. Upper case, spaces, underscores and dashes are ignored,
    // so "Off_Time" is offtime and "Weight KG" is weightkg, which makes 60 and 61 kilograms.
    const CardPlan p = plan("VENUE;Off_Time;Saddle-Cloth;Horse Name;FORM;Age;Weight KG;SP;"
                            "Trainer\nAscot;2.30;1;A;1;5;60;5/2;Smith\nAscot;2.30;2;B;1;5;61;"
                            "evs;Jones\n");
    EXPECT_FALSE(p.refusal);
    EXPECT_EQ(p.ignored_columns, std::vector<std::string>{"Trainer"});
    EXPECT_EQ(p.runners(), 2);
    EXPECT_DOUBLE_EQ(p.rows[1].runner.weight, 61 * 2.2);
    // "evs" ranks ahead of 5/2, so the second runner is first in the betting.
    EXPECT_EQ(p.rows[1].runner.betting_pos, 1);
}

// Cards print their headings with dots, slashes and brackets, and under the names racing
// sites use. Each case: the headings of meeting, date, time, number, name, form, age,
// weight and odds, then any more, and which are ignored.
TEST(CardRules, HeadingsAsCardsPrintThem) {
    struct Case {
        const char* headings;
        std::vector<std::string> ignored;
    };
    // The first five cases name nine columns; the last adds a second number heading and "Horse
    // (Age)", which are ignored because their columns are already taken.
    for (const Case& c : {
             Case{"Racecourse;Race Date;Time Off;Cloth/No;Horse;Form;Age;Wt.;Fcast", {}},
             Case{"Course Name;Meeting Date;Scheduled Time;No.;Horse (Name);FORM;Age.;WGT;"
                  "Forecast SP",
                  {}},
             Case{"Meeting;Date;Off-Time;Racecard No.;Name;Form;Age;Weight;Betting Forecast", {}},
             Case{"Venue;Date;Time;Num;Horse Name;Form;Age;Weight;Forecast Price", {}},
             Case{"Course;Date;Time;Saddle Cloth No.;Horse;Form;Age;Wt;S.P.", {}},
             Case{"Course;Date;Time;Cloth/No;Horse;Form;Age;Wt;Fcast;No.;Horse (Age)",
                  {"No.", "Horse (Age)"}},
         }) {
        const CardPlan p =
            plan(std::string(c.headings) +
                 "\nAscot;16/12/2026;2.30;1;Arkle;1;5;9-0;5/2;7;Arkle (5)\n"
                 "Ascot;16/12/2026;2.30;2;Mill House;2;6;9-2;evs;9;Mill House (6)\n");
        ASSERT_FALSE(p.refusal) << c.headings << ": " << *p.refusal;
        EXPECT_EQ(p.ignored_columns, c.ignored) << c.headings;
        ASSERT_EQ(p.runners(), 2) << c.headings;
        const Runner& second = p.rows[1].runner;
        EXPECT_EQ(second.horseno, 2) << c.headings;
        EXPECT_EQ(second.name, "Mill House") << c.headings;
        EXPECT_EQ(second.age, 6) << c.headings;
        // 9-2 is 128 lb.
        EXPECT_DOUBLE_EQ(second.weight, 128) << c.headings;
        EXPECT_EQ(second.betting_pos, 1) << c.headings;
        EXPECT_EQ(p.meetings.at(0).name, "Ascot") << c.headings;
    }
}

// A card that lacks a column it needs points to the ignored column most like its names.
TEST(CardRules, ARefusedCardNamesTheClosestIgnoredColumn) {
    struct Case {
        const char* headings;
        const char* line; // the refusal's line for the missing column
    };
    // Each heading set lacks one needed column. When an ignored heading is like its names, the
    // refusal suggests it; Trainer is not close enough to form for a suggestion.
    for (const Case& c : {
             Case{"Meeting,Time,Draw,Clth No,Form,Age,Weight,Betting",
                  "The card has no horse number column (number, no, num, horseno, horsenumber, "
                  "cloth, clothno, saddlecloth, saddleclothno or racecardno). Did you mean "
                  "\"Clth No\"?"},
             Case{"Meeting,Time,No,Form,Horse (Age),Weight,Betting",
                  "The card has no age column (age). Did you mean \"Horse (Age)\"?"},
             Case{"Meet,Time,No,Form,Age,Weight,Betting",
                  "The card has no meeting column (meeting, course, venue, track, racecourse or "
                  "coursename). Did you mean \"Meet\"?"},
             Case{"Meeting,Tme,No,Form,Age,Weight,Betting",
                  "The card has no race time column (time, racetime, off, offtime, timeoff or "
                  "scheduledtime). Did you mean \"Tme\"?"},
             Case{"Meeting,Time,No,Form,Age,Wieght,Betting",
                  "The card has no weight column (weight, wgt, wt, weightlb or weightkg). Did you "
                  "mean \"Wieght\"?"},
             Case{"Meeting,Time,No,Form,Age,Weight,Prices",
                  "The card has no betting position column (betting, bettingpos or "
                  "bettingposition) and no odds column (odds, price, sp, forecast, fcast, "
                  "forecastsp, forecastprice or bettingforecast). Did you mean \"Prices\"?"},
             Case{"Meeting,Time,No,Trainer,Age,Weight,Betting",
                  "The card has no form column (form)."},
         }) {
        // One data row, enough to reach the check on columns; its values are never judged.
        const CardPlan p = plan(std::string(c.headings) + "\nAscot,2.30,1,1,5,9-0,1\n");
        ASSERT_TRUE(p.refusal) << c.headings;
        EXPECT_EQ(*p.refusal, c.line);
    }
}

TEST(CardRules, ALatin1CardAndAUtf8CardGiveTheSameNames) {
    const std::string latin1 =
        HEADER + "Ascot,,2.30,,,1,Caf\xE9 Royal,1,5,9-0,,1,\n" + race_rows("Ascot", "2.30", 1, 2);
    const std::string utf8 = HEADER + "Ascot,,2.30,,,1,Caf\xC3\xA9 Royal,1,5,9-0,,1,\n" +
                             race_rows("Ascot", "2.30", 1, 2);
    EXPECT_EQ(plan(latin1).rows[0].runner.name, "Caf\xE9 Royal");
    EXPECT_EQ(plan(utf8).rows[0].runner.name, "Caf\xE9 Royal");
}

TEST(CardRules, ACharacterBeyondLatin1InAnIgnoredColumnDoesNoHarm) {
    // The Trainer cell holds characters outside Latin-1. Unlike a horse name with such a
    // character, it leaves no row out, because the column is ignored.
    const CardPlan p = plan("Meeting,Time,No,Form,Age,Weight,Betting,Trainer\n"
                            "Ascot,2.30,1,1,5,9-0,1,Zo\xC3\xAB \xE2\x9C\x93\n"
                            "Ascot,2.30,2,1,5,9-0,2,\n");
    EXPECT_EQ(p.rows_left_out(), 0);
}

TEST(CardRules, ATabSeparatedPasteReadsAsTheCommaCard) {
    std::string comma = HEADER + race_rows("Ascot", "2.30", 3);
    std::string tabs = comma;
    // race_rows never quotes or writes commas inside a field, so swapping every comma for a tab
    // keeps each field whole.
    for (char& c : tabs) {
        if (c == ',')
            c = '\t';
    }
    const CardPlan a = plan(comma);
    const CardPlan b = plan(tabs);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        EXPECT_EQ(a.rows[i].runner, b.rows[i].runner);
    EXPECT_EQ(card_totals(b), "1 meeting, 1 race, 3 runners, 0 rows left out");
}

TEST(CardRules, ATableThatIsNoCardIsRefused) {
    // Both are refusals, so the refusal is present and can be dereferenced here.
    EXPECT_EQ(*plan("").refusal, "The card is empty: it has no header row naming its columns.");
    EXPECT_EQ(*plan(HEADER).refusal, "The card has its header row but no runners.");
}

// A card in kilograms is taken as typed in kilograms, whatever units the user works in:
// its heaviest runner is not above its own top weight.
TEST(CardRules, AKilogramCardKeepsItsHeaviestRunner) {
    // 60.5 kg and 61 kg are 133.1 and 134.2 lb. The top weight is the heavier one, converted the
    // same way, so neither row is left out for being above it.
    const CardPlan p = plan("Meeting,Time,No,Form,Age,Weight,Betting\n"
                            "Ascot,2.30,1,1,5,60.5kg,1\nAscot,2.30,2,1,5,61kg,2\n");
    EXPECT_EQ(p.rows_left_out(), 0);
    EXPECT_DOUBLE_EQ(p.meetings.at(0).races.at(0).top_weight, 61 * 2.2);
}

} // namespace
