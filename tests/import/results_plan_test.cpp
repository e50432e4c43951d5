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
    auto model = std::make_unique<Model>();
    reset_model(*model);
    std::string card = "Meeting,Date,Time,Runners,No,Form,Age,Weight,Betting\n";
    for (const char* race : {"2026-12-16,2.30,12", "2026-12-16,3.05,6", "2026-12-17,2.30,12"}) {
        for (int n = 1; n <= 6; ++n)
            card += std::string("Ascot,") + race + "," + std::to_string(n) + ",1,5,9-0," +
                    std::to_string(n) + "\n";
    }
    const CardPlan plan = plan_card(read_csv(card), {{2026, 12, 16}, MAX_ENTRIES});
    EXPECT_EQ(import_card(*model, plan), 1);
    return model;
}

// Positions: Ascot 16th at 1, its 2:30 at 2, 3:05 at 3; Ascot 17th at 4, its 2:30 at 5.
ResultsPlan plan(const Model& model, const std::string& rows) {
    return plan_results(read_csv("Course,Date,Time,No,Pos\n" + rows), model);
}

std::vector<std::string> messages(const ResultsPlan& p) {
    std::vector<std::string> lines;
    for (const ImportProblem& problem : p.problems)
        lines.push_back(std::to_string(problem.line) + ": " + problem.message);
    return lines;
}

TEST(ResultsImport, PlacesFillTheMatchingRaces) {
    auto model = evening();
    const ResultsPlan p = plan(*model, "ascot,16/12/2026,2.30,4,1\nAscot,16/12/2026,2.30,2,2\n"
                                       "Ascot,16/12/2026,2:30,6,3\nAscot,16/12/2026,2.30,1,5\n"
                                       "Ascot,16/12/2026,2.30,3,PU\nAscot,2026-12-17,2.30,5,1\n");
    EXPECT_TRUE(p.problems.empty()) << messages(p).front();
    EXPECT_EQ(results_totals(p), "2 races, 4 places, 0 rows left out");
    EXPECT_EQ(p.rows[3].outcome, RowOutcome::Unused);
    import_results(*model, p);
    EXPECT_EQ(at(*model, 2).actuals.place, (std::array<int16_t, 5>{0, 4, 2, 6, 0}));
    EXPECT_EQ(at(*model, 5).actuals.place, (std::array<int16_t, 5>{0, 5, 0, 0, 0}));
}

TEST(ResultsImport, UnmatchedAndAmbiguousRowsAreLeftOut) {
    auto model = evening();
    const ResultsPlan p = plan(*model, "Newbury,,2.30,1,1\nAscot,,4.10,1,1\nAscot,,2.30,1,1\n"
                                       "Ascot,18/12/2026,2.30,1,1\nAscot,,3.05,1,1\n");
    EXPECT_EQ(messages(p),
              (std::vector<std::string>{
                  "2: The database has no race Newbury 2:30.",
                  "3: The database has no race Ascot 4:10.",
                  "4: The database has 2 races Ascot 2:30; give the date to tell them apart.",
                  "5: The database has no race Ascot 2:30 (18 Dec, 2026).",
              }));
    EXPECT_EQ(p.changes.size(), 1u);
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
    EXPECT_EQ(p.changes, (std::vector<ResultChange>{{3, 1, 2, 0}}));
}

TEST(ResultsImport, AReplacedPlaceIsListedAndAHorseKeepsOnePlace) {
    auto model = evening();
    at(*model, 2).actuals.place = {0, 4, 2, 6, 0};
    const ResultsPlan p = plan(*model, "Ascot,16/12/2026,2.30,9,1\nAscot,16/12/2026,2.30,6,2\n");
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
    const ResultsPlan p = plan_results(read_csv("Course,Time,Horse\nAscot,2.30,A\n"), *model);
    ASSERT_TRUE(p.refusal);
    EXPECT_EQ(*p.refusal, "The results sheet has no horse number column (number, no, horseno, "
                          "horsenumber, cloth or saddlecloth).\n"
                          "The results sheet has no finishing place column (place, pos, position, "
                          "result or finish).");
}

} // namespace
