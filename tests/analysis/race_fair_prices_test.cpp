// A race's fair prices, value and Kelly stakes as the windows and the sheet show them, on a
// race worked by hand; and the kept fit that they come from, or why there is none.
#include "analysis/race_fair_prices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace gallopex;

namespace {

// Rated 300, 200 and 100 at beta = ln 2: weights 1, 1/2 and 1/4 of the top one's, chances
// 4/7, 2/7 and 1/7, fair prices 1.75, 3.5 and 7. Horse 4 is not rated and horse 5 (rated
// 250) does not run: neither takes any of the chance.
std::vector<FairPriceEntry> worked_race(double price_1, double price_2, double price_3) {
    return {
        {1, 300, true, price_1}, {2, 200, true, price_2}, {3, 100, true, price_3},
        {4, 0, true, 2.0},       {5, 250, false, 2.0},
    };
}

struct FairCase {
    int16_t horseno;
    double chance;
    const char* fair;
    double value;
    bool value_bet;
    double stake; // of a bank of 100 points
};

TEST(RaceFairPrices, AWorkedRace) {
    ValueRule rule;
    rule.bank = 100;
    // On offer: horse 1 at evens (2.0), horse 2 at 3/1 (4.0), horse 3 at 6.7/1 (7.7).
    const std::vector<FairRunner> fair =
        race_fair_prices(std::log(2.0), worked_race(2.0, 4.0, 7.7), rule);
    const FairCase cases[] = {
        // 4/7 x 2 - 1 = 1/7 = 14.3 %: value; a quarter of (1/7) / 1 is 3.571 % of the bank.
        {1, 4.0 / 7, "1.75 (8/11)", 1.0 / 7, true, 100 * 0.25 / 7},
        // 2/7 x 4 - 1 = 1/7 again; a quarter of (1/7) / 3 is 1.190 %.
        {2, 2.0 / 7, "3.50 (5/2)", 1.0 / 7, true, 100 * 0.25 / 21},
        // 1/7 x 7.7 - 1 = 10 % exactly: value at the threshold; a quarter of 0.1 / 6.7.
        {3, 1.0 / 7, "7.00 (6/1)", 0.1, true, 100 * 0.25 * 0.1 / 6.7},
    };
    ASSERT_EQ(fair.size(), 3u);
    double chances = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const FairCase& c = cases[i];
        const FairRunner& runner = fair[i];
        EXPECT_EQ(runner.horseno, c.horseno);
        EXPECT_NEAR(runner.chance, c.chance, 1e-15) << c.horseno;
        EXPECT_EQ(fair_price_text(runner), c.fair) << c.horseno;
        ASSERT_TRUE(runner.value) << c.horseno;
        EXPECT_NEAR(*runner.value, c.value, 1e-14) << c.horseno;
        EXPECT_EQ(runner.value_bet, c.value_bet) << c.horseno;
        EXPECT_NEAR(runner.kelly_stake, c.stake, 1e-12) << c.horseno;
        chances += runner.chance;
    }
    EXPECT_NEAR(chances, 1, 1e-15);
    EXPECT_EQ(fair_runner(fair, 4), nullptr);
    EXPECT_EQ(fair_runner(fair, 5), nullptr);
    EXPECT_EQ(fair_runner(fair, 2), &fair[1]);
}

TEST(RaceFairPrices, TheUsersThresholdFractionAndBank) {
    // At 15 % the 14.3 % of horses 1 and 2 is no longer value; their stakes stay.
    ValueRule rule;
    rule.threshold = 0.15;
    rule.bank = 200;
    std::vector<FairRunner> fair =
        race_fair_prices(std::log(2.0), worked_race(2.0, 4.0, 7.7), rule);
    EXPECT_FALSE(fair[0].value_bet);
    EXPECT_FALSE(fair[1].value_bet);
    EXPECT_NEAR(fair[0].kelly_stake, 200 * 0.25 / 7, 1e-12);
    // The full Kelly stake of horse 1, 14.3 % of the bank, is held to 5 %: 10 points of 200;
    // horse 2's full 4.76 % is not held.
    rule.kelly.fraction = 1;
    fair = race_fair_prices(std::log(2.0), worked_race(2.0, 4.0, 7.7), rule);
    EXPECT_NEAR(fair[0].kelly_stake, 10, 1e-12);
    EXPECT_NEAR(fair[1].kelly_stake, 200.0 / 21, 1e-12);
}

