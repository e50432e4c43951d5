#include "import/csv_reader.h"

#include "import/card_utf8.h"
#include "import/csv_bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace gallopex {

// The values of a whole table, each a view into one text with its place beside it. The text
// is the file's own bytes: a value that needs nothing done to it (most do) stays where it was
// read, and one that does (quotes, blanks before it, UTF-8 to decode) is written over the
// bytes it was read from, which it never outgrows.
class CsvText {
public:
    // Value `index` of the table: its text and, where it cannot be stored, why.
    CsvValue value(std::size_t index) const;
    // Room for `room` values' places, made once the text's delimiters and line ends are
    // counted (a value ends at one of them or at the text's end).
    void make_room(std::size_t room);
    // Gives back what the table no longer needs: the bytes after the last value, the room
    // of places never taken, and, where the values' own text is under half of the text
    // (a card of many empty values), the bytes between the values.
    void fit(std::size_t text_size, std::size_t value_bytes);

    // A value's place in four bytes: where its text ends in `chars`, and how far its text
    // begins after the end of the value before it (the delimiter, the line end, quotes and
    // blanks, which the reading passes over). A value never begins further than MAX_GAP
    // after the one before: it is written closer where it would.
    static constexpr int END_BITS = 23;
    static constexpr std::uint32_t END_MASK = (1u << END_BITS) - 1;
    static constexpr std::size_t MAX_GAP = (1u << (32 - END_BITS)) - 1;
    static_assert(CARD_MAX_BYTES <= END_MASK);
    static std::uint32_t place(std::size_t end, std::size_t gap) {
        return static_cast<std::uint32_t>(end | gap << END_BITS);
    }
    std::size_t end_of(std::size_t index) const { return places[index] & END_MASK; }
    std::size_t begin_of(std::size_t index) const {
        return (index == 0 ? 0 : end_of(index - 1)) + (places[index] >> END_BITS);
    }

    std::string chars; // the file's bytes, the values' texts among them
    // Each value's place, `count` of them, in room for `room`.
    std::unique_ptr<std::uint32_t[]> places;
    std::size_t count = 0;
    std::size_t room = 0;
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

private:
    // Moves every value's text down against the one before it.
    void close_gaps();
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

// The next byte that ends a run of a value's text, outside quotes or inside them, from the
// stops of the block of 64 bytes that holds it (see csv_bytes.h). The blocks are read from
// the text as it was: a value's text is only ever written behind the reading, over bytes
// whose stops are no longer asked for.
class RunStops {
public:
    RunStops(const char* begin, const char* end, char delimiter, bool beyond_ascii_stops)
        : begin_(begin), size_(static_cast<std::size_t>(end - begin)), delimiter_(delimiter),
          beyond_ascii_stops_(beyond_ascii_stops) {}

    const char* next_plain(const char* p) { return next<&CsvBlockStops::plain>(p); }
    const char* next_quoted(const char* p) { return next<&CsvBlockStops::quoted>(p); }

    // For stepping from stop to stop outside quotes: the first byte of the block that holds
    // `p`, with the stops of the block from `p` on in `ahead` and its plain delimiters and
    // LFs in `plain_ends` (see CsvBlockStops).
    const char* block_of(const char* p, std::uint64_t& ahead, std::uint64_t& plain_ends) {
        const auto offset = static_cast<std::size_t>(p - begin_);
        const char* const block = read(offset & ~(CSV_BLOCK - 1));
        ahead = stops_.plain & (~std::uint64_t{0} << (offset % CSV_BLOCK));
        plain_ends = stops_.plain_ends;
        return block;
    }
    // The same for the block after `block`, which becomes it; its stops are all ahead.
    // Never past the text's end, which is a stop.
    std::uint64_t plain_of_next(const char*& block, std::uint64_t& plain_ends) {
        block = read(static_cast<std::size_t>(block - begin_) + CSV_BLOCK);
        plain_ends = stops_.plain_ends;
        return stops_.plain;
    }

private:
    // The first stop at or after `p`; the text's end is one (its block is shorter than 64).
    template <std::uint64_t CsvBlockStops::*kind> const char* next(const char* p) {
        for (;;) {
            const auto offset = static_cast<std::size_t>(p - begin_);
            const char* const block = read(offset & ~(CSV_BLOCK - 1));
            const std::uint64_t ahead = stops_.*kind & (~std::uint64_t{0} << (offset % CSV_BLOCK));
            if (ahead != 0)
                return block + std::countr_zero(ahead);
            p = block + CSV_BLOCK;
        }
    }

