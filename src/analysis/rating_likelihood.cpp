#include "analysis/rating_likelihood.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gallopex::chance_detail {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The table holds exp(beta * (rating - centre) / 100); within this exponent neither it nor
// a race's sums of 20 entries times powers of rating differences can overflow or vanish.
constexpr double TABLE_EXPONENT_LIMIT = 300;
// And within this spread of ratings the powers of the distance from the middle stay small
// enough that the slope keeps its precision (ratings from a wizard span under 400).
constexpr int TABLE_SPREAD_LIMIT = 2000;

// A Halley or Newton step this small (relative to beta) leaves beta within about the
// step's square of the maximum: far below anything a chance or a price shows.
constexpr double STEP_TOLERANCE = 1e-9;
constexpr int MOST_STEPS = 200;

} // namespace

Slope& Slope::operator+=(const Slope& other) {
    first += other.first;
    second += other.second;
    third += other.third;
    return *this;
}

Slope Slope::moved(double step) const {
    return Slope{first + step * (second + step * third / 2), second + step * third, third};
}

RatingEvidence& RatingEvidence::operator+=(const RatingEvidence& other) {
    winner_rated_above_another |= other.winner_rated_above_another;
    winner_rated_below_another |= other.winner_rated_below_another;
    return *this;
}

FitStatus RatingEvidence::status(std::size_t races) const {
    if (races == 0)
        return FitStatus::NoRaces;
    if (winner_rated_above_another && winner_rated_below_another)
        return FitStatus::Fitted;
    if (!winner_rated_above_another && !winner_rated_below_another)
        return FitStatus::NoInformation;
    return FitStatus::Unbounded;
}

double RatingEvidence::unbounded_beta() const {
    return winner_rated_above_another ? INF : -INF;
}

// exp(beta * rating / 100) for one beta: from a table over the ratings in use, or, where
// beta times their spread is too large for one table, worked out race by race against the
// race's own highest (or lowest) rating.
//
// The table holds, for each rating, its weight e = exp(beta * u / 100) with u the rating's
// distance from the middle of the ratings in use, and e u, e u^2 and e u^3, so that a
// race's sums need only additions. The slope's first derivative, which alone decides where
// beta ends up, comes from the difference of the mean u and the winner's u, and loses no
// precision to the distance from the middle; the second and third only steer the steps.
class RatingLikelihood::Pass {
public:
    struct Powers {
        double e = 0;
        double eu = 0;
        double eu2 = 0;
        double eu3 = 0;

        Powers& operator+=(const Powers& other) {
            e += other.e;
            eu += other.eu;
            eu2 += other.eu2;
            eu3 += other.eu3;
            return *this;
        }
    };

    Pass(double beta, int16_t lowest, int16_t highest) : beta_(beta), lowest_(lowest) {
        const int spread = std::max(0, highest - lowest);
        centre_ = lowest + spread / 2;
        if (std::abs(beta) * spread / 200 > TABLE_EXPONENT_LIMIT || spread > TABLE_SPREAD_LIMIT)
            return;
        table_.resize(spread + 1);
        for (int k = 0; k <= spread; ++k) {
            const double u = lowest + k - centre_;
            const double e = std::exp(beta * u / 100);
            table_[k] = Powers{e, e * u, e * u * u, e * u * u * u};
        }
    }

    bool tabled() const { return !table_.empty(); }
    double beta() const { return beta_; }
    int centre() const { return centre_; }
    const Powers& powers(int16_t rating) const { return table_[rating - lowest_]; }

private:
    double beta_;
    int16_t lowest_;
    int centre_ = 0;
    std::vector<Powers> table_;
};

// A race's weights summed, and weighted by the runners' rating less `origin` (in rating
// points) to the first, second and third power; `log_winner` is ln of the winner's weight
// on the same scale as the sums, and `winner` the winner's rating less `origin`.
struct RatingLikelihood::RaceSums {
    double s0 = 0;
    double s1 = 0;
    double s2 = 0;
    double s3 = 0;
    double winner = 0;
    double log_winner = 0;
    int origin = 0;

    double log_chance_of_winner() const { return log_winner - std::log(s0); }
    // The race's derivatives in rating points (x * 100): the caller scales the total.
    Slope slope_in_points() const {
        const double share = 1 / s0;
        const double m1 = s1 * share;
        const double m2 = s2 * share;
        const double m3 = s3 * share;
        return Slope{winner - m1, m1 * m1 - m2, m1 * (3 * m2 - 2 * m1 * m1) - m3};
    }
};

