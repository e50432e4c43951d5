#include "import/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>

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

void append_utf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (code >> 18)));
        text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Text that is UTF-8 but for some bytes, with those bytes shown as U+FFFD.
std::string shown_as_utf8(std::string_view raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(raw, i, code);
        append_utf8(text, length == 0 ? 0xFFFD : code);
        i += length == 0 ? 1 : length;
    }
    return text;
}

// "holds ’ (U+2019), a character the database cannot store": the characters themselves,
// so that the user sees which to replace, and their numbers, for those that show nothing.
std::string refused_characters(const std::vector<char32_t>& codes) {
    constexpr std::size_t NAMED = 3;
    std::string text = "holds ";
    for (std::size_t k = 0; k < codes.size() && k < NAMED; ++k) {
        if (k > 0)
            text +=
                k + 1 == std::min(codes.size(), NAMED) && codes.size() <= NAMED ? " and " : ", ";
        append_utf8(text, codes[k]);
        text += " (" + code_point_name(codes[k]) + ")";
    }
    if (codes.size() > NAMED)
        text += " and " + std::to_string(codes.size() - NAMED) + " more";
    return text + (codes.size() == 1 ? ", a character" : ", characters") +
           " the database cannot store";
}

// The characters of UTF-8 text that Latin-1 lacks, in the order met, each once.
std::vector<char32_t> characters_beyond_latin1(std::string_view utf8) {
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(utf8, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        if (code > 0xFF && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
        i += length;
    }
    return codes;
}

// A value as the database's Latin-1 text, and what keeps it from being stored as it is.
struct DecodedValue {
    std::string text;
    std::optional<Unstorable> unstorable;
};

// A value's bytes as the database's Latin-1 text.
DecodedValue decode(std::string_view raw, CardEncoding encoding) {
    DecodedValue value;
    if (encoding == CardEncoding::Latin1) {
        value.text = trimmed(raw);
        return value;
    }
    std::string text;
    bool not_utf8 = false;
    bool beyond_latin1 = false;
    for (std::size_t i = 0; i < raw.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(raw, i, code);
        if (length == 0) {
            not_utf8 = true;
            text.push_back('?');
            ++i;
            continue;
        }
        if (code > 0xFF) {
            beyond_latin1 = true;
            text.push_back('?');
        } else {
            text.push_back(static_cast<char>(code));
        }
        i += length;
    }
    value.text = trimmed(text);
    if (not_utf8 || beyond_latin1)
        value.unstorable = Unstorable{not_utf8, shown_as_utf8(trimmed(raw))};
    return value;
}

// The records of the text, one after another, each split into its values and decoded as
// it is read: a record's values go straight into the compact form a row keeps.
class RecordScanner {
public:
    RecordScanner(std::string_view text, char delimiter, CardEncoding encoding)
        : s_(text), delimiter_(delimiter), encoding_(encoding) {}

    std::size_t position() const { return i_; }

    // The next record into `values` (emptied first), or false at the end of the text.
    bool next(CsvValues& values) {
        if (i_ >= s_.size())
            return false;
        line_of_record_ = line_;
        values.clear();
        unclosed_ = false;
        holds_something_ = false;
        value_.clear();
        bool quoted = false;
        bool at_start = true; // only blanks so far in this value
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (quoted) {
                if (c == '"') {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
                        value_.push_back('"');
                        i_ += 2;
                    } else {
                        quoted = false;
                        ++i_;
                    }
                } else if (c == '\r' || c == '\n') {
                    end_line();
                    value_.push_back('\n');
                } else {
                    value_.push_back(c);
                    ++i_;
                }
                continue;
            }
            if (c == delimiter_) {
                end_value(values);
                at_start = true;
                ++i_;
                continue;
            }
            if (c == '\r' || c == '\n') {
                end_line();
                end_value(values);
                return true;
            }
            if (c == '"' && at_start) {
                value_.clear(); // blanks before an opening quote are not part of the value
                quoted = true;
                at_start = false;
                ++i_;
                continue;
            }
            if (!is_blank(c))
                at_start = false;
            value_.push_back(c);
            ++i_;
        }
        unclosed_ = quoted;
        end_value(values);
        return true;
    }

    // Of the record last read: the line it begins on, whether a quoted value ran to the
    // end of the text, whether any of its values holds something.
    int line() const { return line_of_record_; }
    bool unclosed() const { return unclosed_; }
    bool holds_something() const { return holds_something_; }