    // The stops of the block at `offset`, read unless they are the last read.
    const char* read(std::size_t offset) {
        if (offset != block_) {
            block_ = offset;
            stops_ = size_ - offset >= CSV_BLOCK
                         ? csv_block_stops(begin_ + offset, delimiter_, beyond_ascii_stops_)
                         : csv_last_block_stops(begin_ + offset, size_ - offset, delimiter_,
                                                beyond_ascii_stops_);
        }
        return begin_ + offset;
    }

    const char* begin_;
    std::size_t size_;
    char delimiter_;
    bool beyond_ascii_stops_;
    std::size_t block_ = static_cast<std::size_t>(-1);
    CsvBlockStops stops_;
};

// A record as read: its values, from `first` up to `end` in the table, the line on which
// it begins, and whether a quoted value of it ran to the end of the text.
struct ScannedRecord {
    std::uint32_t first;
    std::uint32_t end;
    int line;
    bool unclosed;
};

// The records of the text, one after another, each split into its values in one pass over
// the bytes. A value's text is left where it was read when nothing is to be done to it;
// otherwise it is written over the bytes it was read from (it is never longer: quotes,
// doubled quotes and CR LF take more room than what they stand for, and UTF-8 than
// Latin-1), so that the table's text is the file's own bytes, with each value's place beside
// them. A record whose values are all empty (a blank line) is left out.
class RecordScanner {
public:
    // Reads from `read` to `end`, which lie in the table's `chars`.
    RecordScanner(const char* read, const char* end, char delimiter, CardEncoding encoding,
                  CsvText& table)
        : begin_(read), p_(read), end_(end), text_(table.chars.data()), delimiter_(delimiter),
          stops_(read, end, delimiter, encoding == CardEncoding::Utf8), table_(table) {}

    std::size_t position() const { return static_cast<std::size_t>(p_ - begin_); }

    // Reads the next records that hold something, up to `room` of them, into `records`;
    // returns how many (none at the end of the text).
    std::size_t read(ScannedRecord* records, std::size_t room) {
        ScannedRecord* out = records;
        ScannedRecord* const out_end = records + room;
        while (out != out_end) {
            if (!open_) {
                if (p_ >= end_)
                    break;
                begin_record();
            }
            read_plain_values(out, out_end);
            if (open_ && out != out_end && read_value() != ValueEnd::Delimiter)
                end_record(out);
        }
        return static_cast<std::size_t>(out - records);
    }

    // Where the last value's text ends in the table's text, and the size of all the values'
    // texts.
    std::size_t text_size() const { return value_end_; }
    std::size_t value_bytes() const { return value_bytes_; }

private:
    void begin_record() {
        open_ = true;
        record_ = {static_cast<std::uint32_t>(table_.count), 0, line_, false};
        record_value_end_ = value_end_;
        record_value_bytes_ = value_bytes_;
    }

    // Ends the record being read: out into `out`, or, when it holds nothing, out of the table.
    void end_record(ScannedRecord*& out) {
        open_ = false;
        if (value_bytes_ != record_value_bytes_) {
            record_.end = static_cast<std::uint32_t>(table_.count);
            *out++ = record_;
            return;
        }
        table_.count = record_.first;
        value_end_ = record_value_end_;
        while (!table_.unstorable.empty() && table_.unstorable.back().index >= record_.first)
            table_.unstorable.pop_back();
        table_.written.resize(table_.unstorable.empty()
                                  ? 0
                                  : table_.unstorable.back().written_end & ~CsvText::NOT_UTF8);
    }

    // Whether the value at `p` may be read by read_plain_values(): no quote or blank at its
    // start, and near enough to the value before.
    bool begins_plainly(const char* p) const {
        return static_cast<std::size_t>(p - text_) - value_end_ <= CsvText::MAX_GAP && p != end_ &&
               !is_blank(*p) && *p != '"';
    }

