// Actual results from a sheet: matched to the races of the open database, checked as the
// race editor's place selectors check them.
#include "import/card_import.h"
#include "import/results_plan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Ascot on two days: 2:30 (12 runners) and 3:05 (6 runners) on the 16th, 2:30 again on
// the 17th; no results entered yet.
std::unique_ptr<Model> evening() {
    // Builds the model the first tests share by importing one card: each of its three races gets
    // card rows for horses 1 to 6 only, so the two 12-runner races have no rows past horse 6.
    auto model = std::make_unique<Model>();
    reset_model(*model);
    // The Runners column gives each race its declared field, 12 for both 2:30s and 6 for the 3:05.
    // The later tests show it sets both the highest horse number allowed and how many places a
    // 6-runner result stores.
    std::string card = "Meeting,Date,Time,Runners,No,Form,Age,Weight,Betting\n";
    for (const char* race : {"2026-12-16,2.30,12", "2026-12-16,3.05,6", "2026-12-17,2.30,12"}) {
        // Each race string fills Date, Time and Runners after the meeting name. A row reads, for
        // example, "Ascot,2026-12-16,2.30,12,3,1,5,9-0,3": horse 3, Form 1, Age 5, Weight 9-0,
        // Betting 3.
        for (int n = 1; n <= 6; ++n)
            card += std::string("Ascot,") + race + "," + std::to_string(n) + ",1,5,9-0," +
                    std::to_string(n) + "\n";
    }
    const CardPlan plan = plan_card(read_csv(card), {{2026, 12, 16}, MAX_ENTRIES});
    // The import is expected to report 1. The positions listed on plan() below (meetings at 1 and
    // 4, races at 2, 3 and 5) are what the tests reach through at().
    EXPECT_EQ(import_card(*model, plan), 1);
    return model;
}

// Positions: Ascot 16th at 1, its 2:30 at 2, 3:05 at 3; Ascot 17th at 4, its 2:30 at 5.
ResultsPlan plan(const Model& model, const std::string& rows) {
    return plan_results(read_csv("Course,Date,Time,No,Pos\n" + rows), model);
}

// Joins each problem's line and message as "4: ..." so that a whole list of problems compares with
// one EXPECT_EQ, in the order the plan found them.
std::vector<std::string> messages(const ResultsPlan& p) {
    std::vector<std::string> lines;
    for (const ImportProblem& problem : p.problems)
        lines.push_back(std::to_string(problem.line) + ": " + problem.message);
    return lines;
}

TEST(ResultsImport, PlacesFillTheMatchingRaces) {
    auto model = evening();
    // A lower-case course name still matches, the third row's "2:30" matches the card's 2.30, and
    // the PU row gives neither a place nor a problem.
    const ResultsPlan p = plan(*model, "ascot,16/12/2026,2.30,4,1\nAscot,16/12/2026,2.30,2,2\n"
                                       "Ascot,16/12/2026,2:30,6,3\nAscot,16/12/2026,2.30,1,5\n"
                                       "Ascot,16/12/2026,2.30,3,PU\nAscot,2026-12-17,2.30,5,1\n");
    // gtest evaluates the streamed front() only when the check fails, so it never runs on the
    // empty list a passing test leaves.
    EXPECT_TRUE(p.problems.empty()) << messages(p).front();
    // The four places are 1st to 3rd of the 16th's 2:30 and 1st of the 17th's; the 5th-place row
    // and the PU row are neither places nor rows left out.
    EXPECT_EQ(results_totals(p), "2 races, 4 places, 0 rows left out");
    // rows[3] is the fourth data row (horse 1, placed 5th); it is marked Unused and takes no slot
    // of the place array checked below.
    EXPECT_EQ(p.rows[3].outcome, RowOutcome::Unused);
    import_results(*model, p);
    // actuals.place is indexed by place and holds the horse number: index 1 holds horse 4, index 2
    // horse 2 and index 3 horse 6, while indices 0 and 4 stay 0.
    EXPECT_EQ(at(*model, 2).actuals.place, (std::array<int16_t, 5>{0, 4, 2, 6, 0}));
    // Position 5, the 17th's 2:30, gets only its winner, horse 5, from the row dated in ISO form.
    EXPECT_EQ(at(*model, 5).actuals.place, (std::array<int16_t, 5>{0, 5, 0, 0, 0}));
}

