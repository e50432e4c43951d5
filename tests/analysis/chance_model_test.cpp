// The fits of the chance model on small sets of races whose best fit is worked out by hand,
// and what the fits say when the races cannot pin the model down.
#include "analysis/chance_model.h"
#include "analysis/direction_cone.h"
#include "analysis/rating_likelihood.h"
#include "chance_test_races.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
const Date JAN = day_of(2025, 1, 10);

// Two-runner races `difference` rating points apart, the higher rated winning `wins` of
// `races`.
std::vector<ChanceRace> two_runner_races(int difference, int wins, int races) {
    std::vector<ChanceRace> list;
    add_races(list, wins, chance_race(JAN, {200 + difference, 200}, 0));
    add_races(list, races - wins, chance_race(JAN, {200 + difference, 200}, 1));
    return list;
}

struct TwoRunnerCase {
    int difference;
    int wins; // of `races`, by the higher rated
    int races;
};

TEST(RatingFit, TwoRunnerRacesHaveTheClosedFormBeta) {
    // With every race d points apart, the higher rated's chance is 1 / (1 + e^(-beta d/100))
    // and the likelihood is highest where that chance is the share of races it won, k / n:
    // beta = ln(k / (n - k)) / (d / 100). The mean log loss is then the entropy of k / n.
    const TwoRunnerCase cases[] = {
        {50, 3, 4},   // beta = ln 3 / 0.5 = 2.19722
        {100, 1, 4},  // the lower rated wins more: beta = -ln 3
        {25, 2, 4},   // as often as not: beta = 0
        {200, 7, 10}, // beta = ln(7/3) / 2
        {1, 60, 100}, // one point apart: beta = 100 ln 1.5 = 40.5465
    };
    for (const TwoRunnerCase& c : cases) {
        const RatingFit fit = fit_ratings(two_runner_races(c.difference, c.wins, c.races));
        const double k = c.wins;
        const double n = c.races;
        const double beta = std::log(k / (n - k)) / (c.difference / 100.0);
        const double log_loss = -(k * std::log(k / n) + (n - k) * std::log((n - k) / n)) / n;
        EXPECT_EQ(fit.status, FitStatus::Fitted) << c.difference;
        EXPECT_EQ(fit.races, c.races);
        EXPECT_NEAR(fit.beta, beta, 1e-12 * std::max(1.0, std::abs(beta))) << c.difference;
        EXPECT_NEAR(fit.log_loss, log_loss, 1e-14) << c.difference;
    }
}

TEST(RatingFit, IdenticalRacesAreFittedToTheWinnersShares) {
    // Seven races of runners rated 300, 200 and 100, won 4, 2 and 1 times. With z = e^beta
    // the chances are z^2, z, 1 over z^2 + z + 1; the best fit matches the expected rating
    // to the winners' mean, 2 x 4/7 + 1 x 2/7 = 10/7, which z = 2 gives (chances 4/7, 2/7,
    // 1/7): beta = ln 2.
    std::vector<ChanceRace> races;
    add_races(races, 4, chance_race(JAN, {300, 200, 100}, 0));
    add_races(races, 2, chance_race(JAN, {300, 200, 100}, 1));
    add_races(races, 1, chance_race(JAN, {300, 200, 100}, 2));
    const RatingFit fit = fit_ratings(races);
    EXPECT_EQ(fit.status, FitStatus::Fitted);
    EXPECT_NEAR(fit.beta, std::log(2.0), 1e-14);
    const double log_loss =
        -(4 * std::log(4.0 / 7) + 2 * std::log(2.0 / 7) + std::log(1.0 / 7)) / 7; // 0.95570
    EXPECT_NEAR(fit.log_loss, log_loss, 1e-14);

    const std::vector<double> chances = rating_chances(fit.beta, races[0].runners);
    ASSERT_EQ(chances.size(), 3u);
    EXPECT_NEAR(chances[0], 4.0 / 7, 1e-15);
    EXPECT_NEAR(chances[1], 2.0 / 7, 1e-15);
    EXPECT_NEAR(chances[2], 1.0 / 7, 1e-15);
}

