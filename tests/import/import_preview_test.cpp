/*
 * Tests card_preview, which turns a CardPlan from plan_card into a table for the user: headings,
 * one row of text cells per card row with its outcome, a problems list, a totals line and whether
 * import may proceed. Fitting a model adds a Fair price column and moves the problem column one
 * place right. Other tests cover preview_text for a terminal, results_preview, weight_shown, the
 * ignored-columns line and grouped_count. plan_of fixes the date, so cards without one show 16
 * Dec, 2026.
 */
#include "import/card_columns.h"
#include "import/card_plan.h"
#include "import/import_preview.h"
#include "import/results_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace gallopex;

namespace {

CardPlan plan_of(const std::string& csv) {
    return plan_card(read_csv(csv), {{2026, 12, 16}, MAX_ENTRIES});
}

// Three rows: a complete runner, one with no form (imported unrated), and one aged 1 (left out).
const std::string CARD = "Meeting,Time,No,Horse,Form,Age,Weight,Odds,Place\n"
                         "Ascot,2.30,1,Desert Orchid,3F1,5,9-4,5/2,1\n"
                         "Ascot,2.30,2,Red Rum,,10,10-0,evs,\n"
                         "Ascot,2.30,3,Arkle,24,1,9-0,4,\n";

TEST(ImportPreview, ShowsEveryRowWithWhatBecomesOfIt) {
    const ImportPreview preview = card_preview(plan_of(CARD), Settings{});
    ASSERT_EQ(preview.rows.size(), 3u);
    const auto texts = [&](std::size_t row) {
        std::vector<std::string> cells;
        for (const PreviewCell& cell : preview.rows[row].cells)
            cells.push_back(cell.text);
        return cells;
    };
    // The cells follow the headings, from Line through Problem. The Place "1" shows as "1st", and
    // the problem cell is empty.
    EXPECT_EQ(texts(0),
              (std::vector<std::string>{"2", "Ascot", "16 Dec, 2026", "2:30", "1", "Desert Orchid",
                                        "301301", "5", "9st 4lb", "2", "215", "1st", ""}));
    EXPECT_EQ(preview.rows[1].outcome, RowOutcome::Unrated);
    EXPECT_EQ(texts(1)[10], "not rated");
    EXPECT_EQ(preview.rows[2].outcome, RowOutcome::LeftOut);
    EXPECT_EQ(texts(2)[5], "Arkle");
    EXPECT_EQ(texts(2)[12], "The minimum Horse Age is 2 years old.");
    EXPECT_EQ(preview.totals, "1 meeting, 1 race, 2 runners, 1 row left out, 1 not rated");
    EXPECT_TRUE(preview.can_import);
    // Numbers sort as numbers; the weight by its pounds.
    EXPECT_EQ(preview.rows[0].cells[8].number, 130);
}

TEST(ImportPreview, TheFairPriceFollowsTheRatingWhenAModelIsFitted) {
    CardPlan plan = plan_of("Meeting,Time,No,Horse,Form,Age,Weight,Odds\n"
                            "Ascot,2.30,1,Desert Orchid,3F1,5,9-4,5/2\n"
                            "Ascot,2.30,2,Red Rum,,10,10-0,evs\n"
                            "Ascot,2.30,3,Arkle,24,1,9-0,4\n"
                            "Ascot,2.30,4,Mill House,121,6,9-2,3\n"
                            "Ascot,2.30,5,Best Mate,4,7,9-0,8\n"
                            "Ascot,3.00,1,Denman,11,6,10-0,2\n"
                            "Ascot,3.00,2,Kauto Star,,6,10-0,5\n");
    ASSERT_EQ(plan.rows.size(), 7u);
    ASSERT_EQ(plan.rows[1].outcome, RowOutcome::Unrated);
    ASSERT_EQ(plan.rows[2].outcome, RowOutcome::LeftOut);
    // Ratings of 300, 200 and 100 at beta = ln 2 share the 2:30 as 4/7, 2/7 and 1/7: fair
    // prices 1.75, 3.5 and 7. Denman is the only rated runner at 3:00: a certainty, 1.00.
    const int16_t ratings[] = {300, 0, 0, 200, 100, 150, 0};
    for (std::size_t r = 0; r < plan.rows.size(); ++r)
        plan.rows[r].runner.rating = ratings[r];

    // The third argument is the fitted beta. Passing it adds the Fair price heading before Place,
    // which pushes Problem from column 12 to 13.
    const ImportPreview preview = card_preview(plan, Settings{}, std::log(2.0));
    EXPECT_EQ(preview.headings,
              (std::vector<std::string>{"Line", "Meeting", "Date", "Time", "No.", "Horse", "Form",
                                        "Age", "Weight", "Betting", "Rating", "Fair price", "Place",
                                        "Problem"}));
    EXPECT_EQ(preview.problem_column, 13);
    // A fair price shows as decimal odds with a fraction in brackets. A certainty shows only 1.00,
    // and a runner without a rating gets an empty cell.
    const char* fair[] = {"1.75 (8/11)", "", "", "3.50 (5/2)", "7.00 (6/1)", "1.00", ""};
    for (std::size_t r = 0; r < preview.rows.size(); ++r) {
        ASSERT_EQ(preview.rows[r].cells.size(), 14u);
        EXPECT_EQ(preview.rows[r].cells[11].text, fair[r]) << r;
    }
    EXPECT_EQ(preview.rows[3].cells[11].number, 3.5);
    // An empty fair price has no sort number either.
    EXPECT_FALSE(preview.rows[1].cells[11].number);
    EXPECT_EQ(preview.rows[2].cells[13].text, "The minimum Horse Age is 2 years old.");

    // Without a model, the preview is as it always was.
    const ImportPreview plain = card_preview(plan, Settings{});
    EXPECT_EQ(plain.headings.size(), 13u);
    EXPECT_EQ(plain.problem_column, 12);
    EXPECT_EQ(plain.rows[0].cells.size(), 13u);
    EXPECT_EQ(plain.rows[0].cells[11].text, "");
}

// 133 lb = 9 × 14 + 7. With both flags set, the metric setting wins over pounds only.
TEST(ImportPreview, WeightsInTheUsersUnits) {
    Settings settings;
    EXPECT_EQ(weight_shown(settings, 133), "9st 7lb");
    settings.poundsonly = 1;
    EXPECT_EQ(weight_shown(settings, 133), "133lb");
    settings.metricset = 1;
    EXPECT_EQ(weight_shown(settings, 133.1), "60.5kg");
}

// Each column is padded to its widest cell. Problems are not printed in the table but listed
// separately through problem_line.
TEST(ImportPreview, TheTextForATerminal) {
    const ImportPreview preview = card_preview(plan_of(CARD), Settings{});
    EXPECT_EQ(preview_text(preview),
              "Line  Meeting  Date          Time  No.  Horse          Form    Age  Weight    "
              "Betting  Rating     Place\n"
              "2     Ascot    16 Dec, 2026  2:30  1    Desert Orchid  301301  5    9st 4lb   2  "
              "      215        1st\n"
              "3     Ascot    16 Dec, 2026  2:30  2    Red Rum                10   10st 0lb  1  "
              "      not rated         not rated\n"
              "4     Ascot    16 Dec, 2026  2:30  3    Arkle                                    "
              "                        left out\n"
              "1 meeting, 1 race, 2 runners, 1 row left out, 1 not rated\n");
    EXPECT_EQ(problem_line(preview.problems.front()),
              "line 3: Imported without a rating: the card gives no form.");
}

// A card with no meeting column is refused: import is off and the refusal text replaces the
// totals.
TEST(ImportPreview, ARefusalTakesThePlaceOfTheTotals) {
    const ImportPreview preview = card_preview(plan_of("Horse\nA\n"), Settings{});
    EXPECT_FALSE(preview.can_import);
    EXPECT_EQ(preview_text(preview).substr(0, 30), "The card has no meeting column");
}

TEST(ImportPreview, ManyIgnoredColumnsAreNamedTenAndCounted) {
    std::string header = "Meeting,Time,No,Form,Age,Weight,Betting";
    // 400,000 extra columns test that naming ignored columns stays bounded however wide the header
    // is.
    for (int i = 1; i <= 400000; ++i)
        header += ",c" + std::to_string(i);
    const CardPlan card = plan_of(header + "\nAscot,2.30,1,1,5,9-0,1\nAscot,2.30,2,1,5,9-0,2\n");
    EXPECT_EQ(card.runners(), 2);
    const ImportPreview preview = card_preview(card, Settings{});
    EXPECT_EQ(preview.ignored_columns.size(), IGNORED_NAMED);
    // Only the first IGNORED_NAMED (ten) are kept by name; the other 399,990 are only counted.
    EXPECT_EQ(preview.ignored_more, 399990u);
    EXPECT_EQ(ignored_columns_text(preview),
              "\"c1\", \"c2\", \"c3\", \"c4\", \"c5\", \"c6\", \"c7\", \"c8\", \"c9\", \"c10\" "
              "... and 399,990 more");

    Model empty;
    reset_model(empty);
    // A results sheet has no use for Form, Age, Weight and Betting either.
    const ImportPreview results = results_preview(plan_results(read_csv(header + "\n"), empty));
    EXPECT_EQ(results.ignored_more, 399994u);
}

TEST(ImportPreview, IgnoredColumnsAsOneLine) {
    ImportPreview preview;
    // No ignored columns give an empty line, and "... and N more" appears only when ignored_more
    // is above 0.
    EXPECT_EQ(ignored_columns_text(preview), "");
    preview.ignored_columns = {"Trainer", "Jockey"};
    EXPECT_EQ(ignored_columns_text(preview), "\"Trainer\", \"Jockey\"");
    preview.ignored_more = 1;
    EXPECT_EQ(ignored_columns_text(preview), "\"Trainer\", \"Jockey\" ... and 1 more");
}

TEST(ImportPreview, CountsGroupTheirThousands) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {399990, "399,990"}, {1234567, "1,234,567"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(grouped_count(count), text);
}

} // namespace
