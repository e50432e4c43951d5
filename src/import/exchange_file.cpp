/*
 * Reads the exchange's starting-price CSV in slices so memory stays bounded. ExchangeFileReader
 * first fills a buffer until a whole header line is present, hands that line to read_csv to learn
 * the delimiter, and maps the headings to columns. It then repeatedly cuts about a megabyte or
 * 5000 whole records off the buffer's front with cut_records and reads each slice with the saved
 * header line put in front. take_row checks every row and passes it, with its line in the file, to
 * the row sink or the problem sink. exchange_course and exchange_time turn menu_hint and event_dt
 * into a meeting, a date and minutes after midnight.
 */
#include "import/exchange_file.h"

#include "import/card_values.h"
#include "import/csv_reader.h"
#include "import/import_text.h"
#include "import/price_text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace gallopex {

namespace {

// How much is handed to the CSV reader at a time: well within its limits of size and rows.
constexpr std::size_t SLICE_BYTES = 1024 * 1024;
constexpr int SLICE_ROWS = 5000;
// Each fread asks for this much; a shorter read means the end of the file or an error.
constexpr std::size_t READ_BYTES = 64 * 1024;

const char* const NOT_EXCHANGE_FILE = "This is not an exchange price file";

// Only space and tab count as blanks; line ends are handled by the record and header scanners.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Used on event_dt and on its time part, so blanks around the cell or between date and time do not
// stop the parse.
std::string_view trimmed_cell(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// ASCII only: bytes above 0x7F stay as they are, so comparisons built on this ignore case only for
// A to Z.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A heading as it is compared: lower case, without blanks, `_` and `-`.
std::string heading_key(std::string_view heading) {
    // "Selection-Name", "SELECTION_NAME" and "selection name" all give "selectionname"; this is
    // how headings meet COLUMN_NAMES.
    std::string key;
    for (const char c : heading) {
        if (!is_blank(c) && c != '_' && c != '-')
            key.push_back(lower(c));
    }
    return key;
}

bool contains_word(std::string_view text, std::string_view word) {
    // Only `text` is lowered, so `word` must be given in lower case; the match is a plain
    // substring search.
    std::string lowered;
    for (const char c : text)
        lowered.push_back(lower(c));
    return lowered.find(word) != std::string::npos;
}

// A place market's row: its runners' prices are for a place, not for winning.
bool is_place_market(std::string_view event_name) {
    if (contains_word(event_name, "to be placed"))
        return true;
    // Tabs become spaces and one space pads each side, so "tbp" matches only as a whole word, even
    // at the very start or end: "1m Hcap TBP" gives " 1m hcap tbp ", which holds " tbp ".
    std::string lowered;
    for (const char c : event_name)
        lowered.push_back(is_blank(c) ? ' ' : lower(c));
    lowered = " " + lowered + " ";
    return lowered.find(" tbp ") != std::string::npos;
}

std::optional<int> digits_value(std::string_view digits, std::size_t most) {
    // No sign is accepted and at most `most` digits are read; the callers pass 2, so the value
    // stays within 0 to 99 and cannot overflow.
    if (digits.empty() || digits.size() > most)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "16th", "1st", "2nd", "23rd", "16": a day of a month.
bool is_day_token(std::string_view token) {
    std::size_t digits = 0;
    while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 2)
        return false;
    // The suffix goes through heading_key, so "16TH" passes as well; "16" with no suffix is a day,
    // and "123rd" is not, because it has three digits.
    const std::string suffix = heading_key(token.substr(digits));
    return suffix.empty() || suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th";
}

bool is_month_token(std::string_view token) {
    if (token.size() < 3)
        return false;
    // Only the first three characters are compared, ignoring case, with the first three of each
    // month_abbreviation, so "Dec", "DEC" and "December" all pass.
    for (int month = 1; month <= 12; ++month) {
        const std::string_view name = month_abbreviation(month);
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i)
            same = same && lower(token[i]) == lower(name[i]);
        if (same)
            return true;
    }
    return false;
}

// Where the records of a slice end. The rules are the CSV reader's own (a quote opens a
// value only at its start, two quotes inside are one, line ends are CR LF, LF or CR), so
// that a slice cut here reads exactly as the whole text would.
struct Cut {
    std::size_t end = 0; // after the last whole record
    int lines = 0;       // line ends before `end`
    // Whole records before `end`; when at_end, a last record without a line end is included.
    int records = 0;
};

Cut cut_records(std::string_view s, char delimiter, std::size_t byte_goal, int record_goal,
                bool at_end) {
    Cut cut;
    std::size_t i = 0;
    int lines = 0;
    bool quoted = false;
    bool at_start = true;
    // Steps over the line end at i; false when it may go on in bytes not read yet.
    const auto line_end = [&]() {
        // A CR as the last byte may be the first half of a CR LF, which is one line end, not two,
        // so the scan waits for more bytes.
        if (s[i] == '\r' && i + 1 == s.size() && !at_end)
            return false;
        i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
        ++lines;
        return true;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (quoted) {
            if (c == '"') {
                // A quote as the last byte may be the first of a doubled quote in the next bytes,
                // so the cut stays where it was.
                if (i + 1 == s.size() && !at_end)
                    return cut;
                if (i + 1 < s.size() && s[i + 1] == '"') {
                    i += 2;
                } else {
                    quoted = false;
                    ++i;
                }
            } else if (c == '\r' || c == '\n') {
                if (!line_end())
                    return cut;
            } else {
                ++i;
            }
            continue;
        }
        if (c == delimiter) {
            at_start = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            if (!line_end())
                return cut;
            at_start = true;
            // `i` is already past the line end here, so `end` includes it and the next slice
            // starts on a fresh line.
            cut = Cut{i, lines, cut.records + 1};
            if (cut.end >= byte_goal || cut.records >= record_goal)
                return cut;
        } else if (c == '"' && at_start) {
            quoted = true;
            at_start = false;
            ++i;
        } else {
            // Blanks keep at_start, so a quote after leading blanks still opens a quoted value;
            // any other character makes a later quote literal.
            at_start = at_start && is_blank(c);
            ++i;
        }
    }
    // At the end of the file, a last record with no line end still counts as one record ending at
    // the buffer's end; `lines` is not raised for it.
    if (at_end && cut.end < s.size())
        cut = Cut{s.size(), lines, cut.records + 1};
    return cut;
}

// The first line of the text that is not blank, as the CSV reader takes its header:
// where it begins and ends (before its line end), and where the next line begins.
struct HeaderLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    int line = 1;
};