namespace {

// Rating points to x = rating / 100: the k-th derivative in beta scales by 100^-k.
Slope scaled_from_points(const Slope& points) {
    return Slope{points.first / 100, points.second / 1e4, points.third / 1e6};
}

} // namespace

void RatingLikelihood::add(const ChanceRace& race) {
    const int16_t winner = winner_of(race).rating;
    RatingEvidence evidence;
    for (const ChanceRunner& runner : race.runners) {
        ratings_.push_back(runner.rating);
        lowest_ = std::min(lowest_, runner.rating);
        highest_ = std::max(highest_, runner.rating);
        evidence.winner_rated_above_another |= winner > runner.rating;
        evidence.winner_rated_below_another |= winner < runner.rating;
    }
    ends_.push_back(static_cast<std::uint32_t>(ratings_.size()));
    winners_.push_back(winner);
    evidence_.push_back(evidence);
}

inline RatingLikelihood::RaceSums RatingLikelihood::sums(const Pass& pass, std::size_t race) const {
    const int16_t* first = ratings_.data() + (race == 0 ? 0 : ends_[race - 1]);
    const int16_t* last = ratings_.data() + ends_[race];
    const int winner = winners_[race];
    RaceSums sums;
    if (pass.tabled()) {
        // Two runners at a time into two sets of sums, so that the additions of one do
        // not wait for the other's. (Four sets run out of registers.)
        Pass::Powers part[2];
        const int16_t* rating = first;
        for (; last - rating >= 2; rating += 2) {
            part[0] += pass.powers(rating[0]);
            part[1] += pass.powers(rating[1]);
        }
        if (rating != last)
            part[0] += pass.powers(*rating);
        part[0] += part[1];
        sums.s0 = part[0].e;
        sums.s1 = part[0].eu;
        sums.s2 = part[0].eu2;
        sums.s3 = part[0].eu3;
        sums.origin = pass.centre();
        sums.log_winner = pass.beta() * (winner - sums.origin) / 100;
    } else {
        // Against the race's top rating (bottom for a negative beta) no weight exceeds 1;
        // the powers are of the distance to the winner.
        const auto [low, high] = std::minmax_element(first, last);
        const int reference = pass.beta() >= 0 ? *high : *low;
        for (const int16_t* rating = first; rating != last; ++rating) {
            const double weight = std::exp(pass.beta() * (*rating - reference) / 100);
            const double difference = *rating - winner;
            double term = weight * difference;
            sums.s0 += weight;
            sums.s1 += term;
            term *= difference;
            sums.s2 += term;
            sums.s3 += term * difference;
        }
        sums.origin = winner;
        sums.log_winner = pass.beta() * (winner - reference) / 100;
    }
    sums.winner = winner - sums.origin;
    return sums;
}

Slope RatingLikelihood::slope(double beta, std::size_t from, std::size_t to) const {
    const Pass pass(beta, lowest_, highest_);
    Slope total;
    for (std::size_t race = from; race < to; ++race)
        total += sums(pass, race).slope_in_points();
    return scaled_from_points(total);
}

double RatingLikelihood::log_likelihood(double beta, std::size_t from, std::size_t to) const {
    const Pass pass(beta, lowest_, highest_);
    double total = 0;
    for (std::size_t race = from; race < to; ++race)
        total += sums(pass, race).log_chance_of_winner();
    return total;
}

double RatingLikelihood::limit_log_loss(std::size_t from, std::size_t to) const {
    if (to <= from)
        return 0;
    double total = 0;
    for (std::size_t race = from; race < to; ++race) {
        const int16_t* first = ratings_.data() + (race == 0 ? 0 : ends_[race - 1]);
        const int16_t* last = ratings_.data() + ends_[race];
        total += std::log(static_cast<double>(std::count(first, last, winners_[race])));
    }
    return total / static_cast<double>(to - from);
}