TEST(ResultsImport, UnmatchedAndAmbiguousRowsAreLeftOut) {
    auto model = evening();
    // With the date empty, course and time alone must pick the race. The 3:05 is held once and
    // matches, giving the one change; the 2:30 is held on both days and is refused as ambiguous.
    const ResultsPlan p = plan(*model, "Newbury,,2.30,1,1\nAscot,,4.10,1,1\nAscot,,2.30,1,1\n"
                                       "Ascot,18/12/2026,2.30,1,1\nAscot,,3.05,1,1\n");
    EXPECT_EQ(messages(p),
              (std::vector<std::string>{
                  "2: The database has no race Newbury 2:30.",
                  "3: The database has no race Ascot 4:10.",
                  "4: The database has 2 races Ascot 2:30, on 16 Dec, 2026 and 17 Dec, 2026; give "
                  "the date to tell them apart.",
                  "5: The database has no race Ascot 2:30 (18 Dec, 2026).",
              }));
    EXPECT_EQ(p.changes.size(), 1u);
    // can_import is still true with four problems and one change.
    EXPECT_TRUE(p.can_import());
}

TEST(ResultsImport, TheChecksOfThePlaceSelectors) {
    auto model = evening();
    const ResultsPlan p = plan(*model, "Ascot,16/12/2026,3.05,7,1\nAscot,16/12/2026,3.05,1,3\n"
                                       "Ascot,16/12/2026,3.05,2,1\nAscot,16/12/2026,3.05,3,1\n"
                                       "Ascot,16/12/2026,3.05,2,2\n");
    EXPECT_EQ(messages(p),
              (std::vector<std::string>{
                  "2: The Horse Number must be no more than the Number of Runners Declared.",
                  "3: The place 3rd is not stored: a race of 6 runners takes places up to 2nd.",
                  "5: The place 1st is given twice for this race (first on line 4).",
                  "6: You have already specified that this horse came 1st. Please check and "
                  "re-enter.",
              }));
    // ResultChange reads here as {position, place, horse, horse replaced}: position 3, 1st, horse
    // 2, with 0 because nobody is replaced. A later test shows 4 in the last field where a row
    // replaces horse 4.
    EXPECT_EQ(p.changes, (std::vector<ResultChange>{{3, 1, 2, 0}}));
    EXPECT_EQ(p.rows_left_out(), 3);
}

// The 3rd of a race of 6, the 4th of a race of 11: the result has no such place, and the
// sheet is right to give it. The row is a note, not a row left out.
TEST(ResultsImport, APlaceTheRaceDoesNotTakeIsANote) {
    auto model = evening();
    // Four places in the 6-runner 3:05: the first two are stored, the 3rd and 4th become notes,
    // and no row counts as left out.
    const ResultsPlan p = plan(*model, "Ascot,16/12/2026,3.05,1,1\nAscot,16/12/2026,3.05,2,2\n"
                                       "Ascot,16/12/2026,3.05,3,3\nAscot,16/12/2026,3.05,4,4\n");
    EXPECT_EQ(p.rows_left_out(), 0);
    EXPECT_EQ(p.rows[2].outcome, RowOutcome::Unused);
    EXPECT_EQ(p.rows[3].outcome, RowOutcome::Unused);
    ASSERT_EQ(p.problems.size(), 2u);
    EXPECT_EQ(p.problems[0], (ImportProblem{4, ProblemKind::Note,
                                            "The place 3rd is not stored: a race of 6 runners "
                                            "takes places up to 2nd."}));
    EXPECT_EQ(p.problems[1].kind, ProblemKind::Note);
    EXPECT_EQ(p.changes, (std::vector<ResultChange>{{3, 1, 1, 0}, {3, 2, 2, 0}}));
    // With one race the total says "race", in the singular.
    EXPECT_EQ(results_totals(p), "1 race, 2 places, 0 rows left out");
}

