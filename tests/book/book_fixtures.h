// Records and raw SQLite access for the book's tests: runners of Kempton on 16 December
// 2026, and a look at the file as any SQLite tool sees it.
#pragma once

#include "model/book_records.h"

#include <string>

namespace gallopex::testing {

RunnerKey sample_key(const std::string& time, int16_t horseno);
PriceRecord sample_price(const std::string& time, int16_t horseno, PriceKind kind, double odds,
                         const std::string& text, const std::string& horse_name, int line);
OutcomeRecord sample_outcome(const std::string& time, int16_t horseno, OutcomeCode code,
                             const std::string& horse_name, int line);
BetRecord sample_bet(const std::string& time, int16_t horseno, const BetTerms& terms,
                     BetOrigin origin);

// Runs SQL on the file with SQLite itself; throws when it fails.
void sqlite_exec(const std::string& path, const std::string& sql);
// The first column of the first row, as text.
std::string sqlite_value(const std::string& path, const std::string& sql);

} // namespace gallopex::testing
