/*
 * Writes a CSV table to a file as UTF-8 through write_file_atomically. A back-test is formatted by
 * backtest_csv and saved the same way.
 */
#include "commands/csv_files.h"

#include "analysis/backtest_output.h"
#include "import/import_text.h"
#include "storage/atomic_file.h"

#include <cstdio>

namespace gallopex {

std::optional<FileError> save_csv_file(const std::string& path, const std::string& csv) {
    // The whole text is converted before the file is written.
    const std::string utf8 = utf8_text(csv);
    return write_file_atomically(
        path, [&](std::FILE* file) { std::fwrite(utf8.data(), 1, utf8.size(), file); });
}

std::optional<FileError> save_backtest_csv(const std::string& path, const BacktestResult& result) {
    return save_csv_file(path, backtest_csv(result));
}

} // namespace gallopex