std::optional<HeaderLine> find_header_line(std::string_view s, bool at_end) {
    HeaderLine header;
    std::size_t i = 0;
    while (i < s.size()) {
        header.begin = i;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != '\r' && s[i] != '\n'))) {
            // Each quote flips the state, so a line end inside quotes stays part of the header
            // line.
            quoted = s[i] == '"' ? !quoted : quoted;
            ++i;
        }
        if (i == s.size() && !at_end)
            return std::nullopt;
        if (i < s.size() && s[i] == '\r' && i + 1 == s.size() && !at_end)
            return std::nullopt;
        header.end = i;
        if (i < s.size())
            i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
        header.next = i;
        std::string_view text = s.substr(header.begin, header.end - header.begin);
        // The UTF-8 BOM is skipped only for the blankness test; `begin` still points at it.
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        // A line holding only blanks, commas and semicolons counts as blank, as an empty row of
        // delimiters would.
        for (const char c : text) {
            if (!is_blank(c) && c != ',' && c != ';')
                return header;
        }
        ++header.line;
    }
    return std::nullopt;
}

// The first REQUIRED_COLUMNS entries are columns a file must have; the rest are taken when
// present. COLUMN_NAMES must keep this order, because these values index it and columns_.
enum Column {
    MENU_HINT,
    EVENT_DT,
    SELECTION_NAME,
    BSP,
    EVENT_ID,
    EVENT_NAME,
    SELECTION_ID,
    WIN_LOSE
};
constexpr std::array<const char*, 8> COLUMN_NAMES = {"menu_hint",    "event_dt", "selection_name",
                                                     "bsp",          "event_id", "event_name",
                                                     "selection_id", "win_lose"};
