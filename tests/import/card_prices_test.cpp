// A card's odds kept as forecast prices: keyed as the imported runners are keyed, and only
// for the runners that come in.
#include "import/card_import.h"
#include "import/card_prices.h"
#include "model/entry_list.h"
#include "model/runner_key.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gallopex;

namespace {

const std::string CARD = "Date,Course,Time,No,Horse,Age,Weight,Form,Forecast\n"
                         "16/12/2026,Kempton,4.10,1,Lady Voyager,4,9-7,34U194,11/4F\n"
                         "16/12/2026,Kempton,4.10,2,Bold Harbour,3,8-10,95613,Evs\n"
                         "16/12/2026,Kempton,4.10,3,Harbour Dancer,7,8-6,34,\n"
                         "16/12/2026,Kempton,4.10,4,Lucky Meadow,1,9-3,235U,7/2\n"
                         "16/12/2026,Kempton,4.10,5,Scarlet Comet,4,9-5,92,abc\n"
                         "16/12/2026,Kempton,11.40,1,A Very Long Horse Name Indeed,5,9-5,1,4.5\n"
                         "16/12/2026,Kempton,11.40,2,Misty Harbour,5,9-5,1,\n";

} // namespace

TEST(CardPrices, TheCardsOddsAreForecastPricesOfTheRunnersThatComeIn) {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    const CardPlan plan = plan_card(read_csv(CARD), {{2026, 12, 16}, free_entries(*model)});
    ASSERT_TRUE(plan.can_import());
    ASSERT_NE(import_card(*model, plan), 0);

    const std::vector<PriceRecord> prices = card_forecast_prices(plan, "card.csv");
    // Horse 3 has no odds, horse 4 is left out (age 1), horse 5's odds are no price:
    // Lady Voyager at 11/4 (3.75 with the stake), Bold Harbour at evens (2.0), and the
    // 11:40's runner at decimal 4.5.
    ASSERT_EQ(prices.size(), 3u);
    const RaceKey four_ten{"kempton", "2026-12-16", "16:10"};
    EXPECT_EQ(prices[0],
              (PriceRecord{RunnerKey{four_ten, 1}, "Kempton", "Lady Voyager", PriceKind::Forecast,
                           3.75, "11/4F", SourceLine{"card.csv", 2}}));
    EXPECT_EQ(prices[1].key, (RunnerKey{four_ten, 2}));
    EXPECT_DOUBLE_EQ(prices[1].odds, 2.0);
    EXPECT_EQ(prices[1].text, "Evs");
    // Named as the database stores it (the name box holds 20 characters), so that the
    // name check finds its runner.
    EXPECT_EQ(prices[2].horse_name, "A Very Long Horse Na");
    EXPECT_EQ(prices[2].key.race.time, "11:40");
    EXPECT_DOUBLE_EQ(prices[2].odds, 4.5);

    // Each key is the key of the runner the import stored.
    for (const PriceRecord& price : prices) {
        bool found = false;
        for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
            if (race_key(*model, p) == price.key.race) {
                found = true;
                EXPECT_EQ(model->list[p].runners[price.key.horseno].name, price.horse_name);
            }
        EXPECT_TRUE(found) << price.text;
    }
}

TEST(CardPrices, ACardThatCannotBeImportedKeepsNoPrice) {
    // No age column: the card is refused as a whole.
    const CardPlan plan =
        plan_card(read_csv("Course,Time,No,Horse,Weight,Form,Odds\nKempton,4.10,1,A,9-7,1,2/1\n"),
                  {{2026, 12, 16}, MAX_ENTRIES});
    ASSERT_FALSE(plan.can_import());
    EXPECT_TRUE(card_forecast_prices(plan, "card.csv").empty());
}