TEST(RaceFairPrices, NoPriceOnOfferNoValue) {
    ValueRule rule;
    rule.bank = 100;
    // Horse 1 has no price, horse 2 one that is no price (1.0), horse 3 a short one: 1/7 at
    // 5.0 is -28.6 %, no value and no stake.
    const std::vector<FairRunner> fair =
        race_fair_prices(std::log(2.0), worked_race(0, 1.0, 5.0), rule);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(fair[i].offered) << i;
        EXPECT_FALSE(fair[i].value) << i;
        EXPECT_FALSE(fair[i].value_bet) << i;
        EXPECT_EQ(fair[i].kelly_stake, 0) << i;
        // The fair price does not need one.
        EXPECT_TRUE(fair[i].fair_price) << i;
    }
    EXPECT_NEAR(*fair[2].value, 5.0 / 7 - 1, 1e-15);
    EXPECT_FALSE(fair[2].value_bet);
    EXPECT_EQ(fair[2].kelly_stake, 0);
    // A race of one rated runner: its chance is 1, its fair price 1.00 (no usual fraction
    // says it).
    const std::vector<FairPriceEntry> alone = {{7, 180, true, 1.5}, {8, 0, true, 3.0}};
    const std::vector<FairRunner> sure = race_fair_prices(2.0, alone, rule);
    ASSERT_EQ(sure.size(), 1u);
    EXPECT_EQ(sure[0].chance, 1);
    EXPECT_EQ(fair_price_text(sure[0]), "1.00");
    EXPECT_NEAR(*sure[0].value, 0.5, 1e-15);
    EXPECT_TRUE(race_fair_prices(2.0, {}, rule).empty());
}

KeptFit ratings_fit(const char* status, double beta, int races) {
    KeptFit fit;
    fit.model = FitModel::Ratings;
    fit.status = status;
    fit.beta_rating = beta;
    fit.races = races;
    fit.fitted_at = "2026-12-16T22:05:31Z";
    return fit;
}

TEST(FairPriceModel, TheKeptRatingsFitOrWhyThereIsNone) {
    const double infinity = std::numeric_limits<double>::infinity();
    KeptFit market = ratings_fit("fitted", 1.1, 300);
    market.model = FitModel::Market;
    market.beta_market = 0.9;

    const FairPriceModel none = fair_price_model({});
    EXPECT_FALSE(none.beta);
    EXPECT_EQ(
        none.note,
        "No model fitted yet: fit one with Analyse > Chances and Checks in the season figures, "
        "or with gallopex-cli model.");
    // The market's fit alone is no ratings-only fit.
    EXPECT_FALSE(fair_price_model(std::vector<KeptFit>{market}).beta);

    const std::vector<KeptFit> both = {ratings_fit("fitted", 2.3104, 412), market};
    const FairPriceModel fitted = fair_price_model(both);
    ASSERT_TRUE(fitted.beta);
    EXPECT_EQ(*fitted.beta, 2.3104);
    EXPECT_EQ(fitted.races, 412);
    EXPECT_EQ(fitted.note,
              "Fair prices from the ratings fitted on 412 races on 2026-12-16 (beta 2.310).");

    struct Unfit {
        KeptFit fit;
        const char* note_starts;
    };
    const Unfit unfit[] = {
        {ratings_fit("unbounded", infinity, 3), "The model's last fit has no finite beta"},
        {ratings_fit("no_information", 0, 60), "The model's last fit could not tell"},
        {ratings_fit("no_races", 0, 0), "The model's last fit found no race"},
    };
    for (const Unfit& u : unfit) {
        const FairPriceModel model = fair_price_model(std::vector<KeptFit>{u.fit});
        EXPECT_FALSE(model.beta) << u.fit.status;
        EXPECT_EQ(model.note.rfind(u.note_starts, 0), 0u) << model.note;
    }
}

TEST(FairPriceModel, SharesAsABettorWritesThem) {
    EXPECT_EQ(share_text(0.10), "10 %");
    EXPECT_EQ(share_text(0.125), "12.5 %");
    EXPECT_EQ(share_text(0.25), "25 %");
    EXPECT_EQ(share_text(0), "0 %");
    EXPECT_EQ(decimal_price_text(3.456), "3.46");
}

} // namespace
