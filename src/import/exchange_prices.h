// The exchange's starting prices of the saved evenings' runners: each row of the exchange's
// daily file matched to a runner by course, date, time and horse name (runner_finder.h),
// for the book. A row that matches no runner, or several, is never guessed at: it is
// listed with its line.
#pragma once

#include "import/exchange_file.h"
#include "import/runner_finder.h"
#include "model/book_records.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace gallopex {

struct ExchangeMatching {
    ExchangeReading reading; // a refusal means nothing of the file may be kept
    // An exchange price for each runner matched, the last row's where a runner has several;
    // the file and line are the file's.
    std::vector<PriceRecord> prices;
    int matched = 0;   // rows matched to one runner
    int unmatched = 0; // rows that matched none or several, or that could not be read
};

// Called for each row left unmatched, in file order, with its line and why (UTF-8).
using ExchangeUnmatchedSink = std::function<void(int line, const std::string& problem)>;

// Reads the exchange's file `file` (kept in the book under the name `source_file`) and
// matches its win rows to `finder`'s runners.
ExchangeMatching match_exchange_file(std::FILE* file, const RunnerFinder& finder,
                                     const std::string& source_file,
                                     const ExchangeUnmatchedSink& on_unmatched,
                                     const ExchangeProgress& progress = {},
                                     std::size_t total_bytes = 0);

} // namespace gallopex