TEST(ResultsImport, AReplacedPlaceIsListedAndAHorseKeepsOnePlace) {
    auto model = evening();
    // Stored places are set by hand before planning (horse 4 1st, horse 2 2nd, horse 6 3rd), so
    // the plan checks the sheet against what the database already holds.
    at(*model, 2).actuals.place = {0, 4, 2, 6, 0};
    const ResultsPlan p = plan(*model, "Ascot,16/12/2026,2.30,9,1\nAscot,16/12/2026,2.30,6,2\n");
    // Replacing the stored winner is listed as a problem, yet the change is kept. Giving horse 6
    // 2nd clashes with its stored 3rd and is refused. Horse 9 passes because this race declares 12
    // runners.
    EXPECT_EQ(messages(p), (std::vector<std::string>{
                               "2: Replaces horse 4 as 1st.",
                               "3: You have already specified that this horse came 3rd. Please "
                               "check and re-enter.",
                           }));
    EXPECT_EQ(p.changes, (std::vector<ResultChange>{{2, 1, 9, 4}}));
    EXPECT_EQ(p.rows_left_out(), 1);
}

TEST(ResultsImport, ASheetWithoutItsColumnsIsRefused) {
    auto model = evening();
    // "Runner" is not among the name headers and "Fin. Psn" is not among the place headers, so
    // both columns count as missing; the sheet's lack of a Date column is not mentioned.
    const ResultsPlan p =
        plan_results(read_csv("Course,Time,Runner,Fin. Psn\nAscot,2.30,A,1\n"), *model);
    // ASSERT rather than EXPECT, because the next line dereferences the optional refusal.
    ASSERT_TRUE(p.refusal);
    // Each missing column gets its own sentence, joined by a newline and naming every accepted
    // header. For the place column, the unmatched "Fin. Psn" is offered as a guess.
    EXPECT_EQ(*p.refusal, "The results sheet has no horse number column (number, no, num, "
                          "horseno, horsenumber, cloth, clothno, saddlecloth, saddleclothno or "
                          "racecardno) and no horse name column (name, horse or horsename).\n"
                          "The results sheet has no finishing place column (place, pos, position, "
                          "result or finish). Did you mean \"Fin. Psn\"?");
    // A sheet of names needs no numbers.
    EXPECT_FALSE(plan_results(read_csv("Course,Time,Horse,Pos\nAscot,2.30,A,1\n"), *model).refusal);
}

// A results sheet reads the meeting, date, time, horse and place: its other columns, the
// starting prices among them, are listed as ignored.
TEST(ResultsImport, EveryColumnNotReadIsListedAsIgnored) {
    auto model = evening();
    // A header with no rows: Course, Date, Time, No and Pos are all read, so nothing is listed as
    // ignored.
    const ResultsPlan p = plan(*model, "");
    EXPECT_EQ(p.ignored_columns, std::vector<std::string>{});
    // The Horse column is read but left empty here, so the number decides. The other columns are
    // listed in header order, including the repeated Course, since the first Course is the column
    // read.
    const ResultsPlan sp = plan_results(
        read_csv("Course,Date,Time,Pos,No,Horse,SP,Jockey,Wgt,Age,Form,Trainer,Course\n"
                 "Ascot,16/12/2026,2.30,1,4,,5/2,A Rider,9-0,5,1,A Trainer,Ascot\n"),
        *model);
    EXPECT_EQ(sp.ignored_columns, (std::vector<std::string>{"SP", "Jockey", "Wgt", "Age", "Form",
                                                            "Trainer", "Course"}));
    EXPECT_EQ(sp.changes, (std::vector<ResultChange>{{2, 1, 4, 0}}));
}

// --- Meetings held twice on one day, and results by name -----------------------------------

