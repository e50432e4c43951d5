#!/usr/bin/env python3
"""Writes the example evening's results with prices, and the exchange's file of it.

From docs/examples/evening-card.csv (two meetings of 16 December 2026) this draws each
race's result the way races go: starting prices near the card's forecast, winners drawn in
proportion to 1/SP, one non-runner, one faller and one pulled up; the exchange's starting
price a little above the SP, as it usually is. A fixed seed: the same files every run.

    docs/examples/evening-results-with-prices.csv   Date,Course,Time,Pos,No,Horse,SP,BSP
    docs/examples/exchange-prices-16-12-2026.csv    the exchange's daily file, as published

    tools/make-example-prices.py
"""

import csv
import os
import random
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "docs", "examples")

# The starting-price ladder, as fractions.
LADDER = ["1/5", "2/9", "1/4", "2/7", "1/3", "4/11", "2/5", "4/9", "1/2", "8/15", "4/7", "8/13",
          "4/6", "8/11", "4/5", "5/6", "10/11", "1/1", "11/10", "6/5", "5/4", "11/8", "6/4", "13/8",
          "7/4", "15/8", "2/1", "9/4", "5/2", "11/4", "3/1", "10/3", "7/2", "4/1", "9/2", "5/1",
          "11/2", "6/1", "13/2", "7/1", "15/2", "8/1", "17/2", "9/1", "10/1", "11/1", "12/1",
          "14/1", "16/1", "18/1", "20/1", "22/1", "25/1", "28/1", "33/1", "40/1", "50/1"]

# What happened to a few runners: (course, time, horse number) -> outcome code.
OUTCOMES = {
    ("Kempton", "5.10", "4"): "NR",
    ("Kempton", "6.10", "6"): "F",
    ("Wolverhampton", "6.55", "15"): "PU",
}

MONTH = "Dec"


def odds(text):
    return Fraction(text) + 1


def starting_price(forecast, rng):
    """A step or two either side of the forecast on the ladder."""
    near = min(range(len(LADDER)), key=lambda i: abs(odds(LADDER[i]) - odds(forecast)))
    step = max(0, min(len(LADDER) - 1, near + rng.choice([-2, -1, -1, 0, 0, 0, 1, 1, 2])))
    return LADDER[step]


def written(price):
    return "Evs" if price == "1/1" else price


def main():
    rng = random.Random(20261216)
    with open(os.path.join(EXAMPLES, "evening-card.csv"), newline="") as card:
        rows = list(csv.DictReader(card))
    races = {}
    for row in rows:
        races.setdefault((row["Course"], row["Time"]), []).append(row)

    results = []
    exchange = []
    event_id = 34123000
    for (course, time), runners in races.items():
        event_id += 1
        priced = []
        for runner in runners:
            code = OUTCOMES.get((course, time, runner["No"]))
            sp = None if code == "NR" else starting_price(runner["Forecast"], rng)
            priced.append((runner, code, sp))
        running = [p for p in priced if p[1] != "NR"]
        # The finishing order: winners in proportion to 1/SP, then the rest likewise.
        order = []
        left = [p for p in running if p[1] is None]
        while left:
            weights = [float(1 / odds(p[2])) for p in left]
            chosen = rng.choices(range(len(left)), weights)[0]
            order.append(left.pop(chosen))
        shortest = min(odds(p[2]) for p in running)
        favourites = [p for p in running if odds(p[2]) == shortest]
        mark = "F" if len(favourites) == 1 else "JF"
        hour, minute = time.split(".")
        clock = f"{int(hour) + 12}:{minute}"
        for place, (runner, code, sp) in enumerate(order + [p for p in priced if p[1]], 1):
            sp_text = ""
            bsp = ""
            if sp is not None:
                sp_text = written(sp) + (mark if odds(sp) == shortest else "")
                drift = rng.uniform(0.96, 1.3)
                bsp = f"{max(1.01, round(float(odds(sp)) * drift, 2)):.2f}".rstrip("0").rstrip(".")
            position = code or str(place)
            results.append([runner["Date"], course, time, position, runner["No"], runner["Horse"],
                            sp_text, bsp])
            if code == "NR":
                continue  # the exchange removes a non-runner from its market
            exchange.append([event_id, f"{course} 16th {MONTH}", race_name(runners), f"16-12-2026 {clock}",
                             1000000 + event_id % 1000 * 100 + int(runner["No"]), runner["Horse"],
                             1 if position == "1" else 0, bsp])
        if (course, time) == ("Kempton", "4.10"):
            # A place market of the race: the exchange's file has them too.
            for runner, code, sp in running[:3]:
                exchange.append([event_id + 500, f"{course} 16th {MONTH}", "To Be Placed",
                                 f"16-12-2026 {clock}", 2000000 + int(runner["No"]), runner["Horse"],
                                 0, f"{max(1.01, round(float(odds(sp)) / 2.5, 2)):.2f}"])

    with open(os.path.join(EXAMPLES, "evening-results-with-prices.csv"), "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(["Date", "Course", "Time", "Pos", "No", "Horse", "SP", "BSP"])
        writer.writerows(results)
    with open(os.path.join(EXAMPLES, "exchange-prices-16-12-2026.csv"), "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        writer.writerow(["EVENT_ID", "MENU_HINT", "EVENT_NAME", "EVENT_DT", "SELECTION_ID",
                         "SELECTION_NAME", "WIN_LOSE", "BSP"])
        writer.writerows(exchange)


def race_name(runners):
    return "1m Hcap" if len(runners) >= 12 else "7f Stks" if len(runners) >= 10 else "6f Mdn"


if __name__ == "__main__":
    main()
