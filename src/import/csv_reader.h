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
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gallopex {

// No card of the program's size comes near these: a full database holds 3600 runners.
inline constexpr std::size_t CARD_MAX_BYTES = 4 * 1024 * 1024;
inline constexpr std::size_t CARD_MAX_ROWS = 10000;

enum class CardEncoding { Utf8, Latin1 };

// One value of a row: its text (Latin-1, blanks and tabs at both ends removed; a view
// into the row, valid while the row lives) and why it cannot be stored as it stands (a
// character beyond Latin-1, bytes that are not UTF-8), empty when it can. Such
// characters read as "?" in `text`.
struct CsvValue {
    std::string_view text;
    std::string problem;
};

// What a value holds that the database cannot store: a character beyond Latin-1, by its
// code point, or bytes that are not UTF-8 text (NOT_UTF8).
inline constexpr char32_t NOT_UTF8 = 0x110000;

// The values of one row (or of the header row), held as one text with the end of each
// value beside it: a value costs four bytes besides its own text (and a value the
// database cannot store four more), so that a card of many empty or odd values takes
// about the room of its file, not tens of bytes a value.
class CsvValues {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    CsvValue operator[](std::size_t index) const;
    // As operator[], but an index past the end is std::out_of_range.
    CsvValue at(std::size_t index) const;

    // Adds a value. The text of a row never reaches 4 GiB: a card is at most CARD_MAX_BYTES.
    // `unstorable`: the character that keeps the value from being stored, or NOT_UTF8.
    void push_back(std::string_view text, std::optional<char32_t> unstorable = std::nullopt);
    void clear();

    // Every value's text, in order.
    std::vector<std::string> texts() const;

private:
    std::string text_;
    std::vector<std::uint32_t> ends_; // where each value's text ends in text_
    // The few values that cannot be stored, by index in order, with what they hold.
    std::vector<std::pair<std::uint32_t, char32_t>> unstorable_;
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
};

// Called now and then with the bytes read so far and the total; returning false stops
// the reading, and the table is refused with CARD_READING_CANCELLED.
using ReadProgress = std::function<bool(std::size_t done, std::size_t total)>;

inline constexpr const char* CARD_READING_CANCELLED = "The reading was cancelled.";

CsvTable read_csv(std::string_view bytes, const ReadProgress& progress = {});

// The value in column `column` of `row`, or an empty value when the row is shorter.
CsvValue value_at(const CsvRow& row, int column);

} // namespace gallopex
