#include "import/csv_reader.h"

#include "import/card_utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace gallopex {

// The values of a whole table as one text, with the end of each value beside it. The text
// is the file's own bytes, each value's text written over them as it is read.
class CsvText {
public:
    // Value `index` of the table: its text and, where it cannot be stored, why.
    CsvValue value(std::size_t index) const;
    // Keeps the first `size` bytes of `chars`, giving back the room of the rest where it
    // is much (a card of many empty values).
    void fit(std::size_t size);

    std::string chars;               // the values' texts one after another
    std::vector<std::uint32_t> ends; // where each value's text ends in `chars`
    // The values that cannot be stored, by index in order, each with the end of its
    // written form in `written`; the problem text is made only when a value is asked
    // for, so that a card full of odd characters stays about the size of its file.
    struct UnstorableAt {
        std::uint32_t index;
        std::uint32_t written_end; // NOT_UTF8 set for bytes that are not UTF-8
    };
    static constexpr std::uint32_t NOT_UTF8 = 0x80000000u;
    std::vector<UnstorableAt> unstorable;
    std::string written;
};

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

// What ends a value.
enum class ValueEnd { Delimiter, LineEnd, TextEnd };

unsigned char byte_of(char c) {
    return static_cast<unsigned char>(c);
}

constexpr std::uint64_t EVERY_BYTE_1 = 0x0101010101010101u;
constexpr std::uint64_t EVERY_BYTE_HIGH = 0x8080808080808080u;

// The high bit of each byte of `word` equal to `byte`. Exact for the first such byte in
// memory, the only one asked for: a borrow may mark bytes after it.
std::uint64_t bytes_equal(std::uint64_t word, char byte) {
    const std::uint64_t x = word ^ (EVERY_BYTE_1 * byte_of(byte));
    return (x - EVERY_BYTE_1) & ~x & EVERY_BYTE_HIGH;
}

// The bytes that end a run of bytes copied as they are: outside quotes the delimiter and
// the line ends, inside them the quote and the line ends; in UTF-8 also every byte beyond
// ASCII, whose value is then decoded once read.
class RunStops {
public:
    RunStops(char a, char b, char c, bool beyond_ascii)
        : a_(a), b_(b), c_(c), beyond_ascii_(beyond_ascii ? EVERY_BYTE_HIGH : 0) {
        for (const char stop : {a, b, c})
            stops_[byte_of(stop)] = true;
        if (beyond_ascii)
            std::fill(stops_.begin() + 0x80, stops_.end(), true);
    }

    // Copies bytes from `p` to `o` up to the next stop byte or `end`. Where the writing is
    // at least eight bytes behind the reading, eight bytes at a time: each eight is
    // written whole and only the bytes before a stop are counted, so the rest is written
    // over later, and never over a byte still to be read.
    void copy_run(const char*& p, const char* end, char*& o) const {
        if constexpr (std::endian::native == std::endian::little) {
            if (p - o >= 8) {
                while (end - p >= 8) {
                    std::uint64_t word = 0;
                    std::memcpy(&word, p, sizeof word);
                    std::memcpy(o, &word, sizeof word);
                    const std::uint64_t stops = bytes_equal(word, a_) | bytes_equal(word, b_) |
                                                bytes_equal(word, c_) | (word & beyond_ascii_);
                    if (stops != 0) {
                        const int copied = std::countr_zero(stops) / 8;
                        p += copied;
                        o += copied;
                        return;
                    }
                    p += 8;
                    o += 8;
                }
            }
        }
        while (p < end && !stops_[byte_of(*p)])
            *o++ = *p++;
    }

private:
    char a_, b_, c_;
    std::uint64_t beyond_ascii_;
    std::array<bool, 256> stops_{};
};

// The records of the text, one after another, each split into its values in one pass over
// the bytes. Each value's text is written over the bytes it was read from (it is never
// longer: quotes, doubled quotes and CR LF take more room than what they stand for, and
// UTF-8 than Latin-1), so that the table's text is the file's own bytes, with the end of
// each value beside them.
class RecordScanner {
public:
    // Reads from `read` to `end`, writing the values' texts from `write` (at most `read`).
    RecordScanner(const char* read, const char* end, char* write, char delimiter,
                  CardEncoding encoding, CsvText& table)
        : begin_(read), p_(read), end_(end), o_(write), text_(write), delimiter_(delimiter),
          plain_(delimiter, '\r', '\n', encoding == CardEncoding::Utf8),
          quoted_('"', '\r', '\n', encoding == CardEncoding::Utf8), table_(table) {}

    std::size_t position() const { return static_cast<std::size_t>(p_ - begin_); }