constexpr int REQUIRED_COLUMNS = 4;

// Keeps the bytes read but not yet consumed in buffer_ and erases consumed text from its front, so
// every offset from cut_records and find_header_line counts from the buffer's start. line_ tracks
// the file line on which buffer_ begins. The sinks are held by reference, so a reader must not
// outlive them; read_exchange_file builds it only as a temporary.
class ExchangeFileReader {
public:
    ExchangeFileReader(std::FILE* file, const ExchangeRowSink& on_row,
                       const ExchangeProblemSink& on_problem, const ExchangeProgress& progress,
                       std::size_t total_bytes)
        : file_(file), on_row_(on_row), on_problem_(on_problem), progress_(progress),
          total_bytes_(total_bytes) {}

    ExchangeReading read() {
        // A header failure leaves a refusal, so no slice is read; the loop also ends when
        // read_slice finds the file done.
        if (read_header())
            while (!reading_.refusal && read_slice()) {
            }
        // Rows already passed to on_row stay passed; only the count is zeroed.
        if (reading_.refusal)
            reading_.rows = 0;
        return reading_;
    }

private:
    // Only the first refusal is kept, so the message names the first cause rather than a later one
    // that follows from it.
    void refuse(std::string why) {
        if (!reading_.refusal)
            reading_.refusal = std::move(why);
    }

    // Reads more of the file into the buffer; false at its end or on a refusal.
    bool fill() {
        if (at_end_)
            return false;
        const std::size_t before = buffer_.size();
        const std::size_t got = std::fread(read_.get(), 1, READ_BYTES, file_);
        buffer_.append(read_.get(), got);
        // A short read is either an error, reported with errno's text, or the end of the file.
        if (got < READ_BYTES) {
            if (std::ferror(file_)) {
                refuse(std::string("The file could not be read to its end (") +
                       std::strerror(errno) + ").");
                return false;
            }
            at_end_ = true;
        }
        // Checked on the first block only, while bytes_read_ is still 0: a UTF-16 byte order mark
        // in the first two bytes.
        if (bytes_read_ == 0 && got >= 2 &&
            ((buffer_[0] == '\xFF' && buffer_[1] == '\xFE') ||
             (buffer_[0] == '\xFE' && buffer_[1] == '\xFF'))) {
            refuse("The file is saved as UTF-16 text: save it as CSV in UTF-8 and read it again.");
            return false;
        }
        bytes_read_ += got;
        if (bytes_read_ > EXCHANGE_MAX_BYTES) {
            refuse("The file is larger than 256 MiB: an exchange file of a month is far "
                   "smaller. Read the days one by one.");
            return false;
        }
        // Only the bytes just added are searched, so each byte is searched once.
        if (std::memchr(buffer_.data() + before, '\0', got) != nullptr) {
            refuse(std::string(NOT_EXCHANGE_FILE) + ": it holds binary data, not text.");
            return false;
        }
        // The callback sees the total including this block; returning false marks the reading both
        // cancelled and refused.
        if (progress_ && !progress_(bytes_read_, total_bytes_)) {
            reading_.cancelled = true;
            refuse("The reading was cancelled.");
            return false;
        }
        return true;
    }

