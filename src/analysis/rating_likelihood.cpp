#include "analysis/rating_likelihood.h"

#include <algorithm>
#include <array>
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

// How close root_near must pin the root down, relative to beta.
constexpr double ROOT_TOLERANCE = 1e-12;
// The sixth cumulant of x within a width D is at most this times D^4 times the variance.
constexpr double SIXTH_CUMULANT_BOUND = 9.125;

} // namespace

Slope& Slope::operator+=(const Slope& other) {
    first += other.first;
    second += other.second;
    third += other.third;
    fourth += other.fourth;
    fifth += other.fifth;
    return *this;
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
// distance from the middle of the ratings in use, times u^0 to u^5, so that a race's sums
// need only additions. The slope's first derivative, which alone decides where beta ends
// up, comes from the difference of the mean u and the winner's u, and loses no precision
// to the distance from the middle; the others only steer the steps.
class RatingLikelihood::Pass {
public:
    using Powers = std::array<double, POWERS>;

    Pass(double beta, int16_t lowest, int16_t highest) : beta_(beta), lowest_(lowest) {
        const int spread = std::max(0, highest - lowest);
        centre_ = lowest + spread / 2;
        if (std::abs(beta) * spread / 200 > TABLE_EXPONENT_LIMIT || spread > TABLE_SPREAD_LIMIT)
            return;
        table_.resize(spread + 1);
        for (int k = 0; k <= spread; ++k) {
            const double u = lowest + k - centre_;
            table_[k][0] = std::exp(beta * u / 100);
            for (int power = 1; power < POWERS; ++power)
                table_[k][power] = table_[k][power - 1] * u;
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

// A race's weights summed, times the runners' rating less `origin` (in rating points) to
// the powers 0 to 5; `log_winner` is ln of the winner's weight on the same scale as the
// sums, and `winner` the winner's rating less `origin`.
struct RatingLikelihood::RaceSums {
    std::array<double, POWERS> s{};
    double winner = 0;
    double log_winner = 0;
    int origin = 0;

    double log_chance_of_winner() const { return log_winner - std::log(s[0]); }
    // The race's derivatives in rating points (x * 100): the caller scales the total.
    Slope slope_in_points() const {
        const double share = 1 / s[0];
        const double a = s[1] * share; // the mean
        const double m2 = s[2] * share;
        const double m3 = s[3] * share;
        const double m4 = s[4] * share;
        const double m5 = s[5] * share;
        const double a2 = a * a;
        // The central moments from the moments about the origin.
        const double c2 = m2 - a2;
        const double c3 = m3 - a * (3 * m2 - 2 * a2);
        const double c4 = m4 - a * (4 * m3 - a * (6 * m2 - 3 * a2));
        const double c5 = m5 - a * (5 * m4 - a * (10 * m3 - a * (10 * m2 - 4 * a2)));
        return Slope{winner - a, -c2, -c3, -(c4 - 3 * c2 * c2), -(c5 - 10 * c3 * c2)};
    }
};

namespace {

// Rating points to x = rating / 100: the k-th derivative in beta scales by 100^-k.
Slope scaled_from_points(const Slope& points) {
    return Slope{points.first / 100, points.second / 1e4, points.third / 1e6, points.fourth / 1e8,
                 points.fifth / 1e10};
}

} // namespace

void RatingLikelihood::add(const ChanceRace& race) {
    const int16_t winner = winner_of(race).rating;
    RatingEvidence evidence;
    int16_t low = INT16_MAX;
    int16_t high = INT16_MIN;
    for (const ChanceRunner& runner : race.runners) {
        ratings_.push_back(runner.rating);
        low = std::min(low, runner.rating);
        high = std::max(high, runner.rating);
        evidence.winner_rated_above_another |= winner > runner.rating;
        evidence.winner_rated_below_another |= winner < runner.rating;
    }
    lowest_ = std::min(lowest_, low);
    highest_ = std::max(highest_, high);
    widest_ = std::max(widest_, high - low);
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
        // not wait for the other's.
        Pass::Powers even{};
        Pass::Powers odd{};
        const int16_t* rating = first;
        for (; last - rating >= 2; rating += 2) {
            const Pass::Powers& a = pass.powers(rating[0]);
            const Pass::Powers& b = pass.powers(rating[1]);
            for (int power = 0; power < POWERS; ++power) {
                even[power] += a[power];
                odd[power] += b[power];
            }
        }
        if (rating != last) {
            const Pass::Powers& a = pass.powers(*rating);
            for (int power = 0; power < POWERS; ++power)
                even[power] += a[power];
        }
        for (int power = 0; power < POWERS; ++power)
            sums.s[power] = even[power] + odd[power];
        sums.origin = pass.centre();
        sums.log_winner = pass.beta() * (winner - sums.origin) / 100;
    } else {
        // Against the race's top rating (bottom for a negative beta) no weight exceeds 1;
        // the powers are of the distance to the winner.
        const auto [low, high] = std::minmax_element(first, last);
        const int reference = pass.beta() >= 0 ? *high : *low;
        for (const int16_t* rating = first; rating != last; ++rating) {
            const double difference = *rating - winner;
            double term = std::exp(pass.beta() * (*rating - reference) / 100);
            for (int power = 0; power < POWERS; ++power, term *= difference)
                sums.s[power] += term;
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

void RatingLikelihood::each_race(double beta, std::size_t from, std::size_t to,
                                 const Visit& visit) const {
    const Pass pass(beta, lowest_, highest_);
    std::vector<double> chances;
    for (std::size_t race = from; race < to; ++race) {
        const RaceSums race_sums = sums(pass, race);
        const int16_t* first = ratings_.data() + (race == 0 ? 0 : ends_[race - 1]);
        const int16_t* last = ratings_.data() + ends_[race];
        chances.clear();
        for (const int16_t* rating = first; rating != last; ++rating) {
            if (pass.tabled()) {
                chances.push_back(pass.powers(*rating)[0] / race_sums.s[0]);
                continue;
            }
            const double log_weight =
                race_sums.log_winner + beta * (*rating - winners_[race]) / 100;
            chances.push_back(std::exp(log_weight) / race_sums.s[0]);
        }
        visit(race, chances, race_sums.log_chance_of_winner());
    }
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

std::optional<double> root_near(double anchor, const Slope& at_anchor, double widest) {
    const Slope& d = at_anchor;
    if (!(d.second < 0) || !std::isfinite(widest))
        return std::nullopt;
    // The root of the slope's Taylor polynomial, by Newton's method from the anchor.
    const auto polynomial = [&](double s) {
        return d.first + s * (d.second + s * (d.third / 2 + s * (d.fourth / 6 + s * d.fifth / 24)));
    };
    double s = 0;
    for (int steps = 0; steps < 50; ++steps) {
        const double falls = d.second + s * (d.third + s * (d.fourth / 2 + s * d.fifth / 6));
        if (!(falls < 0))
            return std::nullopt;
        const double step = -polynomial(s) / falls;
        s += step;
        if (!(std::abs(s) < 1))
            return std::nullopt;
        if (std::abs(step) <= std::numeric_limits<double>::epsilon() * std::abs(s))
            break;
    }
    // What the polynomial leaves of the slope there, rounding included, and how far that
    // can put the true root: the curvature there is at least |second| e^(-D |s|).
    const double size = std::abs(s);
    const double rounding =
        8 * std::numeric_limits<double>::epsilon() *
        (std::abs(d.first) +
         size *
             (std::abs(d.second) +
              size * (std::abs(d.third) + size * (std::abs(d.fourth) + size * std::abs(d.fifth)))));
    // Assuming the root within 1e-3 of s, which the test below then confirms.
    const double growth = std::exp(widest * (size + 1e-3));
    const double remainder =
        SIXTH_CUMULANT_BOUND * std::pow(widest, 4) * -d.second * growth * std::pow(size, 5) / 120;
    const double error = (std::abs(polynomial(s)) + rounding + remainder) * growth / -d.second;
    if (!(error <= ROOT_TOLERANCE * scale_of(anchor + s) && error <= 1e-3))
        return std::nullopt;
    return anchor + s;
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
    case FitStatus::Fitted: {
        const std::optional<double> near =
            start_slope ? root_near(start, *start_slope, likelihood.widest_race()) : std::nullopt;
        fit.beta = near ? *near : solve_beta(likelihood, 0, count, start, start_slope).beta;
        fit.log_loss = -likelihood.log_likelihood(fit.beta, 0, count) / static_cast<double>(count);
        break;
    }
    }
    return fit;
}

} // namespace gallopex::chance_detail