    // The next record's values into the table's text, or false at the end of the text.
    bool next() {
        if (p_ >= end_)
            return false;
        line_of_record_ = line_;
        unclosed_ = false;
        first_ = static_cast<std::uint32_t>(table_.ends.size());
        record_text_ = o_;
        while (read_value() == ValueEnd::Delimiter) {
        }
        return true;
    }

    // Of the record last read: the line it begins on, its values, whether a quoted value
    // ran to the end of the text, whether any of its values holds something.
    int line() const { return line_of_record_; }
    CsvValues values() const {
        return CsvValues(table_, first_, static_cast<std::uint32_t>(table_.ends.size()) - first_);
    }
    bool unclosed() const { return unclosed_; }
    bool holds_something() const { return o_ != record_text_; }

    // Takes the record last read out of the table's text again.
    void drop() {
        table_.ends.resize(first_);
        o_ = record_text_;
        while (!table_.unstorable.empty() && table_.unstorable.back().index >= first_)
            table_.unstorable.pop_back();
        table_.written.resize(table_.unstorable.empty()
                                  ? 0
                                  : table_.unstorable.back().written_end & ~CsvText::NOT_UTF8);
    }

    // The size of the values' texts written so far.
    std::size_t text_size() const { return static_cast<std::size_t>(o_ - text_); }

private:
    // Reads one value and what ends it, stepping over it. RFC 4180's quoting, as
    // spreadsheets write it and a little more: blanks before an opening quote are passed
    // over, and after the closing quote the value goes on to the delimiter, with any quote
    // there taken as itself.
    ValueEnd read_value() {
        const char* p = p_;
        char* o = o_;
        char* const start = o;
        bool beyond_ascii = false;
        bool quoted = false;
        bool closed = true;
        if (p < end_ && (is_blank(*p) || *p == '"')) {
            while (p < end_ && is_blank(*p) && *p != delimiter_)
                ++p;
            if (p < end_ && *p == '"') {
                ++p;
                quoted = true;
                closed = false;
                while (!closed) {
                    quoted_.copy_run(p, end_, o);
                    if (p == end_)
                        break;
                    if (*p == '"' && p + 1 < end_ && p[1] == '"') {
                        *o++ = '"';
                        p += 2;
                    } else if (*p == '"') {
                        ++p;
                        closed = true;
                    } else if (*p == '\r' || *p == '\n') {
                        p = past_line_end(p);
                        *o++ = '\n';
                    } else {
                        beyond_ascii = true;
                        *o++ = *p++;
                    }
                }
            }
        }
        ValueEnd ends_with = ValueEnd::TextEnd;
        while (closed) {
            plain_.copy_run(p, end_, o);
            if (p == end_)
                break;
            if (*p == delimiter_) {
                ++p;
                ends_with = ValueEnd::Delimiter;
                break;
            }
            if (*p == '\r' || *p == '\n') {
                p = past_line_end(p);
                ends_with = ValueEnd::LineEnd;
                break;
            }
            beyond_ascii = true;
            *o++ = *p++;
        }
        unclosed_ = unclosed_ || !closed;
        p_ = p;
        if (beyond_ascii)
            o = decoded(start, o);
        while (o > start && is_blank(o[-1]))
            --o;
        if (quoted)
            o = without_leading_blanks(start, o);
        o_ = o;
        table_.ends.push_back(static_cast<std::uint32_t>(o - text_));
        return ends_with;
    }

    // The UTF-8 value written from `start` to `end` decoded to Latin-1 in place, noting
    // what cannot be stored; returns its new end.
    char* decoded(char* start, char* end) {
        const std::string_view utf8(start, static_cast<std::size_t>(end - start));
        const Latin1Decoding found = latin1_check(utf8);
        if (!found.can_be_stored()) {
            table_.written += shown_as_utf8(trimmed(utf8));
            table_.unstorable.push_back({static_cast<std::uint32_t>(table_.ends.size()),
                                         static_cast<std::uint32_t>(table_.written.size()) |
                                             (found.not_utf8 ? CsvText::NOT_UTF8 : 0u)});
        }
        return start + decode_to_latin1_in_place(start, utf8.size());
    }

    // Steps over one line end: CR LF, LF or CR.
    const char* past_line_end(const char* p) {
        ++line_;
        return *p == '\r' && p + 1 < end_ && p[1] == '\n' ? p + 2 : p + 1;
    }

