// The month-by-month checks on seasons small enough to work out by hand: each month is
// predicted by the fit on the earlier months alone, and scored against the winners, the
// plain chance and the market.
#include "analysis/chance_checks.h"
#include "analysis/chance_figures.h"
#include "chance_test_races.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

const Date MID_JANUARY = day_of(2025, 1, 15);
const Date FEB = day_of(2025, 2, 3);
const Date MAR = day_of(2025, 3, 28);

// Two-runner races rated 200 and 100: January's higher rated wins 35 of 50, February's
// lower rated all 10, March's higher rated all 5. Added out of date order.
std::vector<ChanceRace> three_months() {
    std::vector<ChanceRace> races;
    add_races(races, 5, chance_race(MAR, {200, 100}, 0));
    add_races(races, 35, chance_race(MID_JANUARY, {200, 100}, 0));
    add_races(races, 10, chance_race(FEB, {200, 100}, 1));
    add_races(races, 15, chance_race(MID_JANUARY, {200, 100}, 1));
    return races;
}

TEST(WalkForward, EachMonthIsPredictedFromTheEarlierMonthsAlone) {
    const WalkForward check = walk_forward_ratings(three_months());
    ASSERT_EQ(check.months.size(), 3u);
    const MonthCheck& jan = check.months[0];
    const MonthCheck& feb = check.months[1];
    const MonthCheck& mar = check.months[2];
    EXPECT_EQ(jan.year, 2025);
    EXPECT_EQ(jan.month, 1);
    EXPECT_FALSE(jan.predicted);
    EXPECT_EQ(jan.status, FitStatus::NoRaces);
    EXPECT_EQ(check.not_predicted, 50);

    // February on January alone: 35 of 50, beta = ln(35/15), the higher rated 0.7. Had
    // February's own upsets been used (35 of 60), it would have had 35/60 and the lower
    // rated 25/60, a loss of ln 2.4 rather than ln(1 / 0.3).
    EXPECT_TRUE(feb.predicted);
    EXPECT_EQ(feb.races_behind, 50);
    EXPECT_EQ(feb.races, 10);
    EXPECT_NEAR(feb.beta, std::log(35.0 / 15), 1e-13);
    // March on January and February: 35 of 60, beta = ln(35/25), the higher rated 7/12.
    EXPECT_TRUE(mar.predicted);
    EXPECT_EQ(mar.races_behind, 60);
    EXPECT_NEAR(mar.beta, std::log(35.0 / 25), 1e-13);

    const PredictionFigures& f = check.figures;
    EXPECT_EQ(f.races, 15);
    EXPECT_NEAR(f.log_loss, (10 * std::log(1 / 0.3) + 5 * std::log(12.0 / 7)) / 15, 1e-13);
    // February: (0.7 - 0)^2 + (0.3 - 1)^2 = 0.98; March: 2 x (5/12)^2 = 50/144.
    EXPECT_NEAR(f.brier, (10 * 0.98 + 5 * 50.0 / 144) / 15, 1e-13);
    EXPECT_NEAR(f.uniform_log_loss, std::log(2.0), 1e-15);
    EXPECT_EQ(f.priced_races, 0);
    EXPECT_FALSE(f.market_log_loss);
    EXPECT_FALSE(f.log_loss_when_priced);
}

