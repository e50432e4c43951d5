// The fair prices of a race of the open database with the book's prices and outcomes: which
// runners take part and at which price, the book's fit and settings read, and the Kempton
// 4:40 of tests/support/book_evening.h worked by hand.
#include "book_evening.h"
#include "commands/fair_prices.h"
#include "files.h"
#include "import/results_plan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gallopex;
using gallopex::testing::book_evening;
using gallopex::testing::BOOK_EVENING_RESULTS;
using gallopex::testing::TempDir;

namespace {

constexpr int16_t RACE_440 = 3; // Mill House 200, Kauto Star 190 (a non-runner), Best Mate 120

// The results sheet's prices and outcomes, and forecasts for the 4:40 as a card gives them.
BookIndex evening_index(const Model& model) {
    BookIndex index;
    const ResultsPlan plan = plan_results(read_csv(BOOK_EVENING_RESULTS), model, {true, "r.csv"});
    for (const PriceRecord& price : plan.prices)
        index.add(price);
    for (const OutcomeRecord& outcome : plan.outcomes)
        index.add(outcome);
    const RaceKey four_forty{"kempton", "2026-12-16", "16:40"};
    index.add_price(four_forty, 1, PriceKind::Forecast, 2.0, "Mill House", "Evs", "card.csv", 2);
    index.add_price(four_forty, 3, PriceKind::Forecast, 8.0, "Best Mate", "7/1", "card.csv", 4);
    return index;
}

std::array<RunnerBook, MAX_RUNNERS + 1> kept_for(const Model& model, int16_t race,
                                                 const BookIndex& index) {
    std::vector<RefusedEntry> refused;
    return runner_book(model, race, index, refused);
}

} // namespace

TEST(FairPriceEntries, TheRatedRunnersAtThePriceOnOfferAndWhoRuns) {
    const auto model = book_evening();
    const BookIndex index = evening_index(*model);
    const auto kept = kept_for(*model, RACE_440, index);
    struct Offer {
        OfferedPrice offer;
        double prices[3]; // of horses 1 to 3; 0 for none
    };
    const Offer offers[] = {
        {OfferedPrice::Forecast, {2.0, 0, 8.0}},
        {OfferedPrice::Sp, {2.5, 0, 3.0}},       // 6/4 and 2/1
        {OfferedPrice::Exchange, {2.6, 0, 3.1}}, // the non-runner has none
    };
    for (const Offer& o : offers) {
        const std::vector<FairPriceEntry> entries =
            fair_price_entries(*model, RACE_440, kept, o.offer);
        ASSERT_EQ(entries.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(entries[i].horseno, static_cast<int16_t>(i + 1));
            EXPECT_EQ(entries[i].offered.value_or(0), o.prices[i]) << offered_price_words(o.offer);
        }
        EXPECT_EQ(entries[0].rating, 200);
        EXPECT_TRUE(entries[0].runs);
        EXPECT_FALSE(entries[1].runs); // Kauto Star: NR
        EXPECT_TRUE(entries[2].runs);
    }
    // The void 5:40: nobody runs. The 5:10's unrated See More Business is left out.
    for (const FairPriceEntry& entry :
         fair_price_entries(*model, 5, kept_for(*model, 5, index), OfferedPrice::Sp))
        EXPECT_FALSE(entry.runs) << entry.horseno;
    EXPECT_EQ(fair_price_entries(*model, 4, kept_for(*model, 4, index), OfferedPrice::Sp).size(),
              3u);
}

TEST(FairPriceEntries, TheFourFortyWorkedByHand) {
    // beta = 2 over Mill House (200) and Best Mate (120); Kauto Star does not run. Mill
    // House's chance is 1 / (1 + exp(-2 x 0.8)) = 1 / 1.2018965 = 0.8320184, Best Mate's
    // 0.1679816: fair prices 1.2019 (1/5) and 5.9530 (5/1).
    // At SP Mill House's 6/4 is worth 0.8320184 x 2.5 - 1 = +108.0 %, the quarter Kelly
    // stake 0.25 x 1.0800460 / 1.5 = 18 % of the bank held to 5 %: 5 points of 100. Best
    // Mate's 2/1 is worth 0.1679816 x 3 - 1 = -49.6 %: no bet.
    const auto model = book_evening();
    const BookIndex index = evening_index(*model);
    const std::vector<FairRunner> fair = race_fair_prices(
        2.0,
        fair_price_entries(*model, RACE_440, kept_for(*model, RACE_440, index), OfferedPrice::Sp),
        value_rule(StakeSettings{}));
    ASSERT_EQ(fair.size(), 2u);
    EXPECT_EQ(fair[0].horseno, 1);
    EXPECT_NEAR(fair[0].chance, 0.8320184, 5e-8);
    EXPECT_EQ(fair_price_text(fair[0]), "1.20 (1/5)");
    EXPECT_NEAR(*fair[0].value, 1.0800460, 5e-7);
    EXPECT_TRUE(fair[0].value_bet);
    EXPECT_NEAR(fair[0].kelly_stake, 5, 1e-12);
    EXPECT_EQ(fair[1].horseno, 3);
    EXPECT_NEAR(fair[1].chance, 0.1679816, 5e-8);
    EXPECT_EQ(fair_price_text(fair[1]), "5.95 (5/1)");
    EXPECT_NEAR(*fair[1].value, -0.4960552, 5e-7);
    EXPECT_FALSE(fair[1].value_bet);
    EXPECT_EQ(fair[1].kelly_stake, 0);
}

TEST(FairPriceSetup, TheBooksFitAndSettings) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    FairPriceSetup setup;
    ASSERT_FALSE(read_fair_price_setup(book, setup));
    EXPECT_FALSE(setup.model.beta);
    EXPECT_EQ(setup.model.note.rfind("No model fitted yet", 0), 0u);
    EXPECT_EQ(setup.stakes, StakeSettings{});

    KeptFit fit;
    fit.status = "fitted";
    fit.beta_rating = 1.75;
    fit.races = 60;
    fit.fitted_at = "2026-12-17T08:00:00Z";
    ASSERT_FALSE(book.keep_fit(fit));
    ASSERT_FALSE(book.set_stake_settings({0.2, 0.5, 40}));
    ASSERT_FALSE(read_fair_price_setup(book, setup));
    EXPECT_EQ(setup.model.beta, 1.75);
    EXPECT_EQ(setup.stakes, (StakeSettings{0.2, 0.5, 40}));
    const ValueRule rule = value_rule(setup.stakes);
    EXPECT_EQ(rule.threshold, 0.2);
    EXPECT_EQ(rule.kelly.fraction, 0.5);
    EXPECT_EQ(rule.kelly.cap, 0.05);
    EXPECT_EQ(rule.bank, 40);
}