    // The value written from `start` to `end` moved back over its leading blanks and tabs;
    // returns its new end.
    static char* without_leading_blanks(char* start, char* end) {
        const char* first = start;
        while (first < end && is_blank(*first))
            ++first;
        if (first == start)
            return end;
        std::memmove(start, first, static_cast<std::size_t>(end - first));
        return end - (first - start);
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    char* o_;          // where the next value's text goes
    char* const text_; // where the table's text begins
    char delimiter_;
    RunStops plain_;
    RunStops quoted_;
    CsvText& table_;
    int line_ = 1;
    int line_of_record_ = 1;
    std::uint32_t first_ = 0;     // the record's first value
    char* record_text_ = nullptr; // where the record's text begins
    bool unclosed_ = false;
};

} // namespace

CsvValue CsvText::value(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends[index - 1];
    CsvValue value{std::string_view(chars).substr(begin, ends[index] - begin), {}, {}};
    if (unstorable.empty())
        return value;
    const auto found =
        std::lower_bound(unstorable.begin(), unstorable.end(), index,
                         [](const UnstorableAt& u, std::size_t i) { return u.index < i; });
    if (found == unstorable.end() || found->index != index)
        return value;
    const std::size_t written_begin =
        found == unstorable.begin() ? 0 : (std::prev(found)->written_end & ~NOT_UTF8);
    const std::size_t written_end = found->written_end & ~NOT_UTF8;
    value.written = written.substr(written_begin, written_end - written_begin);
    value.problem = (found->written_end & NOT_UTF8) != 0 ? "holds bytes that are not UTF-8 text"
                                                         : refused_characters(value.written);
    return value;
}

void CsvText::fit(std::size_t size) {
    chars.resize(size);
    if (chars.capacity() > 2 * size)
        chars.shrink_to_fit();
    if (ends.capacity() * sizeof(std::uint32_t) > 2 * chars.capacity() + 4096)
        ends.shrink_to_fit();
    // Values the database cannot store are few on a usual card.
    unstorable.shrink_to_fit();
    written.shrink_to_fit();
}

CsvValue CsvValues::operator[](std::size_t index) const {
    return text_->value(first_ + index);
}

CsvValue CsvValues::at(std::size_t index) const {
    if (index >= size())
        throw std::out_of_range("CsvValues::at");
    return (*this)[index];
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

CsvTable read_csv(std::string bytes, const ReadProgress& progress) {
    CsvTable table;
    if (bytes.size() > CARD_MAX_BYTES) {
        table.refusal = "The card is too large: a race card of a whole database is far smaller "
                        "than 4 MiB.";
        return table;
    }
    const std::string_view all = bytes;
    // UTF-32's byte-order marks first: the little-endian one begins as UTF-16's does.
    if (all.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
        all.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
        table.refusal = "The card is saved as UTF-32 text. Save it as CSV in UTF-8 (or as "
                        "plain text) and import it again.";
        return table;
    }
    if (all.substr(0, 2) == "\xFF\xFE" || all.substr(0, 2) == "\xFE\xFF") {
        table.refusal = "The card is saved as UTF-16 text. Save it as CSV in UTF-8 (or as "
                        "plain text) and import it again.";
        return table;
    }
    if (std::memchr(all.data(), '\0', all.size()) != nullptr) {
        table.refusal = "This is not a race card: it holds binary data, not text.";
        return table;
    }
    std::string_view text = all;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        table.encoding = CardEncoding::Utf8;
    } else {
        table.encoding = is_utf8(text) ? CardEncoding::Utf8 : CardEncoding::Latin1;
    }
    table.delimiter = header_delimiter(text);

    // The table keeps the bytes: the values are written over them.
    auto values = std::make_shared<CsvText>();
    table.text = values;
    values->chars = std::move(bytes);
    char* const chars = values->chars.data();
    const std::size_t skipped = values->chars.size() - text.size(); // the byte-order mark
    RecordScanner scanner(chars + skipped, chars + values->chars.size(), chars, table.delimiter,
                          table.encoding, *values);
    bool have_header = false;
    std::size_t next_report = PROGRESS_STEP;
    while (scanner.next()) {
        if (progress && scanner.position() >= next_report) {
            next_report = scanner.position() + PROGRESS_STEP;
            if (!progress(scanner.position(), text.size())) {
                table.rows.clear();
                table.refusal = CARD_READING_CANCELLED;
                return table;
            }
        }
        if (!scanner.holds_something()) {
            scanner.drop();
            continue;
        }
        if (!have_header) {
            have_header = true;
            table.header_line = scanner.line();
            table.header = scanner.values();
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
        row.values = scanner.values();
        if (scanner.unclosed())
            row.problem = "A quoted value that begins on this line is never closed; the rest "
                          "of the card is part of it.";
    }
    if (progress)
        progress(text.size(), text.size());
    if (!have_header)
        table.refusal = "The card is empty: it has no header row naming its columns.";
    values->fit(scanner.text_size());
    return table;
}

} // namespace gallopex
