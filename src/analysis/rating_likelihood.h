// The log-likelihood of beta over a run of races, for the fits of chance_model.h and the
// month-by-month checks of chance_checks.h. The races are packed once (ratings side by
// side), so that the many passes of a fit, and of a fit for every month, read little
// memory and need no exponential per runner: ratings are whole numbers, so one table of
// exp(beta * rating / 100) over the ratings in use serves every race of a pass.
//
// A fit for every month would pass over all earlier months once a month at least. Instead
// the derivatives of the log-likelihood at one beta (the anchor) are kept for the months
// behind, and a month's fit is read off them where they pin it down to 12 digits
// (root_near); only where they do not, all months behind are passed over again.
#pragma once

#include "analysis/chance_model.h"
#include "analysis/chance_races.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace gallopex::chance_detail {

// The first five derivatives of the log-likelihood at one beta, summed over races. The
// first is the score, x of the winner less the mean x of the race's runners under beta;
// the k-th (k from 2) is minus the k-th cumulant of x: minus the variance, minus the third
// central moment, and so on.
struct Slope {
    double first = 0;
    double second = 0; // below 0 wherever a race tells ratings apart
    double third = 0;
    double fourth = 0;
    double fifth = 0;

    Slope& operator+=(const Slope& other);
};

// Where the maximum of the likelihood over a run of races lies, from the ratings alone:
// which way the winners beat the other runners.
struct RatingEvidence {
    bool winner_rated_above_another = false; // a race's winner rated above one of its runners
    bool winner_rated_below_another = false;

    RatingEvidence& operator+=(const RatingEvidence& other);
    FitStatus status(std::size_t races) const;
    // Where an unbounded fit goes: plus infinity when the winners are always rated at the
    // top of their races, minus infinity when always at the bottom.
    double unbounded_beta() const;
};

class RatingLikelihood {
public:
    // Packs the race. The caller adds usable races only (usable_for_ratings).
    void add(const ChanceRace& race);

    std::size_t races() const { return winners_.size(); }
    RatingEvidence evidence(std::size_t race) const { return evidence_[race]; }
    // The largest difference of x (rating / 100) between two runners of one race.
    double widest_race() const { return widest_ / 100.0; }

    // The derivatives at beta, summed over races [from, to).
    Slope slope(double beta, std::size_t from, std::size_t to) const;
    // The sum of ln p(winner) over races [from, to).
    double log_likelihood(double beta, std::size_t from, std::size_t to) const;
    // The mean log loss of the limit fits over races [from, to) (an infinite beta, or beta
    // 0 when the races tell nothing): the winner shares its race with the runners rated as
    // it is.
    double limit_log_loss(std::size_t from, std::size_t to) const;

    // Runs over races [from, to) at beta and calls visit(race, chances, ln p(winner)) for
    // each, `chances` in the order the race's runners were added.
    using Visit = std::function<void(std::size_t race, std::span<const double> chances,
                                     double log_chance_of_winner)>;
    void each_race(double beta, std::size_t from, std::size_t to, const Visit& visit) const;

private:
    static constexpr int POWERS = 6; // weights times u^0 .. u^5
    class Pass;
    struct RaceSums;
    RaceSums sums(const Pass& pass, std::size_t race) const;

    std::vector<int16_t> ratings_;    // every runner, race after race
    std::vector<std::uint32_t> ends_; // race r's runners end at ends_[r]
    std::vector<int16_t> winners_;    // the winner's rating of each race
    std::vector<RatingEvidence> evidence_;
    int16_t lowest_ = INT16_MAX;
    int16_t highest_ = INT16_MIN;
    int widest_ = 0; // in rating points
};

// The beta where the slope over races [from, to) is 0, by safeguarded Halley steps, to
// within rounding. The caller has checked that the races have one finite maximum
// (RatingEvidence::status). `start` is the first guess and, when known, `start_slope` the
// slope there, which saves a pass. `last_beta` is the last beta the slope was worked out
// at, `last_slope` that slope: an anchor for root_near.
struct SolvedBeta {
    double beta = 0;
    double last_beta = 0;
    Slope last_slope;
};
SolvedBeta solve_beta(const RatingLikelihood& likelihood, std::size_t from, std::size_t to,
                      double start, std::optional<Slope> start_slope);

// Where the slope over some races is 0, read off its derivatives at `anchor` over them,
// when they pin it down to within 1e-12 (relative to beta); `widest` is the largest
// difference of x within any of those races (RatingLikelihood::widest_race).
//
// The fifth derivative is bounded by the second: for x within a width D, the sixth
// cumulant is at most 9.125 D^4 times the variance, and the variance changes by at most a
// factor e^(D |s|) over a step s. So the root of the slope's Taylor polynomial of degree
// 4 lies within (9.125 D^4 / 120) |s|^5 e^(2 D |s|) of the true root. Absent when that
// is not small enough (the anchor too far from the root) or the races tell nothing.
std::optional<double> root_near(double anchor, const Slope& at_anchor, double widest);

// The fit on every race packed, whatever they tell (see FitStatus). A Fitted fit starts at
// `start`, where the slope over all the races is `start_slope` when known.
RatingFit fit_packed(const RatingLikelihood& likelihood, double start,
                     std::optional<Slope> start_slope);

} // namespace gallopex::chance_detail
