// The bank over time: the profit of a line of bets added up race by race in running order
// (date, then time on the 24-hour clock), as the bank chart draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gallopex {

// Where a race stands in running order.
struct RaceTime {
    int day = 0;      // yyyymmdd; 0 when not known: such races run after the dated ones
    int minutes = -1; // after midnight on the 24-hour clock; -1 when not known: last of its day
    std::string course;

    bool operator==(const RaceTime&) const = default;
};

// True when `a` runs before `b`: by date, then time, then course (so that two meetings'
// races at the same time keep one order).
bool runs_before(const RaceTime& a, const RaceTime& b);

// Where a race stands in running order by its date and time alone: a race with a smaller
// number runs before; races with the same number run in the order of their course.
int64_t running_minute(const RaceTime& race);

// What one race did to the bank.
struct BankEntry {
    RaceTime race;
    double change = 0;
};

struct BankPoint {
    RaceTime race;
    double change = 0; // the race's profit or loss
    double bank = 0;   // the sum of the changes up to and including this race

    bool operator==(const BankPoint&) const = default;
};

// The entries in running order (entries of one race, however many, make one point; entries
// that run at the same time keep their order) with the bank after each race.
std::vector<BankPoint> bank_series(std::vector<BankEntry> entries);

// Adds an entry to the end of a series, as bank_series does: for entries that come in
// running order.
void add_to_bank(std::vector<BankPoint>& series, const BankEntry& entry);

} // namespace gallopex