    // Reads the values that are left where they are, as most are, and the records made of
    // them: no quote or blank at their start, none at their end, no byte beyond ASCII in
    // UTF-8, ended by a delimiter or an LF. Stops at the first value that needs more, which
    // read_value() reads, or when `out` is full or the text has ended. The same as
    // read_value() on such values, in far fewer steps: what each value needs is kept in
    // locals, and the whole out of line, so that the compiler keeps them in registers.
    [[gnu::noinline]] void read_plain_values(ScannedRecord*& out, ScannedRecord* const out_end) {
        const char* p = p_;
        if (!begins_plainly(p))
            return;
        const char* const text = text_;
        std::size_t value_end = value_end_;
        std::size_t value_bytes = value_bytes_;
        std::uint32_t* place = table_.places.get() + table_.count;
        std::uint64_t ahead = 0;
        std::uint64_t plain_ends = 0;
        const char* block = stops_.block_of(p, ahead, plain_ends);
        for (;;) {
            while (ahead == 0)
                ahead = stops_.plain_of_next(block, plain_ends);
            const int bit = std::countr_zero(ahead);
            if ((plain_ends >> bit & 1) == 0)
                break;
            ahead &= ahead - 1;
            const char* const stop = block + bit;
            const auto begin = static_cast<std::size_t>(p - text);
            const auto value_size = static_cast<std::size_t>(stop - p);
            *place++ = CsvText::place(begin + value_size, begin - value_end);
            value_end = begin + value_size;
            value_bytes += value_size;
            // After a plain end the next value begins plainly, one byte on.
            p = stop + 1;
            if (*stop != '\n')
                continue;
            p_ = p;
            value_end_ = value_end;
            value_bytes_ = value_bytes;
            table_.count = static_cast<std::size_t>(place - table_.places.get());
            ++line_;
            end_record(out);
            if (out == out_end || p == end_)
                return;
            begin_record();
            // A blank line left out leaves its bytes between the values.
            if (!begins_plainly(p))
                return;
            value_end = value_end_;
            place = table_.places.get() + table_.count;
        }
        p_ = p;
        value_end_ = value_end;
        value_bytes_ = value_bytes;
        table_.count = static_cast<std::size_t>(place - table_.places.get());
    }

    // Reads one value and what ends it, stepping over it. RFC 4180's quoting, as
    // spreadsheets write it and a little more: blanks before an opening quote are passed
    // over, and after the closing quote the value goes on to the delimiter, with any quote
    // there taken as itself.
    ValueEnd read_value() {
        const char* p = p_;
        const std::size_t value_end_before = value_end_;
        // Where the value's text is written: where it is, unless that is too far after the
        // value before.
        char* const start =
            text_ + value_end_ +
            std::min(static_cast<std::size_t>(p - text_) - value_end_, CsvText::MAX_GAP);
        char* o = start;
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
                    move_run(p, stops_.next_quoted(p), o, end_);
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
            move_run(p, stops_.next_plain(p), o, end_);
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
        record_.unclosed = record_.unclosed || !closed;
        p_ = p;
        if (beyond_ascii)
            o = decoded(start, o);
        while (o > start && is_blank(o[-1]))
            --o;
        if (quoted)
            o = without_leading_blanks(start, o);
        const auto begin = static_cast<std::size_t>(start - text_);
        value_end_ = static_cast<std::size_t>(o - text_);
        table_.places[table_.count++] = CsvText::place(value_end_, begin - value_end_before);
        value_bytes_ += value_end_ - begin;
        return ends_with;
    }

    // The UTF-8 value written from `start` to `end` decoded to Latin-1 in place, noting
    // what cannot be stored; returns its new end.
    char* decoded(char* start, char* end) {
        const std::string_view utf8(start, static_cast<std::size_t>(end - start));
        const Latin1Decoding found = latin1_check(utf8);
        if (!found.can_be_stored()) {
            table_.written += shown_as_utf8(trimmed(utf8));
            table_.unstorable.push_back({static_cast<std::uint32_t>(table_.count),
                                         static_cast<std::uint32_t>(table_.written.size()) |
                                             (found.not_utf8 ? CsvText::NOT_UTF8 : 0u)});
        }
        return start + decode_to_latin1_in_place(start, utf8.size());
    }