TEST(WalkForward, CalibrationBandsOfThePredictions) {
    const PredictionFigures f = walk_forward_ratings(three_months()).figures;
    // 35 % and over: February's higher rated (10 at 0.7, none won), March's two runners
    // (5 at 7/12, all won; 5 at 5/12, none won): 20 runners expecting 7 + 35/12 + 25/12 = 12
    // winners, 5 won. 20-35 %: February's lower rated, 10 at 0.3, all won.
    const CalibrationBand& top = f.calibration[4];
    EXPECT_EQ(top.from, 0.35);
    EXPECT_EQ(top.to, 1);
    EXPECT_EQ(top.runners, 20);
    EXPECT_NEAR(top.expected, 12, 1e-12);
    EXPECT_EQ(top.wins, 5);
    EXPECT_NEAR(top.interval.low, wilson_interval(5, 20).low, 1e-15);
    EXPECT_NEAR(top.interval.high, wilson_interval(5, 20).high, 1e-15);
    const CalibrationBand& second = f.calibration[3];
    EXPECT_EQ(second.from, 0.20);
    EXPECT_EQ(second.runners, 10);
    EXPECT_NEAR(second.expected, 3, 1e-12);
    EXPECT_EQ(second.wins, 10);
    EXPECT_EQ(second.interval.high, 1);
    for (int band = 0; band < 3; ++band) {
        EXPECT_EQ(f.calibration[band].runners, 0);
        EXPECT_EQ(f.calibration[band].from, CALIBRATION_EDGES[band]);
        EXPECT_EQ(f.calibration[band].interval.low, 0); // nothing known: 0 to 1
        EXPECT_EQ(f.calibration[band].interval.high, 1);
    }
}

struct ThresholdCase {
    int january_races;
    bool february_predicted;
};

TEST(WalkForward, NoPredictionUntilFiftyUsableRacesAreBehind) {
    const ThresholdCase cases[] = {{49, false}, {50, true}, {51, true}};
    for (const ThresholdCase& c : cases) {
        std::vector<ChanceRace> races;
        add_races(races, c.january_races - 20, chance_race(MID_JANUARY, {200, 100}, 0));
        add_races(races, 20, chance_race(MID_JANUARY, {200, 100}, 1));
        // Races the fit cannot use do not count towards the fifty.
        add_races(races, 5, chance_race(MID_JANUARY, {200}, 0));
        add_races(races, 5, chance_race(MID_JANUARY, {200, 100}, 9));
        add_races(races, 4, chance_race(FEB, {200, 100}, 0));
        const WalkForward check = walk_forward_ratings(races);
        ASSERT_EQ(check.months.size(), 2u);
        EXPECT_EQ(check.months[1].races_behind, c.january_races);
        EXPECT_EQ(check.months[1].predicted, c.february_predicted) << c.january_races;
        EXPECT_EQ(check.figures.races, c.february_predicted ? 4 : 0);
        EXPECT_EQ(check.not_predicted, c.january_races + (c.february_predicted ? 0 : 4));
    }
}

TEST(WalkForward, UndatedRacesAreNeitherFittedOnNorPredicted) {
    std::vector<ChanceRace> races = three_months();
    // Undated upsets: were they fitted on, February's beta would change. A month 0 or 13
    // is no month either.
    add_races(races, 28, chance_race(std::nullopt, {200, 100}, 1));
    races.push_back(chance_race(day_of(2025, 0), {200, 100}, 1));
    races.push_back(chance_race(day_of(2024, 13), {200, 100}, 1));
    const WalkForward check = walk_forward_ratings(races);
    EXPECT_EQ(check.undated, 30);
    EXPECT_NEAR(check.months[1].beta, std::log(35.0 / 15), 1e-13);
    EXPECT_EQ(check.figures.races, 15);
}

TEST(WalkForward, TogetherWithTheFitOnEveryRace) {
    std::vector<ChanceRace> races = three_months();
    add_races(races, 30, chance_race(std::nullopt, {200, 100}, 1));
    const RatingChecks checks = check_ratings(races);
    // Every usable race, the undated among them: the higher rated won 40 of 95.
    EXPECT_EQ(checks.fit.status, FitStatus::Fitted);
    EXPECT_EQ(checks.fit.races, 95);
    EXPECT_NEAR(checks.fit.beta, std::log(40.0 / 55), 1e-13);
    const RatingFit alone = fit_ratings(races);
    EXPECT_NEAR(checks.fit.log_loss, alone.log_loss, 1e-15);
    const WalkForward walk_forward = walk_forward_ratings(races);
    EXPECT_EQ(checks.walk_forward.figures.races, walk_forward.figures.races);
    EXPECT_EQ(checks.walk_forward.figures.log_loss, walk_forward.figures.log_loss);
    EXPECT_EQ(checks.walk_forward.undated, 30);
}