    bool read_header() {
        std::optional<HeaderLine> header;
        // Fills until find_header_line sees a whole line; a first line still unfinished after
        // SLICE_BYTES plus 64 KiB is refused without reading further.
        while (!(header = find_header_line(buffer_, at_end_))) {
            if (at_end_) {
                refuse("The file is empty: it has no header row naming its columns.");
                return false;
            }
            if (buffer_.size() > EXCHANGE_MAX_ROW_BYTES + SLICE_BYTES) {
                refuse(std::string(NOT_EXCHANGE_FILE) + ": its first line is longer than 64 KiB.");
                return false;
            }
            // fill can refuse after setting at_end_, for example on binary data in the last block;
            // the loop then runs once more, and read() sees the refusal already set.
            if (!fill() && !at_end_)
                return false;
        }
        // The header may have been found in a buffer up to the limit, so its own length is checked
        // again.
        if (header->end - header->begin > EXCHANGE_MAX_ROW_BYTES) {
            refuse(std::string(NOT_EXCHANGE_FILE) + ": its first line is longer than 64 KiB.");
            return false;
        }
        // The BOM of UTF-8 goes with every slice, so each is read as UTF-8.
        const bool bom = std::string_view(buffer_).substr(0, 3) == "\xEF\xBB\xBF";
        // When blank lines come before the header, the BOM at the buffer's start is outside the
        // header's substring and is put back; a header beginning at 0 already includes it.
        header_ = (bom && header->begin != 0 ? "\xEF\xBB\xBF" : "") +
                  buffer_.substr(header->begin, header->end - header->begin) + "\n";
        const CsvTable table = read_csv(header_);
        if (table.refusal) {
            refuse(std::string(NOT_EXCHANGE_FILE) + ": " + utf8_text(*table.refusal));
            return false;
        }
        delimiter_ = table.delimiter;
        // More than 1 when a quoted heading holds a line end; read_slice subtracts it from each
        // row's line, because every slice starts with header_.
        header_lines_ = cut_records(header_, delimiter_, header_.size(), 1, true).lines;
        if (!map_columns(table.header.texts()))
            return false;
        line_ = header->line + header_lines_;
        buffer_.erase(0, header->next);
        return true;
    }

    bool map_columns(const std::vector<std::string>& headings) {
        // -1 marks a column not found; the first heading matching a name wins, so a repeated
        // heading is read from its first place.
        columns_.fill(-1);
        for (std::size_t i = 0; i < headings.size(); ++i) {
            const std::string key = heading_key(headings[i]);
            for (std::size_t c = 0; c < COLUMN_NAMES.size(); ++c)
                if (columns_[c] < 0 && key == heading_key(COLUMN_NAMES[c]))
                    columns_[c] = static_cast<int>(i);
        }
        std::string missing;
        // Only the first REQUIRED_COLUMNS are required; missing ones are listed in COLUMN_NAMES
        // order, separated by commas.
        for (int c = 0; c < REQUIRED_COLUMNS; ++c)
            if (columns_[static_cast<std::size_t>(c)] < 0)
                missing += std::string(missing.empty() ? "" : ", ") + COLUMN_NAMES[c];
        if (missing.empty())
            return true;
        refuse(std::string(NOT_EXCHANGE_FILE) + ": it has no column " + missing +
               ". The exchange's file names menu_hint, event_dt, selection_name and bsp in its "
               "first line.");
        return false;
    }

