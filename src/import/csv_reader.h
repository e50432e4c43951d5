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
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

// No card of the program's size comes near these: a full database holds 3600 runners.
inline constexpr std::size_t CARD_MAX_BYTES = 4 * 1024 * 1024;
inline constexpr std::size_t CARD_MAX_ROWS = 10000;

enum class CardEncoding { Utf8, Latin1 };

// One value of a row: its text (Latin-1, blanks and tabs at both ends removed; a view
// into the table's text, valid while the table lives) and why it cannot be stored as it
// stands.
struct CsvValue {
    std::string_view text;
    // Why the value cannot be stored as it stands, in UTF-8: "holds ’ (U+2019), a
    // character the database cannot store", or bytes that are not UTF-8. Empty when it
    // can. Such characters read as "?" in `text`.
    std::string problem;
    // With a problem, the value as written (UTF-8, trimmed), for the message to quote.
    std::string written;
};

// The text of a table's values, which its header and rows view (see csv_reader.cpp).
class CsvText;

// The values of one row (or of the header row): a view of its values in its table's text,
// valid while the table (or a copy of it) lives. The whole table's values are views into
// one text, the file's own bytes, with the place of each value beside it: a value costs four
// bytes besides its own text (and a value the database cannot store, its problem), so that
// a card of many empty or odd values takes a few times the room of its file, not tens of
// bytes a value.
class CsvValues {
public:
    CsvValues() = default;
    CsvValues(const CsvText& text, std::uint32_t first, std::uint32_t count)
        : text_(&text), first_(first), count_(count) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    CsvValue operator[](std::size_t index) const;
    // As operator[], but an index past the end is std::out_of_range.
    CsvValue at(std::size_t index) const;

    // Every value's text, in order.
    std::vector<std::string> texts() const;

private:
    const CsvText* text_ = nullptr;
    std::uint32_t first_ = 0; // the index of the first value in the table's text
    std::uint32_t count_ = 0;
};

struct CsvRow {
    int line = 0; // the line on which the row begins, from 1
    CsvValues values;
    // A fault of the whole row (a quoted value that is never closed); empty when none.
    std::string problem;
};

struct CsvTable {
    char delimiter = ',';
    CardEncoding encoding = CardEncoding::Utf8;
    int header_line = 0;
    CsvValues header;         // the column headings as written
    std::vector<CsvRow> rows; // rows holding at least one value, in order
    // When set, the text could not be read as a table (binary data, no header, too
    // long, cancelled): nothing of it may be imported.
    std::optional<std::string> refusal;
    // The text the header and the rows view; shared by copies of the table.
    std::shared_ptr<const CsvText> text;
};

// Called now and then with the bytes read so far and the total; returning false stops
// the reading, and the table is refused with CARD_READING_CANCELLED.
using ReadProgress = std::function<bool(std::size_t done, std::size_t total)>;

inline constexpr const char* CARD_READING_CANCELLED = "The reading was cancelled.";

// The table keeps `bytes`, each value's text written over the bytes it was read from:
// pass them with std::move where they are not needed after.
CsvTable read_csv(std::string bytes, const ReadProgress& progress = {});

// The value in column `column` of `row`, or an empty value when the row is shorter.
CsvValue value_at(const CsvRow& row, int column);

} // namespace gallopex
