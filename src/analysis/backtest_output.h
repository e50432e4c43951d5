// A back-test as the window's Save as CSV and gallopex-cli print it: its filters, the three
// parts in the money columns of the book's tables, and its warnings.
#pragma once

#include "analysis/backtest.h"

#include <string>

namespace gallopex {

// "2026-12-16" for yyyymmdd.
std::string backtest_day_text(int day);

// For a terminal: the filters, the races and days with the hold-out's, the table of the
// three parts with the money columns, and the warnings.
std::string backtest_text(const BacktestResult& result, const BacktestFilters& filters);

// A spreadsheet table, lines ending in CR LF:
//   part,hold_out_from,<the money columns of season_money_csv>
// with a row for "All", "Before the hold-out" and "Hold-out"; hold_out_from on each row
// (empty without a hold-out).
std::string backtest_csv(const BacktestResult& result);

} // namespace gallopex