    // Reads the next slice of whole records; false when the file is done.
    bool read_slice() {
        Cut cut;
        for (;;) {
            // Each pass cuts from the buffer's start; more bytes are read until the slice reaches
            // SLICE_BYTES or SLICE_ROWS, or the file ends.
            cut = cut_records(buffer_, delimiter_, SLICE_BYTES, SLICE_ROWS, at_end_);
            if (cut.end >= SLICE_BYTES || cut.records >= SLICE_ROWS || at_end_)
                break;
            // When the buffer passes SLICE_BYTES plus a row's limit without reaching a goal,
            // whatever whole records it holds are read as they are.
            if (buffer_.size() > SLICE_BYTES + EXCHANGE_MAX_ROW_BYTES) {
                // Nothing but one record: a row no runner has, or a quote never closed.
                if (cut.end == 0) {
                    refuse(std::string(NOT_EXCHANGE_FILE) + ": the row on line " +
                           std::to_string(line_) +
                           " is longer than 64 KiB, or a quoted value there is never closed.");
                    return false;
                }
                break;
            }
            if (!fill() && !at_end_)
                return false;
        }
        // Reached only at the file's end with nothing left in the buffer.
        if (cut.end == 0)
            return false;
        // Gives read_csv a whole text of its own each time: the header line, then only whole
        // records.
        const CsvTable table = read_csv(header_ + buffer_.substr(0, cut.end));
        if (table.refusal) {
            refuse(std::string(NOT_EXCHANGE_FILE) + ": " + utf8_text(*table.refusal));
            return false;
        }
        for (const CsvRow& row : table.rows)
            take_row(row, line_ + row.line - 1 - header_lines_);
        line_ += cut.lines;
        buffer_.erase(0, cut.end);
        // Reading goes on until the file's end is reached and every byte of the buffer has been
        // consumed.
        return !(at_end_ && buffer_.empty());
    }

    CsvValue value(const CsvRow& row, Column column) const {
        return value_at(row, columns_[column]);
    }

    // Every left-out row is counted here, whether or not a problem sink is given.
    void problem(int line, const std::string& text) {
        ++reading_.problem_rows;
        if (on_problem_)
            on_problem_(line, text);
    }

    // The checks run in this order: a row with a CSV problem is reported even in a place market,
    // and a place row is skipped before its fields are checked.
    void take_row(const CsvRow& csv, int line) {
        if (!csv.problem.empty())
            return problem(line, utf8_text(csv.problem));
        if (is_place_market(value(csv, EVENT_NAME).text)) {
            ++reading_.place_rows;
            return;
        }
        for (const Column column : {MENU_HINT, SELECTION_NAME}) {
            if (!value(csv, column).problem.empty())
                return problem(line, std::string("The ") + COLUMN_NAMES[column] + " " +
                                         value(csv, column).problem + ".");
        }
        ExchangeRow row;
        row.line = line;
        // Rows are later matched by course, so an empty meeting name is a problem rather than a
        // row.
        row.course = exchange_course(value(csv, MENU_HINT).text);
        if (row.course.empty())
            return problem(line, "The row names no meeting (menu_hint is empty).");
        const std::string_view event_dt = value(csv, EVENT_DT).text;
        const std::optional<ExchangeTime> time = exchange_time(event_dt);
        if (!time)
            return problem(line, utf8_text("The race's date and time " + quoted_value(event_dt) +
                                           " (event_dt) are not a date and time such as "
                                           "16-12-2026 16:10."));
        row.date = time->date;
        row.minutes = time->minutes;
        row.horse_name = value(csv, SELECTION_NAME).text;
        if (row.horse_name.empty())
            return problem(line, "The row names no horse (selection_name is empty).");
        row.odds_text = value(csv, BSP).text;
        if (row.odds_text.empty())
            return problem(line, "The row has no starting price (bsp is empty).");
        // bsp is always read as decimal odds; price_problem states the reason in the same
        // notation.
        const std::optional<double> odds = decimal_odds(row.odds_text, PriceNotation::Decimal);
        if (!odds)
            return problem(line, utf8_text(price_problem(row.odds_text, PriceNotation::Decimal)));
        row.odds = *odds;
        row.event_id = value(csv, EVENT_ID).text;
        row.selection_id = value(csv, SELECTION_ID).text;
        row.event_name = value(csv, EVENT_NAME).text;
        const std::string_view win_lose = value(csv, WIN_LOSE).text;
        // Only an exact "1" or "0" counts; anything else, an empty cell included, gives -1.
        row.win_lose = win_lose == "1" ? 1 : win_lose == "0" ? 0 : -1;
        ++reading_.rows;
        if (on_row_)
            on_row_(row);
    }

