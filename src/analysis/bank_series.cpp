/*
 * Orders races by date, then time, then course, with unknown dates and times placed last, and
 * folds bank entries into a running total per race. bank_series takes its own copy of the entries,
 * sorts it only when it is out of order, then passes each entry to add_to_bank. add_to_bank merges
 * an entry into the last point when both share a race, so one race's entries become one point only
 * if they arrive next to each other.
 */
#include "analysis/bank_series.h"

#include <algorithm>
#include <tuple>

namespace gallopex {

namespace {

// Unknown dates and times sort last.
int day_order(int day) {
    return day > 0 ? day : 99999999;
}

int minute_order(int minutes) {
    return minutes >= 0 ? minutes : 24 * 60;
}

} // namespace

bool runs_before(const RaceTime& a, const RaceTime& b) {
    return std::forward_as_tuple(day_order(a.day), minute_order(a.minutes), a.course) <
           std::forward_as_tuple(day_order(b.day), minute_order(b.minutes), b.course);
}

int64_t running_minute(const RaceTime& race) {
    // The day fills the high 32 bits and minutes stay below 1441, so the day decides first: day
    // 20261216 at 14:00 gives (20261216 << 32) + 840.
    return (int64_t{day_order(race.day)} << 32) + minute_order(race.minutes);
}

std::vector<BankPoint> bank_series(std::vector<BankEntry> entries) {
    // Entries are mostly added in running order already.
    const auto before = [](const BankEntry& a, const BankEntry& b) {
        return runs_before(a.race, b.race);
    };
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::stable_sort(entries.begin(), entries.end(), before);
    std::vector<BankPoint> series;
    series.reserve(entries.size());
    for (const BankEntry& entry : entries)
        add_to_bank(series, entry);
    return series;
}

void add_to_bank(std::vector<BankPoint>& series, const BankEntry& entry) {
    // The bank so far is the last point's.
    const double bank = (series.empty() ? 0 : series.back().bank) + entry.change;
    if (!series.empty() && series.back().race == entry.race) {
        series.back().change += entry.change;
        series.back().bank = bank;
    } else {
        series.push_back(BankPoint{entry.race, entry.change, bank});
    }
}

} // namespace gallopex
