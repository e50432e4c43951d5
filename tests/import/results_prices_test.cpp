// A results sheet's prices and outcome codes for the book: read for every runner the sheet
// names, placed or not, while the places the database gets stay exactly as without them.
#include "import/card_import.h"
#include "import/results_plan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Kempton on 16 December 2026: the 4:10 of 8 runners (five named) and the 4:40 of 6 (three
// named).
std::unique_ptr<Model> kempton() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    const std::string card = "Meeting,Date,Time,Runners,No,Horse,Form,Age,Weight,Betting\n"
                             "Kempton,16/12/2026,4.10,8,1,Copper Comet,1,5,9-0,1\n"
                             "Kempton,16/12/2026,4.10,8,2,Bold Harbour,1,5,9-0,2\n"
                             "Kempton,16/12/2026,4.10,8,3,Lucky Meadow,1,5,9-0,3\n"
                             "Kempton,16/12/2026,4.10,8,4,Wild Voyager,1,5,9-0,4\n"
                             "Kempton,16/12/2026,4.10,8,5,Quiet Rascal,1,5,9-0,5\n"
                             "Kempton,16/12/2026,4.40,6,1,Golden Sparrow,1,5,9-0,1\n"
                             "Kempton,16/12/2026,4.40,6,2,Harbour Rhapsody,1,5,9-0,2\n"
                             "Kempton,16/12/2026,4.40,6,3,Midnight Lantern,1,5,9-0,3\n";
    const CardPlan plan = plan_card(read_csv(card), {{2026, 12, 16}, MAX_ENTRIES});
    EXPECT_NE(import_card(*model, plan), 0);
    return model;
}

const std::string SHEET = "Date,Course,Time,Pos,No,Horse,SP,Dec,BSP\n"
                          "16/12/2026,Kempton,4.10,1,1,COPPER COMET (IRE),11/4F,,4.2\n"
                          "16/12/2026,Kempton,4.10,2,2,Bold Harbour,,6.0,6.4\n"
                          "16/12/2026,Kempton,4.10,3,3,lucky meadow,Evs,,\n"
                          "16/12/2026,Kempton,4.10,NR,4,Wild Voyager,,,\n"
                          "16/12/2026,Kempton,4.10,PU,5,Quiet Rascal,12/1,,14.5\n"
                          "16/12/2026,Kempton,4.10,6,,Red Rum,9/1,,\n"
                          "16/12/2026,Newbury,4.10,8,1,Arkle,5/1,,\n"
                          "16/12/2026,Kempton,4.40,1,1,Golden Sparrow,abc,,\n"
                          "16/12/2026,Kempton,4.40,2,2,Mill House,2/1,,\n"
                          "16/12/2026,Kempton,4.40,VOID,3,Midnight Lantern,,,\n";

const RaceKey FOUR_TEN{"kempton", "2026-12-16", "16:10"};
const RaceKey FOUR_FORTY{"kempton", "2026-12-16", "16:40"};

ResultsPlan plan(const Model& model, bool prices) {
    return plan_results(read_csv(SHEET), model, {prices, "results.csv"});
}

PriceRecord price(const RaceKey& race, int16_t horse, const char* name, PriceKind kind, double odds,
                  const char* text, int line) {
    return PriceRecord{RunnerKey{race, horse},         "Kempton", name, kind, odds, text,
                       SourceLine{"results.csv", line}};
}

} // namespace

TEST(ResultsPrices, ThePlacesAreTheSameWithOrWithoutTheBook) {
    const auto model = kempton();
    const ResultsPlan without = plan(*model, false);
    const ResultsPlan with = plan(*model, true);
    EXPECT_EQ(with.changes, without.changes);
    EXPECT_EQ(with.problems, without.problems);
    EXPECT_EQ(results_totals(with), results_totals(without));
    // A non-runner is no placed runner: 1st, 2nd and 3rd of the 4:10 and the 4:40's 1st.
    EXPECT_EQ(with.changes.size(), 4u);
    // Without a book the price columns are ignored, as they always were.
    EXPECT_EQ(without.ignored_columns, (std::vector<std::string>{"SP", "Dec", "BSP"}));
    EXPECT_TRUE(without.prices.empty() && without.outcomes.empty() && without.finished.empty());
    EXPECT_TRUE(with.ignored_columns.empty());
    EXPECT_EQ(with.price_columns, (std::vector<std::string>{"SP", "Dec", "BSP"}));
}