TEST(WalkForward, EachMonthsBetaIsTheFitOnTheMonthsBehindIt) {
    // Two years of 300 races a month, winners drawn from the model with beta 1.2. From the
    // second year on each month's fit is read off the derivatives kept from earlier months;
    // it must be the fit on the races behind it all the same.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rating(41, 381);
    std::uniform_int_distribution<int> field(2, 16);
    std::vector<ChanceRace> races;
    for (int month = 0; month < 24; ++month) {
        for (int r = 0; r < 300; ++r) {
            std::vector<int> ratings(field(random));
            std::vector<double> weights;
            for (int& runner : ratings) {
                runner = rating(random);
                weights.push_back(std::exp(1.2 * runner / 100));
            }
            std::discrete_distribution<int> winner(weights.begin(), weights.end());
            races.push_back(chance_race(day_of(2024 + month / 12, month % 12 + 1, 1 + r % 28),
                                        ratings, winner(random)));
        }
    }
    const WalkForward check = walk_forward_ratings(races);
    ASSERT_EQ(check.months.size(), 24u);
    for (int month = 1; month < 24; ++month) {
        const std::span<const ChanceRace> behind(races.data(), 300 * month);
        const double fitted = fit_ratings(behind).beta;
        EXPECT_TRUE(check.months[month].predicted);
        EXPECT_NEAR(check.months[month].beta, fitted, 1e-12 * fitted) << month;
    }
}

TEST(WalkForward, AnUnboundedFitPredictsNothing) {
    // January's higher rated won all 50: the fit runs off to infinity and would give the
    // lower rated February winners a chance of 0, an infinite loss.
    std::vector<ChanceRace> races;
    add_races(races, 50, chance_race(MID_JANUARY, {200, 100}, 0));
    add_races(races, 3, chance_race(FEB, {200, 100}, 1));
    add_races(races, 2, chance_race(MAR, {200, 100}, 0));
    const WalkForward check = walk_forward_ratings(races);
    EXPECT_EQ(check.months[1].status, FitStatus::Unbounded);
    EXPECT_FALSE(check.months[1].predicted);
    // March stands on 53 races with an upset among them: 50 of 53, beta = ln(50/3).
    EXPECT_EQ(check.months[2].status, FitStatus::Fitted);
    EXPECT_NEAR(check.months[2].beta, std::log(50.0 / 3), 1e-12);
    EXPECT_EQ(check.figures.races, 2);
    EXPECT_EQ(check.not_predicted, 53);
}

TEST(WalkForward, RatingsThatSayNothingPredictEveryRunnerAlike) {
    // Fifty races of runners rated alike: beta 0, so a 20-runner race gives each runner
    // exactly 5 %, which is in the 5-10 % band, and a 2-runner race 50 % each.
    std::vector<ChanceRace> races;
    add_races(races, 50, chance_race(MID_JANUARY, {150, 150, 150}, 1));
    races.push_back(chance_race(FEB, std::vector<int>(20, 120), 7));
    races.push_back(chance_race(FEB, {200, 100}, 1));
    const WalkForward check = walk_forward_ratings(races);
    EXPECT_EQ(check.months[1].status, FitStatus::NoInformation);
    EXPECT_TRUE(check.months[1].predicted);
    const PredictionFigures& f = check.figures;
    EXPECT_EQ(f.calibration[0].runners, 0);
    EXPECT_EQ(f.calibration[1].runners, 20);
    EXPECT_EQ(f.calibration[1].wins, 1);
    EXPECT_NEAR(f.calibration[1].expected, 1, 1e-15);
    EXPECT_EQ(f.calibration[4].runners, 2);
    EXPECT_NEAR(f.log_loss, (std::log(20.0) + std::log(2.0)) / 2, 1e-15);
    EXPECT_NEAR(f.log_loss, f.uniform_log_loss, 1e-15);
}

