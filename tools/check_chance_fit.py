#!/usr/bin/env python3
"""Checks the chance model's fits and month-by-month checks against a second computation.

Generates a season of races whose winners are drawn from the model with a known beta (and
starting prices that know a little more than the ratings), writes them for the program's
chance_fit_tool, runs it, and works out the same figures here by other means:

- beta of the ratings by bisection on the slope of the log-likelihood (the program uses
  safeguarded Halley steps on packed ratings);
- the model with the market by nested bisection: for each beta on the ratings the best
  beta on the market by bisection, and the ratings' beta by bisection on the slope of
  that profile (the program uses two-parameter Newton steps with a line search);
- the walk-forward: every month refitted here by bisection on the earlier months, and
  its predictions scored here (log loss, Brier score, uniform and market log loss, the
  calibration bands and their Wilson intervals);
- the walk-forward with the market: each month's fit shown to be the best by its slope
  here (0 at the program's parameters), and its predictions scored here.

Standard library only. Exits 0 when every figure agrees, 1 otherwise.

    tools/check_chance_fit.py --tool build/bin/chance_fit_tool [--seed N] [--keep FILE]
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile

TRUE_BETA = 1.3  # per 100 rating points
MONTHS = 12
RACES_A_MONTH = 80
MIN_RACES = 50
EDGES = [0, 0.05, 0.10, 0.20, 0.35, 1]
Z_95 = 1.959963984540054

BETA_TOLERANCE = 1e-8
FIGURE_TOLERANCE = 1e-9


def generate(seed):
    """Races as (date or None, [(rating, won, sp or None)])."""
    rng = random.Random(seed)
    races = []
    for month in range(1, MONTHS + 1):
        for _ in range(RACES_A_MONTH):
            day = rng.randint(1, 28)
            runners = rng.randint(2, 12)
            ratings = [rng.randint(41, 381) for _ in range(runners)]
            # What the market knows beyond the ratings, and what decides the race.
            hidden = [rng.gauss(0, 0.6) for _ in range(runners)]
            truth = [TRUE_BETA * r / 100 + h for r, h in zip(ratings, hidden)]
            top = max(truth)
            weights = [math.exp(t - top) for t in truth]
            winner = rng.choices(range(runners), weights=weights)[0]
            seen = [t + rng.gauss(0, 0.4) for t in truth]
            top = max(seen)
            shares = [math.exp(s - top) for s in seen]
            total = sum(shares)
            sps = [max(1.01, round(total / s / 1.15, 2)) for s in shares]
            if rng.random() < 0.2:
                sps[rng.randrange(runners)] = None  # a runner without an SP
            races.append(((2025, month, day), [(r, i == winner, sp) for i, (r, sp) in
                                                enumerate(zip(ratings, sps))]))
    # Races the fits leave out, and races in no month.
    races.append(((2025, 3, 1), [(200, True, 3.0)]))
    races.append(((2025, 3, 2), [(200, False, 2.0), (150, False, 2.0)]))
    for _ in range(20):
        races.append((None, [(rng.randint(41, 381), i == 0, None) for i in range(5)]))
    rng.shuffle(races)
    return races


def write_races(races, path):
    with open(path, "w") as out:
        for date, runners in races:
            fields = ["-" if date is None else "%04d-%02d-%02d" % date]
            for rating, won, sp in runners:
                fields.append("%d:%d:%s" % (rating, 1 if won else 0, "-" if sp is None else repr(sp)))
            out.write(" ".join(fields) + "\n")


def run_tool(tool, path):
    output = subprocess.run([tool, path], check=True, capture_output=True, text=True).stdout
    lines = []
    for line in output.splitlines():
        name, *pairs = line.split()
        lines.append((name, dict(pair.split("=", 1) for pair in pairs)))
    return lines


def usable(runners):
    return len(runners) >= 2 and sum(1 for _, won, _ in runners if won) == 1


def priced(runners):
    return all(sp is not None and sp > 1 for _, _, sp in runners)


def month_of(date):
    return date[0] * 12 + date[1] - 1


# --- The ratings alone ---------------------------------------------------------------

def rating_slope(beta, races):
    """Sum over races of x(winner) - E[x], x = rating / 100."""
    total = 0.0
    for runners in races:
        xs = [r / 100 for r, _, _ in runners]
        top = max(beta * x for x in xs)
        weights = [math.exp(beta * x - top) for x in xs]
        mean = sum(w * x for w, x in zip(weights, xs)) / sum(weights)
        total += next(x for x, (_, won, _) in zip(xs, runners) if won) - mean
    return total


def bisect(slope, low, high, tolerance):
    """The root of a falling function between low and high."""
    assert slope(low) > 0 > slope(high)
    while high - low > tolerance:
        middle = (low + high) / 2
        if slope(middle) > 0:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def fit_beta(races):
    return bisect(lambda b: rating_slope(b, races), -50.0, 50.0, 1e-12)


def rating_chances(beta, runners):
    xs = [r / 100 for r, _, _ in runners]
    top = max(beta * x for x in xs)
    weights = [math.exp(beta * x - top) for x in xs]
    total = sum(weights)
    return [w / total for w in weights]


# --- The model with the market ---------------------------------------------------------

def features(runners):
    """rating / 100 and ln q of each runner (ln q up to the race's constant)."""
    return [(r / 100, -math.log(sp)) for r, _, sp in runners]


def prepared(races):
    """Each race's features and its winner, worked out once for the many passes."""
    return [(features(runners), next(i for i, (_, won, _) in enumerate(runners) if won))
            for runners in races]


def market_slopes(b1, b2, races):
    """The two first derivatives of the log-likelihood over prepared races."""
    g1 = g2 = 0.0
    for fs, w in races:
        scores = [b1 * x + b2 * l for x, l in fs]
        top = max(scores)
        total = m1 = m2 = 0.0
        for (x, l), s in zip(fs, scores):
            weight = math.exp(s - top)
            total += weight
            m1 += weight * x
            m2 += weight * l
        g1 += fs[w][0] - m1 / total
        g2 += fs[w][1] - m2 / total
    return g1, g2


def fit_market(races):
    races = prepared(races)

    def best_market(b1, around, reach):
        """The best market beta for b1 by bisection, starting within reach of around."""
        low, high = around - reach, around + reach
        while market_slopes(b1, low, races)[1] <= 0:
            low -= reach
        while market_slopes(b1, high, races)[1] >= 0:
            high += reach
        return bisect(lambda b2: market_slopes(b1, b2, races)[1], low, high, 1e-12)

    # Bisection on the profile's slope, which is the ratings' slope at the best market
    # beta. Across an interval of the ratings' beta the best market beta moves by less
    # than twice its width, which bounds the inner search.
    low, high = -20.0, 20.0
    b2 = best_market((low + high) / 2, 0.0, 20.0)
    while high - low > 1e-11:
        middle = (low + high) / 2
        b2 = best_market(middle, b2, 2 * (high - low))
        if market_slopes(middle, b2, races)[0] > 0:
            low = middle
        else:
            high = middle
    b1 = (low + high) / 2
    return b1, best_market(b1, b2, 1e-9)


def market_model_chances(b1, b2, runners):
    scores = [b1 * x + b2 * l for x, l in features(runners)]
    top = max(scores)
    weights = [math.exp(s - top) for s in scores]
    total = sum(weights)
    return [w / total for w in weights]


def log_likelihood(chance_of, races):
    total = 0.0
    for runners in races:
        chances = chance_of(runners)
        total += math.log(next(p for p, (_, won, _) in zip(chances, runners) if won))
    return total


# --- Scoring predictions ---------------------------------------------------------------

def wilson(wins, n):
    if n == 0:
        return 0.0, 1.0
    p = wins / n
    z2 = Z_95 * Z_95
    denominator = 1 + z2 / n
    centre = (p + z2 / (2 * n)) / denominator
    half = Z_95 * math.sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denominator
    return (0.0 if wins == 0 else max(0.0, centre - half),
            1.0 if wins == n else min(1.0, centre + half))


class Scores:
    def __init__(self):
        self.races = 0
        self.log_loss = self.brier = self.uniform = 0.0
        self.priced = 0
        self.market = self.when_priced = 0.0
        self.bands = [[0, 0.0, 0] for _ in range(5)]

    def add(self, runners, chances):
        winner = next(i for i, (_, won, _) in enumerate(runners) if won)
        self.races += 1
        self.log_loss -= math.log(chances[winner])
        self.uniform += math.log(len(runners))
        for p, (_, won, _) in zip(chances, runners):
            self.brier += (p - (1 if won else 0)) ** 2
            band = max(b for b in range(5) if p >= EDGES[b])
            self.bands[band][0] += 1
            self.bands[band][1] += p
            self.bands[band][2] += 1 if won else 0
        if priced(runners):
            inverse = [1 / sp for _, _, sp in runners]
            self.priced += 1
            self.market -= math.log(inverse[winner] / sum(inverse))
            self.when_priced -= math.log(chances[winner])

    def figures(self):
        n = self.races
        f = {"races": n, "log_loss": self.log_loss / n, "brier": self.brier / n,
             "uniform_log_loss": self.uniform / n, "priced_races": self.priced}
        if self.priced:
            f["market_log_loss"] = self.market / self.priced
            f["log_loss_when_priced"] = self.when_priced / self.priced
        return f


def by_month(races, keep):
    months = {}
    for date, runners in races:
        if date is not None and keep(runners):
            months.setdefault(month_of(date), []).append(runners)
    return [months[m] for m in sorted(months)]


# --- Comparing -------------------------------------------------------------------------

class Comparison:
    def __init__(self):
        self.rows = []
        self.failures = 0

    def number(self, what, program, ours, tolerance):
        program = float(program)
        difference = abs(program - ours)
        bad = not difference <= tolerance * max(1.0, abs(ours))
        self.failures += bad
        self.rows.append((what, "%.12g" % program, "%.12g" % ours, "%.2g" % difference,
                          "DIFFERS" if bad else ""))

    def exact(self, what, program, ours):
        bad = str(program) != str(ours)
        self.failures += bad
        self.rows.append((what, str(program), str(ours), "", "DIFFERS" if bad else ""))

    def print(self):
        print("%-44s %20s %20s %9s" % ("figure", "program", "second method", "diff"))
        for row in self.rows:
            print("%-44s %20s %20s %9s %s" % row)


def compare_figures(check, name, program, scores):
    ours = scores.figures()
    for key in ("races", "priced_races"):
        check.exact("%s %s" % (name, key), program[key], ours[key])
    for key in ("log_loss", "brier", "uniform_log_loss", "market_log_loss",
                "log_loss_when_priced"):
        if key in ours or key in program:
            check.number("%s %s" % (name, key), program.get(key, "nan"), ours.get(key, math.nan),
                         FIGURE_TOLERANCE)


def compare_bands(check, name, bands, scores):
    for band, (row, (runners, expected, wins)) in enumerate(zip(bands, scores.bands)):
        label = "%s band %g-%g %%" % (name, 100 * EDGES[band], 100 * EDGES[band + 1])
        check.exact(label + " runners", row["runners"], runners)
        check.exact(label + " wins", row["wins"], wins)
        check.number(label + " expected", row["expected"], expected, FIGURE_TOLERANCE)
        low, high = wilson(wins, runners)
        check.number(label + " interval low", row["low"], low, 1e-12)
        check.number(label + " interval high", row["high"], high, 1e-12)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the built chance_fit_tool")
    parser.add_argument("--seed", type=int, default=2025)
    parser.add_argument("--keep", help="keep the generated races in this file")
    args = parser.parse_args()

    races = generate(args.seed)
    with tempfile.TemporaryDirectory() as folder:
        path = args.keep or os.path.join(folder, "races.txt")
        write_races(races, path)
        output = run_tool(args.tool, path)
    lines = {}
    for name, values in output:
        lines.setdefault(name, []).append(values)
    check = Comparison()

    # The fits on every race.
    usable_races = [runners for _, runners in races if usable(runners)]
    beta = fit_beta(usable_races)
    log_loss = -log_likelihood(lambda r: rating_chances(beta, r), usable_races) / len(usable_races)
    for name in ("ratings_alone", "ratings"):
        program = lines[name][0]
        check.exact(name + " status", program["status"], "fitted")
        check.exact(name + " races", program["races"], len(usable_races))
        check.number(name + " beta", program["beta"], beta, BETA_TOLERANCE)
        check.number(name + " log_loss", program["log_loss"], log_loss, FIGURE_TOLERANCE)

    priced_races = [runners for runners in usable_races if priced(runners)]
    b1, b2 = fit_market(priced_races)
    program = lines["market"][0]
    check.exact("market status", program["status"], "fitted")
    check.exact("market races", program["races"], len(priced_races))
    check.number("market beta_rating", program["beta_rating"], b1, BETA_TOLERANCE)
    check.number("market beta_market", program["beta_market"], b2, BETA_TOLERANCE)
    check.number("market log_loss", program["log_loss"],
                 -log_likelihood(lambda r: market_model_chances(b1, b2, r), priced_races) /
                 len(priced_races), FIGURE_TOLERANCE)

    # The ratings' walk-forward, refitted here month by month.
    months = by_month(races, usable)
    program_months = lines["walk_forward_month"]
    check.exact("walk-forward months", len(program_months), len(months))
    scores = Scores()
    behind = []
    for number, (month, row) in enumerate(zip(months, program_months)):
        predicted = len(behind) >= MIN_RACES
        check.exact("month %d predicted" % (number + 1), row["predicted"], int(predicted))
        if predicted:
            month_beta = fit_beta(behind)
            check.number("month %d beta" % (number + 1), row["beta"], month_beta, BETA_TOLERANCE)
            for runners in month:
                scores.add(runners, rating_chances(month_beta, runners))
        behind += month
    compare_figures(check, "walk-forward", lines["walk_forward"][0], scores)
    compare_bands(check, "walk-forward", lines["walk_forward_band"], scores)

    # The market's walk-forward: each month's fit has a slope of 0 here, and its
    # predictions are scored here.
    months = by_month(races, lambda r: usable(r) and priced(r))
    program_months = lines["market_walk_forward_month"]
    check.exact("market walk-forward months", len(program_months), len(months))
    scores = Scores()
    behind = []
    for number, (month, row) in enumerate(zip(months, program_months)):
        predicted = len(behind) >= MIN_RACES
        check.exact("market month %d predicted" % (number + 1), row["predicted"], int(predicted))
        if predicted:
            m1, m2 = float(row["beta"]), float(row["beta_market"])
            g1, g2 = market_slopes(m1, m2, prepared(behind))
            check.number("market month %d slopes at its fit" % (number + 1),
                         max(abs(g1), abs(g2)), 0.0, 1e-8)
            for runners in month:
                scores.add(runners, market_model_chances(m1, m2, runners))
        behind += month
    compare_figures(check, "market walk-forward", lines["market_walk_forward"][0], scores)
    compare_bands(check, "market walk-forward", lines["market_walk_forward_band"], scores)

    check.print()
    print("\nbeta drawn with %.2f, fitted %.6f on %d races; with the market %.6f and %.6f"
          % (TRUE_BETA, beta, len(usable_races), b1, b2))
    if check.failures:
        print("%d figures differ" % check.failures)
        return 1
    print("every figure agrees")
    return 0


if __name__ == "__main__":
    sys.exit(main())
