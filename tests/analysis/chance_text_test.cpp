// The checks' verdict in words, as the model's window shows it, on seasons small enough to
// work out by hand: two-runner races rated 200 and 100.
#include "analysis/chance_text.h"
#include "chance_test_races.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

const Date VERDICT_JAN = day_of(2025, 1, 15);
const Date VERDICT_FEB = day_of(2025, 2, 3);
const Date VERDICT_MAR = day_of(2025, 3, 28);

// January: the higher rated wins 35 of 50 (beta ln(35/15): 0.7 for it in February, which
// its lower rated wins all 10 of: -ln 0.3 each). March, fitted on 60 races of which the
// higher rated won 35 (7/12 for it), goes to the higher rated 5 times: -ln(7/12) each. The
// model's log loss: (10 x 1.2039728 + 5 x 0.5389965) / 15 = 0.9823.
// The SPs of February's and March's winners and losers (0 for none).
std::vector<ChanceRace> priced_months(double winner_sp, double loser_sp) {
    std::vector<ChanceRace> races;
    add_races(races, 35, chance_race(VERDICT_JAN, {200, 100}, 0));
    add_races(races, 15, chance_race(VERDICT_JAN, {200, 100}, 1));
    add_races(races, 10, chance_race(VERDICT_FEB, {200, 100}, 1, {loser_sp, winner_sp}));
    add_races(races, 5, chance_race(VERDICT_MAR, {200, 100}, 0, {winner_sp, loser_sp}));
    return races;
}

} // namespace

TEST(ChanceText, TheVerdictOfTheChecks) {
    std::vector<ChanceRace> too_few;
    add_races(too_few, 30, chance_race(VERDICT_JAN, {200, 100}, 0));
    add_races(too_few, 19, chance_race(VERDICT_FEB, {200, 100}, 1));
    add_races(too_few, 10, chance_race(VERDICT_MAR, {200, 100}, 1));
    // Fifty races behind March, every one won by the higher rated: beta runs off to infinity.
    std::vector<ChanceRace> runaway;
    add_races(runaway, 50, chance_race(VERDICT_JAN, {200, 100}, 0));
    add_races(runaway, 10, chance_race(VERDICT_FEB, {200, 100}, 1));

    const struct {
        const char* what;
        std::vector<ChanceRace> races;
        std::string verdict;
    } cases[] = {
        {"49 races behind March at most", too_few,
         "Too few races to check the model: no month had 50 races behind it to be predicted "
         "from."},
        {"an unbounded fit", runaway,
         "No month could be predicted: the fit on the months before it had the winner always "
         "at the very top (or bottom), and no finite fit."},
        {"no prices", priced_months(0, 0),
         "On the 15 races predicted the model's log loss is 0.9823 (the plain chance of 1 / "
         "runners: 0.6931); none of them has every runner's SP, so the market cannot be set "
         "beside it."},
        // Every winner the 1.5 favourite (q = 2/3): the market's loss is -ln(2/3) = 0.4055.
        {"the favourites won", priced_months(1.5, 3.0),
         "The market beats the model: on the 15 races predicted with every SP the market's "
         "log loss is 0.4055, lower than the model's 0.9823."},
        // Every winner the 3.0 outsider (q = 1/3): -ln(1/3) = 1.0986.
        {"the outsiders won", priced_months(3.0, 1.5),
         "The model beats the market: on the 15 races predicted with every SP its log loss is "
         "0.9823, lower than the market's 1.0986."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walk_forward_verdict(walk_forward_ratings(c.races)), c.verdict) << c.what;
}

TEST(ChanceText, BandsAndFiguresAsTheyAreWritten) {
    std::vector<std::string> bands;
    for (int b = 0; b < CALIBRATION_BANDS; ++b)
        bands.push_back(
            calibration_band_text(CalibrationBand{CALIBRATION_EDGES[b], CALIBRATION_EDGES[b + 1]}));
    EXPECT_EQ(bands,
              (std::vector<std::string>{"0-5%", "5-10%", "10-20%", "20-35%", "35% and over"}));
    EXPECT_EQ(four_places(1.18958), "1.1896");
    EXPECT_EQ(four_places(-0.00004), "0.0000");
    EXPECT_EQ(four_places(-1.41504), "-1.4150");
    EXPECT_EQ(fit_status_words(FitStatus::Fitted), "");
    EXPECT_EQ(fit_status_words(FitStatus::NoInformation),
              "the races cannot tell the runners apart");
}
