// Tables saved for a spreadsheet: the program's single-byte text written as UTF-8, which
// spreadsheets read, replacing the file named in one go.
#pragma once

#include "analysis/backtest.h"
#include "storage/file_error.h"

#include <optional>
#include <string>

namespace gallopex {

// `csv` (single-byte text) replaces the file at `path`, in UTF-8. On failure the file there
// stays as it was and the File Error is returned.
std::optional<FileError> save_csv_file(const std::string& path, const std::string& csv);

// A back-test as backtest_csv writes it (and gallopex-cli backtest --format csv prints it).
std::optional<FileError> save_backtest_csv(const std::string& path, const BacktestResult& result);

} // namespace gallopex
