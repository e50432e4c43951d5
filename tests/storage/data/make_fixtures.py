#!/usr/bin/env python3
"""Writes the database fixture files of the storage tests from the file layout alone,
without the program's writer, so that the writer's output can be checked against them.

    python3 tests/storage/data/make_fixtures.py      (from anywhere; writes beside itself)

empty.gxd    a new, empty database in stones and pounds
example.gxd  the meeting Ascot and below it its selected race at 2:30 with 12 runners and
             a top weight of 140 lb, both created on 5 Jan, 2003, no horses entered yet
"""
import os

SIGNATURE = "GLPX_7592631v11"
POSITIONS = 180
SLOTS = 20

EMPTY_ENTRY = ["0", "", "", "False", "", "", "0", "0", "0", "0", "0", "0"]
EMPTY_RUNNER = ["0"] * 6 + ["", "0", "0", "0", "0", "0"]


def fresh_runner(slot):
    return ["0"] * 6 + ["<No Name>", str(slot), "0", "0", "0", "0"]


def database(metricset, entries, runners):
    """entries: {position: 12 records}; runners: {(position, slot): 12 records}."""
    records = [SIGNATURE, " %d " % metricset]
    for p in range(1, POSITIONS + 1):
        group = entries.get(p, EMPTY_ENTRY)
        assert len(group) == 12
        records += group
    for p in range(1, POSITIONS + 1):
        for s in range(1, SLOTS + 1):
            group = runners.get((p, s), EMPTY_RUNNER)
            assert len(group) == 12
            records += group
    assert len(records) == 45362
    out = bytearray()
    for number, record in enumerate(records, start=1):
        out += record.encode("latin-1")
        out += b"\r\n" if number <= 2 else b"\r"
    return bytes(out)


def example():
    caption = "2:30 (Runners: 12 - Top Weight: 10st 0lb)"
    entries = {
        1: ["1", "Ascot", "5 Jan, 2003", "False", "Ascot", "", "0", "0", "0", "0", "0", "0"],
        2: ["2", caption, "5 Jan, 2003", "True", "Ascot", "2:30", "140", "12", "0", "0", "0", "0"],
    }
    runners = {(2, s): fresh_runner(s) for s in range(1, SLOTS + 1)}
    return database(0, entries, runners)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, content in (("empty.gxd", database(0, {}, {})), ("example.gxd", example())):
        with open(os.path.join(here, name), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    main()