// Two meetings named Ascot on the 16th, each with a 2:30 of 8 runners (horses named A1..A8
// and B1..B8, "Sea The Stars (IRE)" as B3 and "Kauto Star" as both A5 and B5) and a 3:05
// of 6 (C1..C6, with a second "C2" as horse 4); the second meeting's 3:05 is at 2:30 as
// well. Positions: meeting 1, its 2:30 at 2, 3:05 at 3; meeting 4, its 2:30 at 5, its
// other 2:30 at 6.
std::unique_ptr<Model> two_meetings_at_ascot() {
    // Builds a day of two meetings with the same name and date by importing two cards, one after
    // the other, into one model.
    auto model = std::make_unique<Model>();
    reset_model(*model);
    for (const char* meeting : {"A", "B"}) {
        std::string card = "Meeting,Date,Time,No,Horse,Form,Age,Weight,Betting\n";
        for (int n = 1; n <= 8; ++n) {
            // Gives names such as "A3" or "B7". Horse 5 is "Kauto Star" in both meetings, so that
            // name alone cannot tell them apart, and B3 carries a country code for the
            // name-matching cases.
            std::string name = meeting + std::to_string(n);
            if (n == 5)
                name = "Kauto Star";
            else if (*meeting == 'B' && n == 3)
                name = "Sea The Stars (IRE)";
            card += "Ascot,16/12/2026,2.30," + std::to_string(n) + "," + name + ",1,5,9-0," +
                    std::to_string(n) + "\n";
        }
        // The 3:05 names are the same in both meetings: C1 to C6, with horse 4 written C2 again,
        // so "C2" fits two runners of one race.
        for (int n = 1; n <= 6; ++n)
            card += "Ascot,16/12/2026,3.05," + std::to_string(n) + ",C" +
                    std::to_string(n == 4 ? 2 : n) + ",1,5,9-0," + std::to_string(n) + "\n";
        // Each card is planned and imported on its own, and the second meeting lands at positions
        // 4 to 6, after the first meeting's 1 to 3.
        const CardPlan p = plan_card(read_csv(card), {{2026, 12, 16}, MAX_ENTRIES});
        EXPECT_TRUE(p.problems.empty());
        import_card(*model, p);
    }
    // Position 6 is the second meeting's 3:05. Moving it to 2:30 gives that meeting two races at
    // 2:30 and leaves the 3:05 to the first meeting only.
    at(*model, 6).details.racetime = "2:30";
    return model;
}

struct MatchCase {
    // The case name is printed by PrintTo and used as the test name's suffix, so it must be unique
    // and made only of letters, digits and underscores.
    const char* what;
    std::string rows; // under "Course,Date,Time,No,Horse,Pos"
    // The expected changes in plan order, as {position, place, horse, horse replaced}.
    std::vector<ResultChange> changes;
    // The expected problems, formatted by messages() as "line: message".
    std::vector<std::string> problems;
};

// Lets gtest print a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.what;
}

class ResultsMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ResultsMatching, FindsTheRaceAndTheRunnerOrSaysWhy) {
    const MatchCase& c = GetParam();
    // Each case builds a fresh model, so no case sees another's data.
    auto model = two_meetings_at_ascot();
    const ResultsPlan p =
        plan_results(read_csv("Course,Date,Time,No,Horse,Pos\n" + c.rows), *model);
    EXPECT_EQ(messages(p), c.problems);
    EXPECT_EQ(p.changes, c.changes);
}