    std::FILE* file_;
    const ExchangeRowSink& on_row_;
    const ExchangeProblemSink& on_problem_;
    const ExchangeProgress& progress_;
    std::size_t total_bytes_;

    ExchangeReading reading_;
    std::string buffer_;
    std::unique_ptr<char[]> read_{new char[READ_BYTES]};
    bool at_end_ = false;
    std::size_t bytes_read_ = 0;
    std::string header_; // the header line and a line end, put before every slice
    int header_lines_ = 0;
    char delimiter_ = ',';
    std::array<int, COLUMN_NAMES.size()> columns_{};
    int line_ = 1; // the line on which the buffer begins
};

} // namespace

ExchangeReading read_exchange_file(std::FILE* file, const ExchangeRowSink& on_row,
                                   const ExchangeProblemSink& on_problem,
                                   const ExchangeProgress& progress, std::size_t total_bytes) {
    return ExchangeFileReader(file, on_row, on_problem, progress, total_bytes).read();
}

// Splits on spaces and tabs, so runs of blanks between words become one space in the result.
std::string exchange_course(std::string_view menu_hint) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < menu_hint.size()) {
        while (i < menu_hint.size() && is_blank(menu_hint[i]))
            ++i;
        const std::size_t begin = i;
        while (i < menu_hint.size() && !is_blank(menu_hint[i]))
            ++i;
        if (i > begin)
            tokens.push_back(menu_hint.substr(begin, i - begin));
    }
    // A country before the meeting: "GB / Ascot 5th Jan".
    if (tokens.size() >= 3 && tokens[1] == "/")
        tokens.erase(tokens.begin(), tokens.begin() + 2);
    // At least three tokens are needed, so a hint that is only a day and month, such as "16th
    // Dec", stays whole; "Kempton 16th Dec" gives "Kempton".
    if (tokens.size() >= 3 && is_month_token(tokens.back()) &&
        is_day_token(tokens[tokens.size() - 2]))
        tokens.resize(tokens.size() - 2);
    std::string course;
    for (const std::string_view token : tokens)
        course += (course.empty() ? "" : " ") + std::string(token);
    return course;
}

std::optional<ExchangeTime> exchange_time(std::string_view event_dt) {
    event_dt = trimmed_cell(event_dt);
    // Date and time are split at the first space, tab or upper-case 'T', so "2026-12-16T16:10" is
    // also taken.
    const std::size_t blank = event_dt.find_first_of(" \tT");
    if (blank == std::string_view::npos)
        return std::nullopt;
    std::string date_text(event_dt.substr(0, blank));
    const std::string_view time_text = trimmed_cell(event_dt.substr(blank + 1));
    // The day first, as the exchange writes it: 16-12-2026 is 16/12/2026.
    if (date_text.find('-') <= 2)
        for (char& c : date_text)
            c = c == '-' ? '/' : c;
    // Hyphens became "/" only when the first hyphen was at index 1 or 2. "2026-12-16" has its
    // first hyphen at 4 and reaches card_date as written, and a date with no hyphen gives npos,
    // which is never <= 2.
    const std::optional<Date> date = card_date(date_text);
    if (!date)
        return std::nullopt;
    const std::size_t colon = time_text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view minutes_text = time_text.substr(colon + 1);
    // Seconds are dropped when they are two digits: "16:10:30" leaves "10", which gives 16 * 60 +
    // 10 = 970 minutes.
    if (minutes_text.size() == 5 && minutes_text[2] == ':' &&
        digits_value(minutes_text.substr(3), 2))
        minutes_text = minutes_text.substr(0, 2);
    const std::optional<int> hours = digits_value(time_text.substr(0, colon), 2);
    // Minutes must be exactly two digits and hours one or two, so "9:05" is taken and "16:1" is
    // not.
    const std::optional<int> minutes =
        minutes_text.size() == 2 ? digits_value(minutes_text, 2) : std::nullopt;
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return ExchangeTime{*date, *hours * 60 + *minutes};
}

} // namespace gallopex
