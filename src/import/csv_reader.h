// Reading a race card or a results sheet saved as CSV, or copied from a spreadsheet: a
// header row, then one row per runner.
//
// The delimiter is the comma, semicolon or tab that the header line uses most; values
// may be quoted as RFC 4180 describes (a quoted value may hold delimiters, line breaks
// and doubled quotes); lines end with CR LF, LF or CR. Text in UTF-8 (with or without a
// byte-order mark) is taken as UTF-8, anything else as Latin-1. The database holds
// Latin-1 only: a value with a character beyond it carries a problem, and the row that
// needs the value is left out; nothing is changed quietly.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

// No card of the program's size comes near these: a full database holds 3600 runners.
inline constexpr std::size_t CARD_MAX_BYTES = 4 * 1024 * 1024;
inline constexpr std::size_t CARD_MAX_ROWS = 10000;

enum class CardEncoding { Utf8, Latin1 };

struct CsvValue {
    std::string text; // Latin-1, blanks and tabs at both ends removed
    // Why the value cannot be stored as it stands, in UTF-8: "holds ’ (U+2019), a
    // character the database cannot store", or bytes that are not UTF-8. Empty when it
    // can. Such characters read as "?" in `text`.
    std::string problem;
    // With a problem, the value as written (UTF-8, trimmed), for the message to quote.
    std::string written;
};

struct CsvRow {
    int line = 0; // the line on which the row begins, from 1
    std::vector<CsvValue> values;
    // A fault of the whole row (a quoted value that is never closed); empty when none.
    std::string problem;
};

struct CsvTable {
    char delimiter = ',';
    CardEncoding encoding = CardEncoding::Utf8;
    int header_line = 0;
    std::vector<std::string> header; // the column headings as written
    std::vector<CsvRow> rows;        // rows holding at least one value, in order
    // When set, the text could not be read as a table (binary data, no header, too
    // long, cancelled): nothing of it may be imported.
    std::optional<std::string> refusal;
};

// Called now and then with the bytes read so far and the total; returning false stops
// the reading, and the table is refused with CARD_READING_CANCELLED.
using ReadProgress = std::function<bool(std::size_t done, std::size_t total)>;

inline constexpr const char* CARD_READING_CANCELLED = "The reading was cancelled.";

CsvTable read_csv(std::string_view bytes, const ReadProgress& progress = {});

// The value in column `column` of `row`, or an empty value when the row is shorter.
const CsvValue& value_at(const CsvRow& row, int column);

} // namespace gallopex