TEST(RatingFit, RacesThatSayNothingTakeNoPart) {
    std::vector<ChanceRace> races = two_runner_races(50, 3, 4);
    races.push_back(chance_race(JAN, {250}, 0));            // one rated runner
    races.push_back(chance_race(JAN, {250, 100}, 5));       // no winner among the rated
    races.push_back(chance_race(std::nullopt, {}, 0));      // nobody rated
    ChanceRace dead_heat = chance_race(JAN, {250, 100}, 0); // two winners: not scored
    dead_heat.runners[1].won = true;
    races.push_back(dead_heat);
    const RatingFit fit = fit_ratings(races);
    EXPECT_EQ(fit.races, 4);
    EXPECT_NEAR(fit.beta, std::log(3.0) / 0.5, 1e-12);
}

struct DegenerateCase {
    const char* what;
    std::vector<ChanceRace> races;
    FitStatus status;
    double beta;
    int races_used;
    double log_loss;
};

TEST(RatingFit, SaysWhenTheRacesCannotPinBetaDown) {
    const DegenerateCase cases[] = {
        {"no races", {}, FitStatus::NoRaces, 0, 0, 0},
        {"only one-runner races",
         {chance_race(JAN, {200}, 0), chance_race(JAN, {150}, 0)},
         FitStatus::NoRaces,
         0,
         0,
         0},
        // The winner always rated highest: the steeper the better, without end. In the
        // limit the top-rated runners share their race: the third race's two top-rated
        // each have 1/2, so its loss is ln 2.
        {"the top-rated always won",
         {chance_race(JAN, {210, 200}, 0), chance_race(JAN, {300, 150, 100}, 0),
          chance_race(JAN, {180, 180, 120}, 1), chance_race(JAN, {170, 170}, 0)},
         FitStatus::Unbounded,
         INF,
         4,
         (std::log(2.0) + std::log(2.0)) / 4},
        {"the lowest rated always won",
         {chance_race(JAN, {210, 200}, 1), chance_race(JAN, {300, 150, 100}, 2)},
         FitStatus::Unbounded,
         -INF,
         2,
         0},
        // Every race's runners rated alike: any beta gives each runner 1 / runners.
        {"every race's runners rated alike",
         {chance_race(JAN, {200, 200}, 0), chance_race(JAN, {90, 90, 90, 90}, 3)},
         FitStatus::NoInformation,
         0,
         2,
         (std::log(2.0) + std::log(4.0)) / 2},
    };
    for (const DegenerateCase& c : cases) {
        const RatingFit fit = fit_ratings(c.races);
        EXPECT_EQ(fit.status, c.status) << c.what;
        EXPECT_EQ(fit.beta, c.beta) << c.what;
        EXPECT_EQ(fit.races, c.races_used) << c.what;
        EXPECT_NEAR(fit.log_loss, c.log_loss, 1e-15) << c.what;
    }
}

TEST(RatingFit, OneUpsetIsEnoughForAFiniteBeta) {
    // Nine races won by the higher rated 10 points clear, one by the lower: beta =
    // ln 9 / 0.1, a steep but finite fit.
    const RatingFit fit = fit_ratings(two_runner_races(10, 9, 10));
    EXPECT_EQ(fit.status, FitStatus::Fitted);
    EXPECT_NEAR(fit.beta, std::log(9.0) / 0.1, 1e-11);
}

TEST(RatingFit, SteepFitsOverWideRatingsStayExact) {
    // Ratings as far apart as a damaged file can hold them: one table of weights would
    // overflow, so the weights are worked out against each race's own top rating.
    std::vector<ChanceRace> races;
    add_races(races, 3, chance_race(JAN, {30001, 30000}, 0));
    add_races(races, 1, chance_race(JAN, {30001, 30000}, 1));
    races.push_back(chance_race(JAN, {-30000, -30000}, 0)); // says nothing, widens the ratings
    const RatingFit fit = fit_ratings(races);
    EXPECT_EQ(fit.status, FitStatus::Fitted);
    EXPECT_NEAR(fit.beta, 100 * std::log(3.0), 1e-10);
}