Slope RatingLikelihood::each_race(double beta, std::size_t from, std::size_t to,
                                  const Visit& visit) const {
    const Pass pass(beta, lowest_, highest_);
    Slope total;
    std::vector<double> chances;
    for (std::size_t race = from; race < to; ++race) {
        const RaceSums race_sums = sums(pass, race);
        total += race_sums.slope_in_points();
        const int16_t* first = ratings_.data() + (race == 0 ? 0 : ends_[race - 1]);
        const int16_t* last = ratings_.data() + ends_[race];
        chances.clear();
        for (const int16_t* rating = first; rating != last; ++rating) {
            if (pass.tabled()) {
                chances.push_back(pass.powers(*rating).e / race_sums.s0);
                continue;
            }
            const double log_weight =
                race_sums.log_winner + beta * (*rating - winners_[race]) / 100;
            chances.push_back(std::exp(log_weight) / race_sums.s0);
        }
        visit(race, chances, race_sums.log_chance_of_winner());
    }
    return scaled_from_points(total);
}

namespace {

// Halley's step where it is sound, else Newton's; NaN when neither is (a slope with no
// curvature left, far out on a flat tail).
double halley_step(const Slope& slope) {
    const double g = slope.first;
    const double h = slope.second;
    if (!(h < 0) || !std::isfinite(h))
        return std::numeric_limits<double>::quiet_NaN();
    const double denominator = 2 * h * h - g * slope.third;
    if (denominator > 0 && std::isfinite(denominator)) {
        const double step = -2 * g * h / denominator;
        if (std::isfinite(step))
            return step;
    }
    return -g / h;
}

double scale_of(double beta) {
    return std::max(1.0, std::abs(beta));
}

} // namespace

SolvedBeta solve_beta(const RatingLikelihood& likelihood, std::size_t from, std::size_t to,
                      double start, std::optional<Slope> start_slope) {
    double beta = start;
    Slope slope = start_slope ? *start_slope : likelihood.slope(beta, from, to);
    // The slope falls as beta rises: above 0 at `below`, under 0 at `above`.
    double below = -INF;
    double above = INF;
    for (int steps = 0; steps < MOST_STEPS; ++steps) {
        if (slope.first == 0)
            return SolvedBeta{beta, beta, slope};
        if (slope.first > 0)
            below = std::max(below, beta);
        else
            above = std::min(above, beta);
        const bool bracketed = below > -INF && above < INF;

        double step = halley_step(slope);
        if (std::isfinite(step) && std::abs(step) <= STEP_TOLERANCE * scale_of(beta) &&
            (!bracketed || (beta + step >= below && beta + step <= above)))
            return SolvedBeta{beta + step, beta, slope};

        double next = beta + step;
        if (bracketed) {
            if (!(std::isfinite(step) && next > below && next < above))
                next = below + (above - below) / 2;
            if (above - below <= std::numeric_limits<double>::epsilon() * 4 * scale_of(beta))
                return SolvedBeta{next, beta, slope};
        } else {
            // No bracket yet: head the way the slope points, at most a few times as far
            // as beta is from 0, until the slope changes sign.
            const double reach = 4 * scale_of(beta);
            const double direction = slope.first > 0 ? 1 : -1;
            if (!std::isfinite(step) || step * direction <= 0 || std::abs(step) > reach)
                step = direction * reach;
            next = beta + step;
        }
        beta = next;
        slope = likelihood.slope(beta, from, to);
    }
    return SolvedBeta{beta, beta, slope};
}

RatingFit fit_packed(const RatingLikelihood& likelihood, double start,
                     std::optional<Slope> start_slope) {
    const std::size_t count = likelihood.races();
    RatingEvidence evidence;
    for (std::size_t race = 0; race < count; ++race)
        evidence += likelihood.evidence(race);
    RatingFit fit;
    fit.races = static_cast<int>(count);
    fit.status = evidence.status(count);
    switch (fit.status) {
    case FitStatus::NoRaces:
        break;
    case FitStatus::NoInformation:
        fit.log_loss = likelihood.limit_log_loss(0, count);
        break;
    case FitStatus::Unbounded:
        fit.beta = evidence.unbounded_beta();
        fit.log_loss = likelihood.limit_log_loss(0, count);
        break;
    case FitStatus::Fitted:
        fit.beta = solve_beta(likelihood, 0, count, start, start_slope).beta;
        fit.log_loss = -likelihood.log_likelihood(fit.beta, 0, count) / static_cast<double>(count);
        break;
    }
    return fit;
}

} // namespace gallopex::chance_detail