    // Moves the bytes from `p` to `stop` down to `o`, stepping both past them. A short run
    // goes in one sixteen-byte move where that writes nothing at or past `stop`.
    static void move_run(const char*& p, const char* stop, char*& o, const char* end) {
        const auto size = static_cast<std::size_t>(stop - p);
        if (o != p) {
            if (size <= 16 && stop - o >= 16 && end - p >= 16) {
                char run[16];
                std::memcpy(run, p, sizeof run);
                std::memcpy(o, run, sizeof run);
            } else {
                std::memmove(o, p, size);
            }
        }
        p = stop;
        o += size;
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
    char* const text_;          // where the table's text begins
    std::size_t value_end_ = 0; // where the last value's text ends in it
    std::size_t value_bytes_ = 0;
    char delimiter_;
    RunStops stops_;
    CsvText& table_;
    int line_ = 1;
    // The record being read, when `open_`, and the table's state before it.
    bool open_ = false;
    ScannedRecord record_{};
    std::size_t record_value_end_ = 0;
    std::size_t record_value_bytes_ = 0;
};

} // namespace

CsvValue CsvText::value(std::size_t index) const {
    const std::size_t begin = begin_of(index);
    CsvValue value{std::string_view(chars).substr(begin, end_of(index) - begin), {}, {}};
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

void CsvText::fit(std::size_t text_size, std::size_t value_bytes) {
    chars.resize(text_size);
    if (value_bytes < text_size / 2)
        close_gaps();
    if (chars.capacity() > 2 * chars.size())
        chars.shrink_to_fit();
    // Room is made for a value at each delimiter and line end; quotes may hold many.
    if (room - count > count / 4 + 1024) {
        auto fitted = std::make_unique<std::uint32_t[]>(count);
        std::copy_n(places.get(), count, fitted.get());
        places = std::move(fitted);
        room = count;
    }
    // Values the database cannot store are few on a usual card.
    unstorable.shrink_to_fit();
    written.shrink_to_fit();
}

void CsvText::close_gaps() {
    std::size_t read_end = 0; // the end of the value before, where it was
    std::size_t write_end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t begin = read_end + (places[i] >> END_BITS);
        const std::size_t end = places[i] & END_MASK;
        std::memmove(chars.data() + write_end, chars.data() + begin, end - begin);
        read_end = end;
        write_end += end - begin;
        places[i] = place(write_end, 0);
    }
    chars.resize(write_end);
}

void CsvText::make_room(std::size_t values) {
    // Left unset: each is written before it is read.
    places.reset(new std::uint32_t[values]);
    room = values;
    count = 0;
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
    std::string_view text = all;
    const bool byte_order_mark = text.substr(0, 3) == "\xEF\xBB\xBF";
    if (byte_order_mark)
        text.remove_prefix(3);
    table.delimiter = header_delimiter(text);
    const CsvSurvey survey = survey_csv_text(text, table.delimiter);
    if (survey.holds_nul) {
        table.refusal = "This is not a race card: it holds binary data, not text.";
        return table;
    }
    table.encoding = byte_order_mark || !survey.beyond_ascii || is_utf8(text)
                         ? CardEncoding::Utf8
                         : CardEncoding::Latin1;

    // The table keeps the bytes: the values are written over them.
    auto values = std::make_shared<CsvText>();
    table.text = values;
    values->chars = std::move(bytes);
    const char* const chars = values->chars.data();
    const std::size_t skipped = values->chars.size() - text.size(); // the byte-order mark
    RecordScanner scanner(chars + skipped, chars + values->chars.size(), table.delimiter,
                          table.encoding, *values);
    // Room for every value and row at once: a value ends at a delimiter, a line end or the
    // text's end (fewer where quotes hold some), and a row at a line end.
    values->make_room(survey.delimiters + survey.line_feeds + survey.carriage_returns + 1);
    table.rows.reserve(
        std::min(std::max(survey.line_feeds, survey.carriage_returns) + 1, CARD_MAX_ROWS));
    bool have_header = false;
    std::size_t next_report = PROGRESS_STEP;
    std::array<ScannedRecord, 64> records{};
    while (const std::size_t read = scanner.read(records.data(), records.size())) {
        if (progress && scanner.position() >= next_report) {
            next_report = scanner.position() + PROGRESS_STEP;
            if (!progress(scanner.position(), text.size())) {
                table.rows.clear();
                table.refusal = CARD_READING_CANCELLED;
                return table;
            }
        }
        for (std::size_t k = 0; k < read; ++k) {
            const ScannedRecord& record = records[k];
            const CsvValues record_values(*values, record.first, record.end - record.first);
            if (!have_header) {
                have_header = true;
                table.header_line = record.line;
                table.header = record_values;
                continue;
            }
            if (table.rows.size() == CARD_MAX_ROWS) {
                table.rows.clear();
                table.refusal = "The card has more than " + std::to_string(CARD_MAX_ROWS) +
                                " rows; a whole database holds at most 3600 runners.";
                return table;
            }
            CsvRow& row = table.rows.emplace_back();
            row.line = record.line;
            row.values = record_values;
            if (record.unclosed)
                row.problem = "A quoted value that begins on this line is never closed; the "
                              "rest of the card is part of it.";
        }
    }
    if (progress)
        progress(text.size(), text.size());
    if (!have_header)
        table.refusal = "The card is empty: it has no header row naming its columns.";
    values->fit(scanner.text_size(), scanner.value_bytes());
    // The room made at once for rows that turned out blank or quoted (a card of empty lines).
    if (table.rows.capacity() > 2 * table.rows.size() + 64)
        table.rows.shrink_to_fit();
    return table;
}

} // namespace gallopex
