// Fair prices, the usual fractions, value and Kelly stakes, on examples worked by hand.
#include "analysis/chance_model.h"
#include "analysis/fair_price.h"
#include "chance_test_races.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

TEST(FairPrice, ARacesFairPricesAddUpToOneInChances) {
    // Rated 300, 200 and 100 at beta = ln 2: weights 4, 2 and 1, chances 4/7, 2/7 and 1/7,
    // fair prices 7/4 = 1.75, 3.5 and 7: 8/11 (1.727, a factor 1.013 off, where 4/5 at 1.8
    // is 1.029 off), 5/2 and 6/1.
    const ChanceRace race = chance_race(std::nullopt, {300, 200, 100}, 0);
    const std::vector<double> chances = rating_chances(std::log(2.0), race.runners);
    const double prices[] = {1.75, 3.5, 7};
    const Fraction fractions[] = {{8, 11}, {5, 2}, {6, 1}};
    double book = 0;
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> price = fair_decimal_price(chances[i]);
        ASSERT_TRUE(price);
        EXPECT_NEAR(*price, prices[i], 1e-14);
        EXPECT_EQ(nearest_usual_fraction(*price), fractions[i]);
        book += 1 / *price;
    }
    EXPECT_NEAR(book, 1, 1e-15);

    // A full field of 20, rated 60 to 345, at a fitted-looking beta.
    std::vector<int> ratings;
    for (int i = 0; i < 20; ++i)
        ratings.push_back(345 - 15 * i);
    book = 0;
    for (double chance : rating_chances(1.3, chance_race(std::nullopt, ratings, 0).runners))
        book += 1 / *fair_decimal_price(chance);
    EXPECT_NEAR(book, 1, 1e-14);
}

TEST(FairPrice, OnlyForAChanceAboveNothingAndUpToCertainty) {
    EXPECT_EQ(fair_decimal_price(1), 1.0);
    EXPECT_EQ(fair_decimal_price(0.25), 4.0);
    EXPECT_FALSE(fair_decimal_price(0));
    EXPECT_FALSE(fair_decimal_price(-0.1));
    EXPECT_FALSE(fair_decimal_price(1.01));
    EXPECT_FALSE(fair_decimal_price(std::nan("")));
}

struct FractionCase {
    double price;
    std::optional<Fraction> fraction;
};

TEST(UsualFraction, NearestByRatio) {
    const FractionCase cases[] = {
        {3.0, Fraction{2, 1}},     {2.0, Fraction{1, 1}}, {4.3333333333333333, Fraction{100, 30}},
        {3.1, Fraction{85, 40}},   // 3.125 is a factor 1.008 away, 2/1 (3.0) 1.033
        {1.95, Fraction{10, 11}},  // 1.909 is 1.0215 away, evens 1.0256
        {1.65, Fraction{4, 6}},    // 1.667 is 1.010 away, 8/13 (1.615) 1.021
        {700, Fraction{500, 1}},   // 501 is 1.397 away, 1001 1.430
        {1.01, Fraction{1, 100}},  // the shortest
        {1001, Fraction{1000, 1}}, // the longest
        {1.005, std::nullopt},     // shorter than any usual fraction
        {1002, std::nullopt},      // longer
        {1.0, std::nullopt},       {0.5, std::nullopt},
    };
    for (const FractionCase& c : cases)
        EXPECT_EQ(nearest_usual_fraction(c.price), c.fraction) << c.price;
}

TEST(UsualFraction, TheLadderRunsFromShortToLongAndMirrorsAroundEvens) {
    const std::vector<Fraction>& ladder = usual_fractions();
    for (std::size_t i = 1; i < ladder.size(); ++i)
        EXPECT_LT(ladder[i - 1].decimal(), ladder[i].decimal()) << i;
    EXPECT_EQ(ladder.front(), (Fraction{1, 100}));
    EXPECT_EQ(ladder.back(), (Fraction{1000, 1}));
    // Every price against up to 100/1 has its odds-on mirror image.
    for (const Fraction& fraction : ladder) {
        if (fraction.numerator > fraction.denominator && fraction.decimal() <= 101) {
            EXPECT_NE(std::find(ladder.begin(), ladder.end(),
                                Fraction{fraction.denominator, fraction.numerator}),
                      ladder.end())
                << fraction_text(fraction);
        }
    }
    EXPECT_EQ(fraction_text(Fraction{1, 1}), "Evens");
    EXPECT_EQ(fraction_text(Fraction{100, 30}), "100/30");
    EXPECT_EQ(fraction_text(Fraction{4, 6}), "4/6");
}

