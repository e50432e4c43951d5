// The back-tester's filters: which races of the saved evenings and which of their runners
// a back-test backs. Plain records, saved by name in the book.
#pragma once

#include "model/book_records.h"

#include <optional>
#include <string>

namespace gallopex {

// Whole numbers from `from` to `to`, both included; an end not given is open.
struct WholeRange {
    std::optional<int> from;
    std::optional<int> to;

    bool is_set() const { return from || to; }
    bool holds(int value) const { return (!from || value >= *from) && (!to || value <= *to); }
    bool operator==(const WholeRange&) const = default;
};

// A filter not set lets every race or runner through.
struct BacktestFilters {
    std::string course;    // the meeting's name, case and blanks at the ends ignored
    int from_day = 0;      // yyyymmdd: races on or after it; 0 from the first
    int to_day = 0;        // yyyymmdd: races on or before it; 0 to the last
    WholeRange field_size; // runners declared
    WholeRange rank;       // as the race editor ranks the race
    WholeRange lead;       // the top-rated's lead over the second, in rating points
    WholeRange sp_band;    // the runner's SP band, 1 odds-on to 6 longer than 16/1
    // The runner's value at its SP by its walk-forward chance, at least this (0.1 is 10 %).
    std::optional<double> value_at_least;
    // Suggested: the legs of the race editor's suggested bet, at its stakes; Own: the
    // runners of the user's own bets in the book, at their stakes. Otherwise every runner
    // at 1 point.
    std::optional<BetOrigin> bets;

    bool operator==(const BacktestFilters&) const = default;
};

// Filters kept in the book under a name.
struct SavedFilters {
    std::string name;
    BacktestFilters filters;

    bool operator==(const SavedFilters&) const = default;
};

} // namespace gallopex
