// The exchange's daily file of starting prices matched to the runners of saved evenings,
// for the window command and gallopex-cli prices alike: the file opened as the program
// opens every file from outside (a regular file only), read in bounded memory with
// progress, and each row matched by course, date, time and horse name.
#pragma once

#include "import/exchange_prices.h"
#include "storage/file_error.h"

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

struct ExchangeFileMatch {
    std::optional<FileError> error; // the file could not be opened; nothing was read
    ExchangeMatching matching;
};

// Matches the file at `path` (kept in the book under that name) to `runners`; each row left
// unmatched goes to `on_unmatched`. `progress` hears the bytes read and the file's size.
ExchangeFileMatch match_exchange_path(const std::string& path, std::vector<RunnerRecord> runners,
                                      const ExchangeUnmatchedSink& on_unmatched,
                                      const ExchangeProgress& progress = {});

} // namespace gallopex
