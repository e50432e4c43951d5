// The races as the chance model sees them: plain records that the callers build from the
// saved evenings (ratings, winners, dates) and the book (starting prices). Only rated
// runners take part; non-runners and runners without a rating are left out of the record.
#pragma once

#include "model/text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gallopex {

// One rated runner of a race.
struct ChanceRunner {
    int16_t rating = 0; // the runner's rating as stored; the model uses rating / 100
    bool won = false;   // it won the race (first place)
    // The starting price as decimal odds, stake included (11/4 is 3.75). Absent when not
    // known; a price that is not a finite number above 1 counts as absent.
    std::optional<double> sp;
};

// One race: its date and its rated runners, in any order.
struct ChanceRace {
    // The race's date; absent when the evening has none. A race without a date (or with a
    // month outside 1..12) can be fitted on, but has no month, so the month-by-month checks
    // leave it out.
    std::optional<Date> date;
    std::vector<ChanceRunner> runners;
};

// A race the ratings can be fitted on: at least two rated runners, exactly one of which
// won. A race of one rated runner says nothing about the ratings (its runner's chance is 1
// whatever they are), and a race whose winner was not rated, or that has no winner yet,
// cannot be scored.
bool usable_for_ratings(const ChanceRace& race);

// A price the model takes: a finite decimal price above 1.
bool valid_price(const std::optional<double>& sp);

// Usable for the ratings, and every rated runner has a valid starting price.
bool usable_with_market(const ChanceRace& race);

// The market's chances of the race's runners: q = (1 / SP) normalised over the runners,
// so that they add up to 1 whatever the bookmakers' margin. Empty unless every runner has a
// valid price.
std::vector<double> market_shares(std::span<const ChanceRunner> runners);

// The runner that won a race usable for the ratings.
const ChanceRunner& winner_of(const ChanceRace& race);

} // namespace gallopex