struct NearCase {
    double offset; // of the anchor from the fit
    bool read_off;
};

TEST(RootNear, ReadsTheFitOffNearbyDerivativesWhereTheyPinItDown) {
    // The seven races of three runners (beta ln 2 on their own) with four two-runner
    // races: no closed form, so the full fit is the reference.
    std::vector<ChanceRace> races = two_runner_races(50, 3, 4);
    add_races(races, 4, chance_race(JAN, {300, 200, 100}, 0));
    add_races(races, 2, chance_race(JAN, {300, 200, 100}, 1));
    add_races(races, 1, chance_race(JAN, {300, 200, 100}, 2));
    const double fitted = fit_ratings(races).beta;
    chance_detail::RatingLikelihood likelihood;
    for (const ChanceRace& race : races)
        likelihood.add(race);
    EXPECT_EQ(likelihood.widest_race(), 2.0);
    // Runners at most 2 apart in x: from 0.001 away the root is certain to within
    // 9.125 x 2^4 / 120 x 0.001^5 = 1.2e-15; from 0.01 away only to 1.2e-10, not enough.
    const NearCase cases[] = {
        {1e-4, true}, {-1e-3, true}, {1e-3, true}, {1e-2, false}, {-0.3, false}};
    for (const NearCase& c : cases) {
        const double anchor = fitted + c.offset;
        const std::optional<double> root = chance_detail::root_near(
            anchor, likelihood.slope(anchor, 0, likelihood.races()), likelihood.widest_race());
        EXPECT_EQ(root.has_value(), c.read_off) << c.offset;
        if (root) {
            EXPECT_NEAR(*root, fitted, 1e-13) << c.offset;
        }
    }
}

TEST(RatingChances, AddUpToOneAndReachTheLimitForAnInfiniteBeta) {
    const ChanceRace race = chance_race(JAN, {300, 200, 300, 100}, 0);
    const std::vector<double> steep = rating_chances(INF, race.runners);
    EXPECT_EQ(steep, (std::vector<double>{0.5, 0, 0.5, 0}));
    const std::vector<double> reversed = rating_chances(-INF, race.runners);
    EXPECT_EQ(reversed, (std::vector<double>{0, 0, 0, 1}));
    const std::vector<double> flat = rating_chances(0, race.runners);
    EXPECT_EQ(flat, (std::vector<double>{0.25, 0.25, 0.25, 0.25}));
    // A realistic field: 20 runners rated 60 to 345.
    std::vector<int> ratings(20);
    for (int i = 0; i < 20; ++i)
        ratings[i] = 60 + 15 * i;
    const std::vector<double> chances = rating_chances(1.3, chance_race(JAN, ratings, 0).runners);
    EXPECT_NEAR(std::accumulate(chances.begin(), chances.end(), 0.0), 1.0, 1e-15);
    // Each runner 15 points above the next has e^(1.3 x 0.15) times its chance.
    EXPECT_NEAR(chances[19] / chances[18], std::exp(1.3 * 0.15), 1e-13);
    EXPECT_TRUE(rating_chances(1, {}).empty());
}

// Races apart in what they tell: those of group A differ only in rating (a two-runner race
// 100 points apart at equal prices, the higher rated winning 3 of 4), those of group B only
// in price (equal ratings, SPs 1.5 and 3.0, so q is 2/3 against 1/3 and ln q differs by
// ln 2, the favourite winning 2 of 3). The likelihood splits into a part in each
// parameter: beta_rating = ln(3/1) / 1 and beta_market = ln(2/1) / ln 2 = 1.
std::vector<ChanceRace> rating_and_price_races() {
    std::vector<ChanceRace> races;
    add_races(races, 3, chance_race(JAN, {300, 200}, 0, {3.0, 3.0}));
    add_races(races, 1, chance_race(JAN, {300, 200}, 1, {3.0, 3.0}));
    add_races(races, 2, chance_race(JAN, {150, 150}, 0, {1.5, 3.0}));
    add_races(races, 1, chance_race(JAN, {150, 150}, 1, {1.5, 3.0}));
    return races;
}

