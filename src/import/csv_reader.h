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
// into the row, valid while the row lives) and why it cannot be stored as it stands.
struct CsvValue {
    std::string_view text;
    // Why the value cannot be stored as it stands, in UTF-8: "holds ’ (U+2019), a
    // character the database cannot store", or bytes that are not UTF-8. Empty when it
    // can. Such characters read as "?" in `text`.
    std::string problem;
    // With a problem, the value as written (UTF-8, trimmed), for the message to quote.
    std::string written;
};

// What keeps a value from being stored as it stands (see CsvValue): bytes that are not
// UTF-8, or else the characters beyond Latin-1 that `written` holds.
struct Unstorable {
    bool not_utf8 = false;
    std::string written;
};

// The values of one row (or of the header row), held as one text with the end of each
// value beside it: a value costs four bytes besides its own text (and a value the
// database cannot store, its problem), so that a card of many empty or odd values takes
// about the room of its file, not tens of bytes a value.
class CsvValues {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    CsvValue operator[](std::size_t index) const;
    // As operator[], but an index past the end is std::out_of_range.
    CsvValue at(std::size_t index) const;

    // Adds a value. The text of a row never reaches 4 GiB: a card is at most CARD_MAX_BYTES.
    void push_back(std::string_view text, std::optional<Unstorable> unstorable = std::nullopt);
    void clear();

    // Every value's text, in order.
    std::vector<std::string> texts() const;

private:
    std::string text_;
    std::vector<std::uint32_t> ends_; // where each value's text ends in text_
    // The values that cannot be stored, by index in order, each with the end of its
    // written form in written_; the problem text is made only when a value is asked
    // for, so that a card full of odd characters stays about the size of its file.
    struct UnstorableAt {
        std::uint32_t index;
        std::uint32_t written_end; // NOT_UTF8 set for bytes that are not UTF-8
    };
    static constexpr std::uint32_t NOT_UTF8 = 0x80000000u;
    std::vector<UnstorableAt> unstorable_;
    std::string written_;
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
