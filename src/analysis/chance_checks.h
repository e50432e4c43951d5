// Honest checks of the chance model: every month's races predicted by the model fitted on
// the earlier months only (walk-forward), so that no race is ever judged by a fit that
// has seen it, and the predictions scored against the winners, against the plain chance of
// 1 in the number of runners, and against the market.
#pragma once

#include "analysis/chance_model.h"
#include "analysis/chance_races.h"
#include "analysis/season_figures.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace gallopex {

// The bands of predicted chance of the calibration table: 0-5 %, 5-10 %, 10-20 %,
// 20-35 %, 35 % and over. A chance on an edge belongs to the band above it (exactly 5 % is
// in 5-10 %); the last band takes everything from 35 % to 100 %.
inline constexpr std::array<double, 6> CALIBRATION_EDGES = {0, 0.05, 0.10, 0.20, 0.35, 1};
inline constexpr int CALIBRATION_BANDS = 5;

// The band (0..4) of a chance between 0 and 1.
int calibration_band(double chance);

struct CalibrationBand {
    double from = 0; // the band's edges, as chances
    double to = 0;
    int runners = 0;
    double expected = 0; // the predicted chances added up: the winners the model expected
    int wins = 0;
    // The 95 % interval of the band's strike rate (wins of runners; the season figures'
    // Wilson interval). The model is well calibrated in the band when the expected rate
    // (expected / runners) lies inside it. As a number of winners: times runners.
    Interval interval;
};

struct PredictionFigures {
    int races = 0;       // races predicted; every mean below is over them (0 when there are none)
    double log_loss = 0; // mean of -ln p of the winner
    double brier = 0;    // mean of the sum over the race's runners of (p - won)^2
    double uniform_log_loss = 0; // mean of ln(rated runners): the chance 1 / runners
    // The market is scored on the races where every rated runner has an SP. When some
    // predicted races lack prices the two figures below are over the priced ones alone, the
    // model's on exactly the same races: the model beats the market only where its log
    // loss there is lower. Absent when no predicted race is priced.
    int priced_races = 0;
    std::optional<double> market_log_loss;      // mean of -ln q of the winner
    std::optional<double> log_loss_when_priced; // the model's mean over the priced races
    std::array<CalibrationBand, CALIBRATION_BANDS> calibration{};
};

// Collects the figures race by race.
class PredictionTally {
public:
    // A race usable for the ratings, its runners' predicted chances in their order, and
    // ln of the winner's (given apart, so that a very long shot's is exact).
    void add(const ChanceRace& race, std::span<const double> chances, double log_chance_of_winner);
    PredictionFigures figures() const;

private:
    PredictionFigures sums_;
    double market_sum_ = 0;
    double priced_sum_ = 0;
};

// Races of a month are predicted only when at least this many usable races are behind them.
inline constexpr int WALK_FORWARD_MIN_RACES = 50;

// One month of the checks: its fit on the earlier months and whether it was predicted.
struct MonthCheck {
    int year = 0;
    int month = 0;        // 1..12
    int races = 0;        // the month's races usable for the model checked
    int races_behind = 0; // such races of earlier months: what the month's fit stands on
    FitStatus status = FitStatus::NoRaces; // of the fit on the earlier months
    // Predicted when races_behind reaches the minimum and the fit is Fitted or
    // NoInformation (which predicts every runner alike, or along what the races tell).
    // An unbounded fit predicts nothing: its chances of 0 would make any loss infinite.
    bool predicted = false;
    double beta = 0;        // the fit's beta (with the market: on the ratings)
    double beta_market = 0; // with the market: on ln q; otherwise 0
};

struct WalkForward {
    PredictionFigures figures;      // over the predicted races
    std::vector<MonthCheck> months; // every month with a usable race, in date order
    int not_predicted = 0;          // usable races of months that were not predicted
    int undated = 0;                // usable races without a date: in no month, never predicted
};

// The ratings alone: each month predicted by fit_ratings over the races of all earlier
// months. Races are taken in date order whatever their order in `races`.
WalkForward walk_forward_ratings(std::span<const ChanceRace> races,
                                 int min_races = WALK_FORWARD_MIN_RACES);

// The fit on every race (fit_ratings) and the walk-forward (walk_forward_ratings) at once:
// the races are read and packed once, and the fit starts from the walk-forward's last.
struct RatingChecks {
    RatingFit fit;
    WalkForward walk_forward;
};
RatingChecks check_ratings(std::span<const ChanceRace> races,
                           int min_races = WALK_FORWARD_MIN_RACES);

// The model with the market, on the races where every rated runner has an SP, each month
// by fit_with_market over the priced races of the earlier months (the minimum counts those).
WalkForward walk_forward_market(std::span<const ChanceRace> races,
                                int min_races = WALK_FORWARD_MIN_RACES);

} // namespace gallopex