TEST(MarketFit, RacesApartInRatingAndPriceGiveEachParameterItsClosedForm) {
    std::vector<ChanceRace> races = rating_and_price_races();
    races.push_back(chance_race(JAN, {300, 200}, 0, {3.0, 0})); // a runner without SP
    const MarketFit fit = fit_with_market(races);
    EXPECT_EQ(fit.status, FitStatus::Fitted);
    EXPECT_EQ(fit.races, 7);
    EXPECT_NEAR(fit.beta_rating, std::log(3.0), 1e-12);
    EXPECT_NEAR(fit.beta_market, 1.0, 1e-12);
    // Group A's higher rated has 3/4, group B's favourite 2/3.
    const double log_loss =
        -(3 * std::log(0.75) + std::log(0.25) + 2 * std::log(2.0 / 3) + std::log(1.0 / 3)) / 7;
    EXPECT_NEAR(fit.log_loss, log_loss, 1e-14);
}

TEST(MarketFit, PricesAloneGiveTheRatingsNoWeight) {
    // Every race's runners rated alike: the ratings cannot be weighed, and the fit takes
    // beta_rating = 0 while fitting the market as the favourites' 2 wins in 3 say.
    std::vector<ChanceRace> races;
    add_races(races, 2, chance_race(JAN, {150, 150}, 0, {1.5, 3.0}));
    add_races(races, 1, chance_race(JAN, {200, 200}, 1, {1.5, 3.0}));
    const MarketFit fit = fit_with_market(races);
    EXPECT_EQ(fit.status, FitStatus::NoInformation);
    EXPECT_NEAR(fit.beta_rating, 0, 1e-15);
    EXPECT_NEAR(fit.beta_market, 1.0, 1e-12);
}

TEST(MarketFit, SaysWhenNoFiniteFitExists) {
    // The favourite, also the higher rated, always won: nothing finite fits best.
    std::vector<ChanceRace> races;
    add_races(races, 3, chance_race(JAN, {300, 200}, 0, {1.5, 3.0}));
    const MarketFit unbounded = fit_with_market(races);
    EXPECT_EQ(unbounded.status, FitStatus::Unbounded);
    EXPECT_TRUE(std::isnan(unbounded.beta_rating));
    EXPECT_TRUE(std::isnan(unbounded.beta_market));

    // Unpriced races only: nothing to fit.
    const MarketFit none = fit_with_market(two_runner_races(50, 3, 4));
    EXPECT_EQ(none.status, FitStatus::NoRaces);
    EXPECT_EQ(none.races, 0);

    // Runners alike in rating and price: nothing told apart, the market's own chances.
    const MarketFit flat = fit_with_market(
        std::vector<ChanceRace>{chance_race(JAN, {150, 150, 150}, 2, {4.0, 4.0, 4.0})});
    EXPECT_EQ(flat.status, FitStatus::NoInformation);
    EXPECT_EQ(flat.beta_rating, 0);
    EXPECT_EQ(flat.beta_market, 0);
    EXPECT_NEAR(flat.log_loss, std::log(3.0), 1e-15);
}

