#!/usr/bin/env python3
"""Python's csv module on a card file, for setting the program's reader beside it.

    python3 bench/python_csv.py CARD [--repetitions N] [--reads N]

Each repetition reads the file N times (opening it, decoding it as UTF-8 and visiting
every row through csv.reader, as the program's reader visits every row) and prints the
processor time of one read in milliseconds; then the median of the repetitions."""

import argparse
import csv
import statistics
import time


def read_card(path):
    values = 0
    with open(path, newline="", encoding="utf-8") as card:
        for row in csv.reader(card):
            values += len(row)
    return values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("card")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--reads", type=int, default=100)
    arguments = parser.parse_args()
    read_card(arguments.card)  # the file into the disk's cache, the module loaded
    times = []
    for repetition in range(arguments.repetitions):
        start = time.process_time_ns()
        for _ in range(arguments.reads):
            read_card(arguments.card)
        one = (time.process_time_ns() - start) / arguments.reads / 1e6
        times.append(one)
        print(f"repetition {repetition + 1}: {one:.3f} ms")
    print(f"median: {statistics.median(times):.3f} ms")


if __name__ == "__main__":
    main()
