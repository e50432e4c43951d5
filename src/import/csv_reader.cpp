#include "import/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace gallopex {

namespace {

constexpr std::size_t PROGRESS_STEP = 64 * 1024;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The length of the UTF-8 sequence starting at `s[i]` and its code point, or 0 when the
// bytes there are not UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool is_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(s, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string code_point_name(char32_t code) {
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(code));
    return name.data();
}

// A value's bytes as the database's Latin-1 text.
CsvValue decode(std::string_view raw, CardEncoding encoding) {
    CsvValue value;
    if (encoding == CardEncoding::Latin1) {
        value.text = trimmed(raw);
        return value;
    }
    std::string text;
    for (std::size_t i = 0; i < raw.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(raw, i, code);
        if (length == 0) {
            if (value.problem.empty())
                value.problem = "holds bytes that are not UTF-8 text";
            text.push_back('?');
            ++i;
            continue;
        }
        if (code > 0xFF) {
            if (value.problem.empty())
                value.problem = "holds a character that the database cannot store (" +
                                code_point_name(code) + ")";
            text.push_back('?');
        } else {
            text.push_back(static_cast<char>(code));
        }
        i += length;
    }
    value.text = trimmed(text);
    return value;
}

// One record of the text, split into its values (still undecoded).
struct RawRecord {
    int line = 0;
    std::vector<std::string> values;
    bool unclosed = false; // a quoted value ran to the end of the text
};

class RecordScanner {
public:
    RecordScanner(std::string_view text, char delimiter) : s_(text), delimiter_(delimiter) {}

    std::size_t position() const { return i_; }

    // The next record, or false at the end of the text.
    bool next(RawRecord& record) {
        if (i_ >= s_.size())
            return false;
        record.line = line_;
        record.values.clear();
        record.unclosed = false;
        std::string value;
        bool quoted = false;
        bool at_start = true; // only blanks so far in this value
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (quoted) {
                if (c == '"') {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
                        value.push_back('"');
                        i_ += 2;
                    } else {
                        quoted = false;
                        ++i_;
                    }
                } else if (c == '\r' || c == '\n') {
                    end_line();
                    value.push_back('\n');
                } else {
                    value.push_back(c);
                    ++i_;
                }
                continue;
            }
            if (c == delimiter_) {
                record.values.push_back(std::move(value));
                value.clear();
                at_start = true;
                ++i_;
                continue;
            }
            if (c == '\r' || c == '\n') {
                end_line();
                record.values.push_back(std::move(value));
                return true;
            }
            if (c == '"' && at_start) {
                value.clear(); // blanks before an opening quote are not part of the value
                quoted = true;
                at_start = false;
                ++i_;
                continue;
            }
            if (!is_blank(c))
                at_start = false;
            value.push_back(c);
            ++i_;
        }
        record.unclosed = quoted;
        record.values.push_back(std::move(value));
        return true;
    }

private:
    // Steps over one line end: CR LF, LF or CR.
    void end_line() {
        if (s_[i_] == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n')
            ++i_;
        ++i_;
        ++line_;
    }

    std::string_view s_;
    char delimiter_;
    std::size_t i_ = 0;
    int line_ = 1;
};

// The delimiter the header line (the first line with something on it) uses most: tab,
// then semicolon, then comma on a tie (a spreadsheet's copy is tab-separated, and its
// headings may hold commas).
char header_delimiter(std::string_view text) {
    std::size_t i = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (!trimmed(text.substr(i, end == std::string_view::npos ? end : end - i)).empty())
            break;
        if (end == std::string_view::npos)
            return ',';
        i = end + 1;
    }
    std::size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\r' || c == '\n')
                break;
            tabs += c == '\t';
            semicolons += c == ';';
            commas += c == ',';
        }
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas)
        return '\t';
    if (semicolons > 0 && semicolons >= commas)
        return ';';
    return ',';
}

bool holds_something(const RawRecord& record) {
    for (const std::string& value : record.values) {
        if (!trimmed(value).empty())
            return true;
    }
    return false;
}

} // namespace

const CsvValue& value_at(const CsvRow& row, int column) {
    static const CsvValue none;
    if (column < 0 || static_cast<std::size_t>(column) >= row.values.size())
        return none;
    return row.values[static_cast<std::size_t>(column)];
}

CsvTable read_csv(std::string_view bytes, const ReadProgress& progress) {
    CsvTable table;
    if (bytes.size() > CARD_MAX_BYTES) {
        table.refusal = "The card is too large: a race card of a whole database is far smaller "
                        "than 4 MiB.";
        return table;
    }
    // UTF-32's byte-order marks first: the little-endian one begins as UTF-16's does.
    if (bytes.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
        bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
        table.refusal = "The card is saved as UTF-32 text. Save it as CSV in UTF-8 (or as "
                        "plain text) and import it again.";
        return table;
    }
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        table.refusal = "The card is saved as UTF-16 text. Save it as CSV in UTF-8 (or as "
                        "plain text) and import it again.";
        return table;
    }
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
        table.refusal = "This is not a race card: it holds binary data, not text.";
        return table;
    }
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        table.encoding = CardEncoding::Utf8;
    } else {
        table.encoding = is_utf8(text) ? CardEncoding::Utf8 : CardEncoding::Latin1;
    }
    table.delimiter = header_delimiter(text);

    // About a row a line: room for them at once rather than growing the table row by row.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    table.rows.reserve(std::min(lines + 1, CARD_MAX_ROWS));
    RecordScanner scanner(text, table.delimiter);
    RawRecord record;
    bool have_header = false;
    std::size_t next_report = PROGRESS_STEP;
    while (scanner.next(record)) {
        if (progress && scanner.position() >= next_report) {
            next_report = scanner.position() + PROGRESS_STEP;
            if (!progress(scanner.position(), text.size())) {
                table.rows.clear();
                table.refusal = CARD_READING_CANCELLED;
                return table;
            }
        }
        if (!holds_something(record))
            continue;
        if (!have_header) {
            have_header = true;
            table.header_line = record.line;
            for (const std::string& heading : record.values)
                table.header.push_back(decode(heading, table.encoding).text);
            continue;
        }
        if (table.rows.size() == CARD_MAX_ROWS) {
            table.rows.clear();
            table.refusal = "The card has more than " + std::to_string(CARD_MAX_ROWS) +
                            " rows; a whole database holds at most 3600 runners.";
            return table;
        }
        CsvRow row;
        row.line = record.line;
        row.values.reserve(record.values.size());
        for (const std::string& raw : record.values)
            row.values.push_back(decode(raw, table.encoding));
        if (record.unclosed)
            row.problem = "A quoted value that begins on this line is never closed; the rest "
                          "of the card is part of it.";
        table.rows.push_back(std::move(row));
    }
    if (progress)
        progress(text.size(), text.size());
    if (!have_header)
        table.refusal = "The card is empty: it has no header row naming its columns.";
    return table;
}

} // namespace gallopex