TEST(ResultsPrices, StartingAndExchangePricesAndOutcomesOfEveryRunnerNamed) {
    const auto model = kempton();
    const ResultsPlan p = plan(*model, true);
    // The 4.10 is 16:10 on the 24-hour clock. The SP's favourite mark is passed over, an
    // empty SP takes the decimal column, and the name is kept as the sheet writes it.
    const std::vector<PriceRecord> expected = {
        price(FOUR_TEN, 1, "COPPER COMET (IRE)", PriceKind::Sp, 3.75, "11/4F", 2),
        price(FOUR_TEN, 1, "COPPER COMET (IRE)", PriceKind::Exchange, 4.2, "4.2", 2),
        price(FOUR_TEN, 2, "Bold Harbour", PriceKind::Sp, 6.0, "6.0", 3),
        price(FOUR_TEN, 2, "Bold Harbour", PriceKind::Exchange, 6.4, "6.4", 3),
        price(FOUR_TEN, 3, "lucky meadow", PriceKind::Sp, 2.0, "Evs", 4),
        // Pulled up, and so unplaced: its prices are kept all the same.
        price(FOUR_TEN, 5, "Quiet Rascal", PriceKind::Sp, 13.0, "12/1", 6),
        price(FOUR_TEN, 5, "Quiet Rascal", PriceKind::Exchange, 14.5, "14.5", 6),
    };
    EXPECT_EQ(p.prices, expected);
    const std::vector<OutcomeRecord> outcomes = {
        {RunnerKey{FOUR_TEN, 4}, "Kempton", "Wild Voyager", OutcomeCode::NonRunner,
         SourceLine{"results.csv", 5}},
        {RunnerKey{FOUR_TEN, 5}, "Kempton", "Quiet Rascal", OutcomeCode::PulledUp,
         SourceLine{"results.csv", 6}},
        {RunnerKey{FOUR_FORTY, 3}, "Kempton", "Midnight Lantern", OutcomeCode::Void,
         SourceLine{"results.csv", 11}},
    };
    EXPECT_EQ(p.outcomes, outcomes);
    // The runners given a finishing place: an outcome the book had for them goes.
    EXPECT_EQ(p.finished, (std::vector<RunnerKey>{
                              {FOUR_TEN, 1}, {FOUR_TEN, 2}, {FOUR_TEN, 3}, {FOUR_FORTY, 1}}));
    EXPECT_EQ(book_totals(p), "4 SPs, 3 exchange prices, 3 outcomes, 3 rows' prices not kept");
}

TEST(ResultsPrices, APriceThatFindsNoRunnerOrDoesNotReadIsListedAndNotKept) {
    const auto model = kempton();
    const ResultsPlan p = plan(*model, true);
    std::vector<std::string> lines;
    for (const ImportProblem& problem : p.book_problems)
        lines.push_back(std::to_string(problem.line) + ": " + problem.message);
    // Line 10 names horse 2 of the 4:40 as another horse: the row is left out with the
    // places' problem, and its price is not kept (no second word about it).
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "7: The race Kempton 4:10 has no runner named \"Red Rum\". Its SP is not "
                         "kept in the book.",
                         "8: The database has no race Newbury 4:10 (16 Dec, 2026). Its SP is not "
                         "kept in the book.",
                         "9: The price \"abc\" is not a price: write it as 11/4, 5-2, Evs or 3.75. "
                         "The SP is not kept in the book.",
                     }));
    ASSERT_EQ(p.problems.size(), 1u);
    EXPECT_EQ(p.problems[0].line, 10);
    EXPECT_TRUE(p.has_book_records());
}

TEST(ResultsPrices, APriceColumnTheDatabaseCannotStoreLeavesOnlyThePriceOut) {
    const auto model = kempton();
    // A curly quote in the SP: the place still comes in; the price is listed.
    const ResultsPlan p = plan_results(read_csv("Course,Date,Time,Pos,No,SP\n"
                                                "Kempton,16/12/2026,4.10,1,1,11/4\xE2\x80\x99\n"),
                                       *model, {true, "r.csv"});
    EXPECT_TRUE(p.problems.empty());
    EXPECT_EQ(p.changes.size(), 1u);
    EXPECT_TRUE(p.prices.empty());
    ASSERT_EQ(p.book_problems.size(), 1u);
    EXPECT_EQ(p.book_problems[0].message,
              "The SP \"11/4\xE2\x80\x99\" holds \xE2\x80\x99 (U+2019), a character the database "
              "cannot store: it is not kept in the book.");
}