TEST(WalkForward, TheMarketIsScoredOnThePricedRacesAlongsideTheModelOnTheSame) {
    std::vector<ChanceRace> races = three_months();
    // Four of February's ten upsets priced at 2.0 each way (q = 1/2), one at 1.25 for the
    // winner and 5.0 for the loser (q = 0.8); the rest unpriced.
    int priced = 0;
    for (ChanceRace& race : races) {
        if (race.date->month != 2)
            continue;
        if (priced < 4) {
            race.runners[0].sp = 2.0;
            race.runners[1].sp = 2.0;
        } else if (priced == 4) {
            race.runners[0].sp = 5.0;
            race.runners[1].sp = 1.25;
        } else {
            race.runners[0].sp = 2.0; // one runner priced: the race is not
        }
        ++priced;
    }
    const PredictionFigures f = walk_forward_ratings(races).figures;
    EXPECT_EQ(f.races, 15);
    EXPECT_EQ(f.priced_races, 5);
    ASSERT_TRUE(f.market_log_loss);
    EXPECT_NEAR(*f.market_log_loss, (4 * std::log(2.0) + std::log(1.25)) / 5, 1e-14);
    // The model gave each of those winners 0.3: its loss there is ln(1 / 0.3), higher than
    // the market's.
    ASSERT_TRUE(f.log_loss_when_priced);
    EXPECT_NEAR(*f.log_loss_when_priced, std::log(1 / 0.3), 1e-13);
}

TEST(WalkForward, WithTheMarketEachMonthIsFittedOnTheEarlierPricedRaces) {
    // January: fifty priced races of runners rated alike, the 1.5 favourite (q = 2/3)
    // winning 40, the 3.0 outsider 10. The ratings tell nothing (beta_rating 0) and the
    // market's weight is ln(40/10) / ln 2 = 2: the favourite's chance (2/3)^2 over (2/3)^2
    // + (1/3)^2 = 0.8. February's five priced races all go to the outsider: a loss of
    // ln 5 each, where the market's own chance 1/3 loses ln 3.
    std::vector<ChanceRace> races;
    add_races(races, 40, chance_race(MID_JANUARY, {150, 150}, 0, {1.5, 3.0}));
    add_races(races, 10, chance_race(MID_JANUARY, {150, 150}, 1, {1.5, 3.0}));
    add_races(races, 5, chance_race(FEB, {150, 150}, 1, {1.5, 3.0}));
    add_races(races, 7, chance_race(FEB, {150, 150}, 1)); // unpriced: not checked
    const WalkForward check = walk_forward_market(races);
    ASSERT_EQ(check.months.size(), 2u);
    const MonthCheck& feb = check.months[1];
    EXPECT_TRUE(feb.predicted);
    EXPECT_EQ(feb.status, FitStatus::NoInformation);
    EXPECT_EQ(feb.races_behind, 50);
    EXPECT_NEAR(feb.beta, 0, 1e-15);
    EXPECT_NEAR(feb.beta_market, 2, 1e-12);
    EXPECT_EQ(check.figures.races, 5);
    EXPECT_NEAR(check.figures.log_loss, std::log(5.0), 1e-12);
    EXPECT_NEAR(*check.figures.market_log_loss, std::log(3.0), 1e-14);
    EXPECT_EQ(check.figures.priced_races, 5);
}

struct BandCase {
    double chance;
    int band;
};