TEST(MarketModelChances, AtZeroAndOneAreTheMarketsOwn) {
    // SPs 2.0, 3.0 and 6.0: 1/2 + 1/3 + 1/6 = 1, no margin. With a 20 % margin (SPs 1.5,
    // 2.5, 5.0: 2/3 + 2/5 + 1/5 = 1.2667) the normalised shares are 0.5263, 0.3158, 0.1579.
    const ChanceRace fair = chance_race(JAN, {250, 150, 100}, 0, {2.0, 3.0, 6.0});
    const std::vector<double> chances = market_model_chances(0, 1, fair.runners);
    ASSERT_EQ(chances.size(), 3u);
    EXPECT_NEAR(chances[0], 1.0 / 2, 1e-15);
    EXPECT_NEAR(chances[1], 1.0 / 3, 1e-15);
    EXPECT_NEAR(chances[2], 1.0 / 6, 1e-15);
    const ChanceRace margin = chance_race(JAN, {250, 150, 100}, 0, {1.5, 2.5, 5.0});
    const std::vector<double> shares = market_shares(margin.runners);
    EXPECT_NEAR(shares[0], (2.0 / 3) / (19.0 / 15), 1e-15);
    EXPECT_NEAR(shares[1], 0.4 / (19.0 / 15), 1e-15);
    EXPECT_NEAR(shares[2], 0.2 / (19.0 / 15), 1e-15);
    // beta_rating 1, beta_market 0: the ratings alone.
    const std::vector<double> ratings_only = market_model_chances(1, 0, fair.runners);
    const std::vector<double> expected = rating_chances(1, fair.runners);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ratings_only[i], expected[i], 1e-15);
    // A runner without a price, or a price not above 1: no market chances.
    EXPECT_TRUE(
        market_model_chances(0, 1, chance_race(JAN, {250, 150}, 0, {2.0, 0}).runners).empty());
    EXPECT_TRUE(
        market_model_chances(0, 1, chance_race(JAN, {250, 150}, 0, {2.0, 1.0}).runners).empty());
}

using chance_detail::DirectionCone;
using chance_detail::Plane;
using Shape = DirectionCone::Shape;

struct ConeCase {
    const char* what;
    std::vector<Plane> vectors;
    Shape shape;
};

TEST(DirectionCone, NarrowsToTheDirectionsNoVectorPointsAgainst) {
    const ConeCase cases[] = {
        {"nothing", {}, Shape::Plane},
        {"zero vectors only", {{0, 0}, {0, 0}}, Shape::Plane},
        {"one vector", {{1, 0}}, Shape::HalfPlane},
        {"the same way twice", {{1, 0}, {2, 0}}, Shape::HalfPlane},
        {"opposite", {{1, 0}, {-3, 0}}, Shape::Line},
        {"a quarter turn apart", {{1, 0}, {0, 1}}, Shape::Wedge},
        {"narrowed", {{1, 0}, {0, 1}, {-1, 1}}, Shape::Wedge},
        {"narrowed to its edge", {{1, 0}, {0, 1}, {-1, 1}, {1, -1}}, Shape::Ray},
        {"all round", {{1, 0}, {0, 1}, {-1, -1}}, Shape::Origin},
        {"a line cut to a ray", {{1, 0}, {-1, 0}, {0, 1}}, Shape::Ray},
        {"a line cut both ways", {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, Shape::Origin},
        {"a wedge cut at its edge", {{1, 0}, {0, 1}, {-1, 0}}, Shape::Ray},
        {"exactly opposite decimals", {{0.1, 0.3}, {-0.1, -0.3}}, Shape::Line},
        {"opposite but for the last digit",
         {{0.1, 0.3}, {-0.1, -0.30000000000000004}},
         Shape::Wedge},
    };
    for (const ConeCase& c : cases) {
        DirectionCone cone;
        for (const Plane& v : c.vectors)
            cone.add(v);
        EXPECT_EQ(cone.shape(), c.shape) << c.what;
    }
}

TEST(DirectionCone, SignsOfDifferencesOfProductsAreExact) {
    // (1 + 2^-30)(1 - 2^-30) - 1 = -2^-60: rounded first, the product is 1 and the
    // difference 0.
    const double e = std::ldexp(1.0, -30);
    EXPECT_EQ(chance_detail::sign_of_difference_of_products(1 + e, 1 - e, 1, 1), -1);
    EXPECT_EQ(chance_detail::sign_of_difference_of_products(0.1, 0.3, 0.3, 0.1), 0);
    EXPECT_EQ(chance_detail::sign_of_difference_of_products(3, 5, 2, 7), 1);
}

} // namespace