private:
    void end_value(CsvValues& values) {
        const DecodedValue decoded = decode(value_, encoding_);
        holds_something_ = holds_something_ || !decoded.text.empty();
        values.push_back(decoded.text, decoded.unstorable);
        value_.clear();
    }

    // Steps over one line end: CR LF, LF or CR.
    void end_line() {
        if (s_[i_] == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n')
            ++i_;
        ++i_;
        ++line_;
    }

    std::string_view s_;
    char delimiter_;
    CardEncoding encoding_;
    std::size_t i_ = 0;
    int line_ = 1;
    int line_of_record_ = 1;
    bool unclosed_ = false;
    bool holds_something_ = false;
    std::string value_; // the value being read, undecoded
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

} // namespace

CsvValue CsvValues::operator[](std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    CsvValue value{std::string_view(text_).substr(begin, ends_[index] - begin), {}, {}};
    const auto found =
        std::lower_bound(unstorable_.begin(), unstorable_.end(), index,
                         [](const UnstorableAt& u, std::size_t i) { return u.index < i; });
    if (found == unstorable_.end() || found->index != index)
        return value;
    const std::size_t written_begin =
        found == unstorable_.begin() ? 0 : (std::prev(found)->written_end & ~NOT_UTF8);
    const std::size_t written_end = found->written_end & ~NOT_UTF8;
    value.written = written_.substr(written_begin, written_end - written_begin);
    value.problem = (found->written_end & NOT_UTF8) != 0
                        ? "holds bytes that are not UTF-8 text"
                        : refused_characters(characters_beyond_latin1(value.written));
    return value;
}

CsvValue CsvValues::at(std::size_t index) const {
    if (index >= size())
        throw std::out_of_range("CsvValues::at");
    return (*this)[index];
}

void CsvValues::push_back(std::string_view text, std::optional<Unstorable> unstorable) {
    const auto index = static_cast<std::uint32_t>(ends_.size());
    text_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    if (unstorable) {
        written_.append(unstorable->written);
        unstorable_.push_back({index, static_cast<std::uint32_t>(written_.size()) |
                                          (unstorable->not_utf8 ? NOT_UTF8 : 0u)});
    }
}

void CsvValues::clear() {
    text_.clear();
    ends_.clear();
    unstorable_.clear();
    written_.clear();
}

std::vector<std::string> CsvValues::texts() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        texts.emplace_back((*this)[i].text);
    return texts;
}

CsvValue value_at(const CsvRow& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.values.size())
        return {};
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
    RecordScanner scanner(text, table.delimiter, table.encoding);
    // Each record is read into one scratch row whose room is used again; a row that is
    // kept is copied out at its own size.
    CsvValues record;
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
        if (!scanner.holds_something())
            continue;
        if (!have_header) {
            have_header = true;
            table.header_line = scanner.line();
            // The header may be the longest record of all: it takes the scratch row's room.
            table.header = std::move(record);
            record = CsvValues();
            continue;
        }
        if (table.rows.size() == CARD_MAX_ROWS) {
            table.rows.clear();
            table.refusal = "The card has more than " + std::to_string(CARD_MAX_ROWS) +
                            " rows; a whole database holds at most 3600 runners.";
            return table;
        }
        CsvRow& row = table.rows.emplace_back();
        row.line = scanner.line();
        row.values = record;
        if (scanner.unclosed())
            row.problem = "A quoted value that begins on this line is never closed; the rest "
                          "of the card is part of it.";
    }
    if (progress)
        progress(text.size(), text.size());
    if (!have_header)
        table.refusal = "The card is empty: it has no header row naming its columns.";
    return table;
}

} // namespace gallopex