TEST(CalibrationBand, AChanceOnAnEdgeBelongsToTheBandAbove) {
    const BandCase cases[] = {
        {0, 0},        {std::nextafter(0.05, 0.0), 0},
        {0.05, 1}, // exactly 5 %
        {1.0 / 20, 1}, {std::nextafter(0.10, 0.0), 1},
        {0.10, 2},     {0.15, 2},
        {0.20, 3},     {std::nextafter(0.35, 0.0), 3},
        {0.35, 4}, // exactly 35 %
        {7.0 / 20, 4}, {0.9, 4},
        {1, 4},
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(calibration_band(c.chance), c.band) << c.chance;
}

TEST(PredictionTally, ScoresARaceByHand) {
    // Three runners at 35 %, 35 % and 30 %, the last one winning: log loss ln(1 / 0.3),
    // Brier 0.35^2 + 0.35^2 + 0.7^2 = 0.735, uniform ln 3; two runners in the top band
    // (35 % exactly), one in 20-35 %.
    const ChanceRace race = chance_race(MID_JANUARY, {200, 200, 190}, 2, {2.5, 3.0, 6.0});
    const std::vector<double> chances = {0.35, 0.35, 0.30};
    PredictionTally tally;
    tally.add(race, chances, std::log(0.30));
    const PredictionFigures f = tally.figures();
    EXPECT_EQ(f.races, 1);
    EXPECT_NEAR(f.log_loss, std::log(1 / 0.3), 1e-15);
    EXPECT_NEAR(f.brier, 0.735, 1e-15);
    EXPECT_NEAR(f.uniform_log_loss, std::log(3.0), 1e-15);
    EXPECT_EQ(f.calibration[4].runners, 2);
    EXPECT_NEAR(f.calibration[4].expected, 0.7, 1e-15);
    EXPECT_EQ(f.calibration[4].wins, 0);
    EXPECT_EQ(f.calibration[3].runners, 1);
    EXPECT_EQ(f.calibration[3].wins, 1);
    // The market: 1/2.5 + 1/3 + 1/6 = 0.9, the winner's share (1/6) / 0.9 = 0.18519.
    ASSERT_TRUE(f.market_log_loss);
    EXPECT_NEAR(*f.market_log_loss, -std::log((1.0 / 6) / 0.9), 1e-14);
}

} // namespace

// The model's window works the figures out step by step, so that it can show how far it
// got and stop: the steps are heard in order, a stop gives nothing, and the figures of a
// run to the end are those of chance_figures in one go.
TEST(ChanceFigures, StepByStepAndStoppedOnTheWay) {
    std::vector<ChanceRace> races = three_months();
    for (ChanceRace& race : races) {
        race.runners[0].sp = 1.5;
        race.runners[1].sp = 3.0;
    }
    std::vector<int> heard;
    const std::optional<ChanceFigures> whole = chance_figures(races, [&](int done, int steps) {
        EXPECT_EQ(steps, CHANCE_STEPS);
        heard.push_back(done);
        return true;
    });
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(whole);
    const ChanceFigures at_once = chance_figures(races);
    // 40 of the 65 races went to the higher rated: beta = ln(40 / 25) on a rating gap of 1.
    EXPECT_NEAR(whole->ratings.fit.beta, std::log(40.0 / 25), 1e-12);
    EXPECT_EQ(whole->ratings.fit.beta, at_once.ratings.fit.beta);
    EXPECT_EQ(whole->ratings.walk_forward.figures.log_loss,
              at_once.ratings.walk_forward.figures.log_loss);
    EXPECT_EQ(whole->market.races, 65);
    EXPECT_EQ(whole->market_walk_forward.figures.races, at_once.market_walk_forward.figures.races);

    for (int stop_at : {0, 1, 2}) {
        int steps_heard = 0;
        const std::optional<ChanceFigures> stopped = chance_figures(races, [&](int done, int) {
            ++steps_heard;
            return done < stop_at;
        });
        EXPECT_FALSE(stopped) << "stopped at step " << stop_at;
        EXPECT_EQ(steps_heard, stop_at + 1) << "stopped at step " << stop_at;
    }
}
