#!/usr/bin/env python3
"""Writes race cards that are odd but within the 4 MiB a card may have, for measuring what
reading them costs (tests/robustness/robustness.sh cards; docs/performance.md):

  ignored-columns.csv   a header naming 400,000 columns that no field takes, then 3 runners
  empty-columns.csv     races of three runners, each row followed by 40,000 empty
                        values, to just under 4 MiB
  empty-headings.csv    the header's own columns followed by 4 million empty headings
  one-letter-columns.csv   2 million one-letter columns that no field takes

Usage: tests/robustness/make-odd-cards.py FOLDER
"""
import os
import sys

LIMIT = 4 * 1024 * 1024
FIELDS = "Meeting,Time,No,Horse,Form,Age,Weight,Betting"
RUNNERS = ["Ascot,2:30,%d,Horse %d,1,5,9-0,%d" % (n, n, n) for n in (1, 2, 3)]


def write(folder, name, text):
    data = text.encode("ascii")
    assert len(data) <= LIMIT, (name, len(data))
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    names = ",".join("c%d" % i for i in range(1, 400001))
    write(folder, "ignored-columns.csv", FIELDS + "," + names + "\n" + "\n".join(RUNNERS) + "\n")

    rows = []
    size = len(FIELDS) + 1
    per_row = 40000
    while True:
        # Races of three runners, five minutes apart.
        race, number = divmod(len(rows), 3)
        row = "Ascot,%d:%02d,%d,Horse %d,1,5,9-0,%d" % (
            1 + race // 12, race % 12 * 5, number + 1, number + 1, number + 1)
        row += "," * per_row
        if size + len(row) + 1 > LIMIT:
            break
        rows.append(row)
        size += len(row) + 1
    write(folder, "empty-columns.csv", FIELDS + "\n" + "\n".join(rows) + "\n")

    header = FIELDS + "," * (LIMIT - len(FIELDS) - 200)
    write(folder, "empty-headings.csv", header + "\n" + "\n".join(RUNNERS) + "\n")

    letters = ",a" * ((LIMIT - len(FIELDS) - 200) // 2)
    write(folder, "one-letter-columns.csv", FIELDS + letters + "\n" + "\n".join(RUNNERS) + "\n")


if __name__ == "__main__":
    main()