struct ValueCase {
    const char* what;
    double chance;
    double price;
    double value;
    bool flagged; // at the 10 % threshold
    double stake; // a quarter Kelly, at most 5 %, of a bank of 1000
};

TEST(ValueAndKelly, WorkedExamples) {
    const ValueCase cases[] = {
        // 0.25 x 5 - 1 = 25 %; a quarter of 0.25 / 4 = 1.5625 % of the bank.
        {"value", 0.25, 5.0, 0.25, true, 15.625},
        // 0.5 x 3 - 1 = 50 %; a quarter of 0.5 / 2 = 6.25 %, held to 5 %.
        {"capped", 0.5, 3.0, 0.5, true, 50},
        // 0.2 x 4 - 1 = -20 %: no bet.
        {"negative value", 0.2, 4.0, -0.2, false, 0},
        {"no value", 0.25, 4.0, 0, false, 0},
        // Exactly 10 %: flagged. A quarter of 0.1 / 3.4 = 0.73529 %.
        {"on the threshold", 0.25, 4.4, 0.1, true, 1000 * 0.25 * 0.1 / 3.4},
        // 7.5 %: below the threshold, but a positive value still gets its Kelly stake,
        // a quarter of 0.075 / 3.3.
        {"below the threshold", 0.25, 4.3, 0.075, false, 1000 * 0.25 * 0.075 / 3.3},
        // 10/1 for a 10 % chance: 0.1 x 11 - 1 = 10 %, a quarter of 0.1 / 10: 2.50.
        {"a long shot", 0.1, 11.0, 0.1, true, 2.5},
        {"a price not above 1", 0.9, 1.0, -0.1, false, 0},
    };
    for (const ValueCase& c : cases) {
        EXPECT_NEAR(value_at(c.chance, c.price), c.value, 1e-15) << c.what;
        EXPECT_EQ(is_value(c.chance, c.price), c.flagged) << c.what;
        EXPECT_NEAR(kelly_stake(c.chance, c.price, 1000), c.stake, 1e-12) << c.what;
    }
}

TEST(ValueAndKelly, TheUsersThresholdFractionAndCap) {
    // At 20 %, 0.25 at 5.0 (25 %) is value, 0.25 at 4.6 (15 %) not.
    EXPECT_TRUE(is_value(0.25, 5.0, 0.20));
    EXPECT_FALSE(is_value(0.25, 4.6, 0.20));
    // Half Kelly held to 10 %: 0.5 at 3.0 wants 0.5 x 0.5 / 2 = 12.5 %, gets 10 %; 0.25 at
    // 5.0 wants 0.5 x 0.25 / 4 = 3.125 %.
    const KellyRule half{0.5, 0.10};
    EXPECT_NEAR(kelly_share(0.5, 3.0, half), 0.10, 1e-15);
    EXPECT_NEAR(kelly_share(0.25, 5.0, half), 0.03125, 1e-15);
    EXPECT_NEAR(kelly_stake(0.25, 5.0, 200, half), 6.25, 1e-13);
    // Nonsense gets no stake.
    EXPECT_EQ(kelly_share(0.5, 3.0, KellyRule{0, 0.05}), 0);
    EXPECT_EQ(kelly_share(0.5, 3.0, KellyRule{0.25, 0}), 0);
    EXPECT_EQ(kelly_share(1.5, 3.0), 0);
    EXPECT_EQ(kelly_share(0.5, std::nan("")), 0);
    EXPECT_EQ(kelly_stake(0.5, 3.0, -100), 0);
}

} // namespace