// "a 3" reaches A3 at position 2 (blanks ignored) and "sea the stars" reaches B3 at 5 (country
// ignored). "B4" picks position 5 over 6, whose runners are all named C. The undated 3.05 fits
// only position 3, since the other 3:05 was moved to 2:30.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsMatching,
    ::testing::Values(
        MatchCase{"same_day_meetings_without_names",
                  "Ascot,16/12/2026,2.30,1,,1\n",
                  {},
                  {"2: The database has 2 meetings named Ascot on 16 Dec, 2026, each with a race "
                   "at 2:30: give the horse's name, or rename one of the meetings (in the "
                   "database and on the sheet), to tell them apart."}},
        MatchCase{"the_same_without_the_date",
                  "Ascot,,3.05,1,,1\nAscot,,2.30,2,,1\n",
                  {{3, 1, 1, 0}},
                  {"3: The database has 2 meetings named Ascot on 16 Dec, 2026, each with a race "
                   "at 2:30: give the horse's name, or rename one of the meetings (in the "
                   "database and on the sheet), to tell them apart."}},
        MatchCase{"a_name_in_one_of_them_tells_them_apart",
                  "Ascot,16/12/2026,2.30,,a 3,1\nAscot,16/12/2026,2.30,3,sea the stars,1\n",
                  {{2, 1, 3, 0}, {5, 1, 3, 0}},
                  {}},
        MatchCase{"a_name_in_both",
                  "Ascot,16/12/2026,2.30,,Kauto Star,1\n",
                  {},
                  {"2: The database has 2 meetings named Ascot on 16 Dec, 2026, each with a race "
                   "at 2:30, and \"Kauto Star\" runs in more than one of them: rename one of the "
                   "meetings (in the database and on the sheet) to tell them apart."}},
        MatchCase{"a_name_in_neither",
                  "Ascot,16/12/2026,2.30,,Arkle,1\n",
                  {},
                  {"2: The database has 2 meetings named Ascot on 16 Dec, 2026, each with a race "
                   "at 2:30, and none of them has a runner named \"Arkle\"."}},
        MatchCase{"two_races_at_one_time_in_one_meeting",
                  "Ascot,16/12/2026,2.30,,B4,1\n",
                  {{5, 1, 4, 0}},
                  {}},
        MatchCase{"by_name_with_case_blanks_punctuation_and_country_ignored",
                  "Ascot,16/12/2026,3.05,,c-1,1\nAscot,16/12/2026,3.05,,C 3 (FR),2\n",
                  {{3, 1, 1, 0}, {3, 2, 3, 0}},
                  {}},
        MatchCase{"a_name_on_two_runners_is_a_problem_not_a_guess",
                  "Ascot,16/12/2026,3.05,,C2,1\n",
                  {},
                  {"2: 2 runners of Ascot 3:05 are named \"C2\" (horses 2 and 4): give the horse "
                   "number to tell them apart."}},
        MatchCase{"no_runner_of_that_name",
                  "Ascot,16/12/2026,3.05,,Arkle,1\n",
                  {},
                  {"2: The race Ascot 3:05 has no runner named \"Arkle\"."}},
        MatchCase{"the_number_decides_between_runners_of_one_name",
                  "Ascot,16/12/2026,3.05,4,C2,1\n",
                  {{3, 1, 4, 0}},
                  {}},
        MatchCase{"a_number_and_a_name_that_disagree",
                  "Ascot,16/12/2026,3.05,1,C3,1\nAscot,16/12/2026,3.05,3,C3,2\n",
                  {{3, 2, 3, 0}},
                  {"2: The sheet names horse 1 of Ascot 3:05 \"C3\", but the database's horse 1 "
                   "is \"C1\"."}},
        MatchCase{"neither_number_nor_name",
                  "Ascot,16/12/2026,3.05,,,1\n",
                  {},
                  {"2: The row gives neither a horse number nor a horse name."}}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.what); });

// One meeting with two races at one time (the race editor changed one's time).
TEST(ResultsImport, TwoRacesAtOneTimeOfOneMeeting) {
    auto model = evening();
    // Moves the 3:05 at position 3 to 2:30, so the one Ascot meeting of the 16th holds two 2:30
    // races, and a row giving only a number cannot choose between them.
    at(*model, 3).details.racetime = "2:30";
    const ResultsPlan p = plan(*model, "Ascot,16/12/2026,2.30,1,1\n");
    EXPECT_EQ(messages(p), std::vector<std::string>{
                               "2: The meeting Ascot of 16 Dec, 2026 has 2 races at 2:30: give the "
                               "horse's name, or change the time of one of them in the race "
                               "editor, to tell them apart."});
}

// A name longer than the wizard's box is stored cut to 20 characters; the sheet gives it
// in full.
TEST(ResultsImport, ANameCutToTheBoxIsFoundByItsFullName) {
    auto model = evening();
    // "Sir Gallahad The Sec" is 20 characters, the cut form of horse 2's full name in the 3:05.
    at(*model, 3).runners[2].name = "Sir Gallahad The Sec"; // typed "... Second (GB)"
    // The sheet gives only the name, in capitals and with its country code, and has no number
    // column to fall back on.
    const ResultsPlan p = plan_results(
        read_csv(
            "Course,Date,Time,Horse,Pos\nAscot,16/12/2026,3.05,SIR GALLAHAD THE SECOND (GB),1\n"),
        *model);
    EXPECT_TRUE(p.problems.empty()) << messages(p).front();
    EXPECT_EQ(p.changes, (std::vector<ResultChange>{{3, 1, 2, 0}}));
}

} // namespace
