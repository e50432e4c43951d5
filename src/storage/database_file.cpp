#include "storage/database_file.h"

#include "model/text.h"
#include "storage/atomic_file.h"
#include "storage/record_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace gallopex {

namespace {

// Numbers in the form the writer gives them (num_text) are read directly; any other text
// goes through value_of, which reads leniently. Both give the same value for the same text.

enum class Plain { No, Value, TooBig };

// An optional minus and one to five digits: the form of every 16-bit number written.
Plain plain_int16(std::string_view text, int16_t& value) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text.size() > 5)
        return Plain::No;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return Plain::No;
        number = number * 10 + (c - '0');
    }
    if (negative)
        number = -number;
    if (number < -32768 || number > 32767)
        return Plain::TooBig;
    value = static_cast<int16_t>(number);
    return Plain::Value;
}

// An optional minus, digits, and a point with digits after it: the form of a weight.
// With at most 15 digits the digits make an exact double and so does the power of ten
// they are divided by, and the one division rounds correctly: the value from_chars (and
// so value_of) gives for the same text.
bool plain_real(std::string_view text, double& value) {
    static constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1; // digits after the point; -1 while there is no point
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (++count > 15)
                return false;
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || decimals == 0)
        return false;
    value = static_cast<double>(digits) / POWERS_OF_TEN[decimals < 0 ? 0 : decimals];
    if (negative)
        value = -value;
    return true;
}

// Reads the records of one file in order, remembering the first failure; after a
// failure every further read is skipped.
class DatabaseReader {
public:
    explicit DatabaseReader(std::FILE* file) : records_(file, LineEnds::CarriageReturn) {}

    bool failed() const { return error_.has_value(); }
    const FileError& error() const { return *error_; }
    RecordReader& records() { return records_; }

    // Valid until the next read.
    std::string_view text() {
        if (failed())
            return {};
        std::string_view record;
        const RecordStatus status = records_.next(record);
        if (status != RecordStatus::Record)
            error_ = records_.error_for(status);
        return record;
    }

    int16_t integer() {
        const std::string_view record = text();
        if (failed())
            return 0;
        int16_t value = 0;
        switch (plain_int16(record, value)) {
        case Plain::Value:
            return value;
        case Plain::TooBig:
            error_ = file_error(file_errors::OVERFLOW_ERROR);
            return 0;
        case Plain::No:
            break;
        }
        const std::optional<int16_t> converted = to_int16(value_of(record));
        if (!converted) {
            error_ = file_error(file_errors::OVERFLOW_ERROR);
            return 0;
        }
        return *converted;
    }

    double real() {
        const std::string_view record = text();
        if (failed())
            return 0;
        double value = 0;
        if (!plain_real(record, value))
            value = value_of(record);
        if (!std::isfinite(value)) {
            error_ = file_error(file_errors::OVERFLOW_ERROR);
            return 0;
        }
        return value;
    }

private:
    RecordReader records_;
    std::optional<FileError> error_;
};

void read_entry_group(DatabaseReader& in, Position& position) {
    Entry& entry = position.entry;
    RaceDetails& details = position.details;
    entry.kind = static_cast<EntryKind>(in.integer());
    entry.caption = in.text();
    entry.datecreate = in.text();
    in.text(); // the selected flag: nothing is selected after opening
    entry.selected = 0;
    details.meetname = in.text();
    details.racetime = in.text();
    details.top_weight = in.real();
    details.tot_runners = in.integer();
    for (int place = 1; place <= PLACES; ++place)
        position.actuals.place[place] = in.integer();
}

void read_runner_group(DatabaseReader& in, Runner& runner) {
    for (int figure = 1; figure <= FORM_FIGURES; ++figure)
        runner.form[figure] = in.integer();
    runner.name = in.text();
    runner.horseno = in.integer();
    runner.betting_pos = in.integer();
    runner.age = in.integer();
    runner.weight = in.real();
    runner.rating = in.integer();
}

// num_text's text for a weight, the quick way. num_text rounds to 15 significant digits;
// a decimal of at most 15 digits comes back unchanged from its nearest double, so when
// the value is the nearest double to a short decimal, that decimal is the text:
//  - tenths (whole pounds, halves): the value is exactly what dividing its tenths by 10
//    gives;
//  - otherwise, the shortest text that reads back as the value, when it has at most 15
//    significant digits and no exponent.
// Returns the length, or 0 to leave the value to num_text.
std::size_t short_number_text(double value, char (&out)[32]) {
    if (value == 0) { // -0 too, which num_text writes as 0
        out[0] = '0';
        return 1;
    }
    if (!(std::fabs(value) < 1e14))
        return 0; // and NaN
    const double tenths = std::nearbyint(value * 10);
    if (tenths / 10 == value) {
        const auto magnitude = static_cast<std::int64_t>(std::fabs(tenths));
        char* at = out;
        if (value < 0)
            *at++ = '-';
        at = std::to_chars(at, out + sizeof out, magnitude / 10).ptr;
        if (magnitude % 10 != 0) {
            *at++ = '.';
            *at++ = static_cast<char>('0' + magnitude % 10);
        }
        return static_cast<std::size_t>(at - out);
    }
    const auto [end, error] = std::to_chars(out, out + sizeof out, value);
    if (error != std::errc())
        return 0;
    int significant = 0;
    for (const char* c = out; c != end; ++c) {
        if (*c == 'e')
            return 0;
        if ((*c >= '1' && *c <= '9') || (*c == '0' && significant > 0))
            ++significant;
    }
    return significant <= 15 ? static_cast<std::size_t>(end - out) : 0;
}

void blank_control_characters(char* text, std::size_t size) {
    for (char* c = text; c != text + size; ++c)
        if (is_control_character(static_cast<unsigned char>(*c)))
            *c = ' ';
}

// Collects records in a buffer and hands them to the stream in large pieces.
class RecordWriter {
public:
    explicit RecordWriter(std::FILE* file) : file_(file), buffer_(new char[CAPACITY]) {}
    ~RecordWriter() { flush(); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // A text field: a control character would end the record (CR), be taken for part of
    // the line end (LF after it) or confuse whatever reads the file next, so each is
    // written as a blank. The writer is the last guard; the windows take none in.
    void field(std::string_view value) {
        if (value.size() + 1 > CAPACITY) {
            std::string cleaned(value); // longer than the whole buffer: a rare copy
            blank_control_characters(cleaned.data(), cleaned.size());
            text(cleaned);
            return;
        }
        text(value); // now the last bytes in the buffer, before the CR
        blank_control_characters(buffer_.get() + used_ - 1 - value.size(), value.size());
    }

    void text(std::string_view value, std::string_view end = "\r") {
        if (used_ + value.size() + end.size() > CAPACITY) {
            flush();
            if (value.size() + end.size() > CAPACITY) { // longer than the whole buffer
                std::fwrite(value.data(), 1, value.size(), file_);
                std::fwrite(end.data(), 1, end.size(), file_);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, value.data(), value.size());
        used_ += value.size();
        std::memcpy(buffer_.get() + used_, end.data(), end.size());
        used_ += end.size();
    }
    void integer(int16_t value) {
        if (CAPACITY - used_ < 8) // "-32768" and the CR
            flush();
        char* at = buffer_.get() + used_;
        at = std::to_chars(at, at + 6, value).ptr;
        *at++ = '\r';
        used_ = static_cast<std::size_t>(at - buffer_.get());
    }
    void real(double value) {
        char digits[32];
        if (const std::size_t length = short_number_text(value, digits))
            text(std::string_view(digits, length));
        else
            text(num_text(value));
    }
    void flag(int16_t value) { text(value != 0 ? "True" : "False"); }

    void flush() {
        if (used_ > 0)
            std::fwrite(buffer_.get(), 1, used_, file_);
        used_ = 0;
    }

private:
    static constexpr std::size_t CAPACITY = 64 * 1024;
    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

} // namespace

DatabaseRead read_database(std::FILE* file, DatabaseImage& image) {
    DatabaseReader in(file);
    DatabaseRead result;

    // One byte more than the signature is enough to tell it from anything longer.
    std::string first;
    in.records().set_max_length(DATABASE_SIGNATURE.size() + 1);
    const RecordStatus status = in.records().next(first);
    in.records().set_max_length(MAX_RECORD_LENGTH);
    if (status == RecordStatus::TooLong ||
        (status == RecordStatus::Record && first != DATABASE_SIGNATURE)) {
        result.outcome = ReadOutcome::NotRecognised;
        return result;
    }
    if (status != RecordStatus::Record) {
        result.error = in.records().error_for(status);
        return result;
    }

    image.metricset = in.integer();
    for (int p = 1; p <= MAX_ENTRIES && !in.failed(); ++p)
        read_entry_group(in, image.list[p]);
    for (int p = 1; p <= MAX_ENTRIES && !in.failed(); ++p)
        for (int slot = 1; slot <= MAX_RUNNERS && !in.failed(); ++slot)
            read_runner_group(in, image.list[p].runners[slot]);
    if (in.failed()) {
        result.error = in.error();
        return result;
    }
    result.outcome = ReadOutcome::Loaded;
    result.more_data = !in.records().at_end();
    return result;
}

DatabaseRead read_database_file(const std::string& path, DatabaseImage& image) {
    DatabaseRead result;
    FileHandle file = open_regular_file(path, result.error);
    if (!file)
        return result;
    return read_database(file.get(), image);
}

void write_database(std::FILE* file, int16_t metricset, const EntryList& list) {
    RecordWriter out(file);
    out.text(DATABASE_SIGNATURE, "\r\n");
    out.text(signed_num_text(metricset) + " ", "\r\n");
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& position = list[p];
        out.integer(static_cast<int16_t>(position.entry.kind));
        out.field(position.entry.caption);
        out.field(position.entry.datecreate);
        out.flag(position.entry.selected);
        out.field(position.details.meetname);
        out.field(position.details.racetime);
        out.real(position.details.top_weight);
        out.integer(position.details.tot_runners);
        for (int place = 1; place <= PLACES; ++place)
            out.integer(position.actuals.place[place]);
    }
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
            const Runner& runner = list[p].runners[slot];
            for (int figure = 1; figure <= FORM_FIGURES; ++figure)
                out.integer(runner.form[figure]);
            out.field(runner.name);
            out.integer(runner.horseno);
            out.integer(runner.betting_pos);
            out.integer(runner.age);
            out.real(runner.weight);
            out.integer(runner.rating);
        }
    }
}

std::optional<FileError> unreadable_database_error(const EntryList& list) {
    const auto too_long = [](std::string_view text, const std::string& what) {
        FileError error = file_error(file_errors::OVERFLOW_ERROR);
        error.description += ": " + what + " is " + std::to_string(text.size()) +
                             " characters long; a database file holds at most " +
                             std::to_string(MAX_RECORD_LENGTH) +
                             " in one text. The file has not been changed.";
        return error;
    };
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& position = list[p];
        const std::string entry = " of entry " + std::to_string(p);
        const std::pair<const std::string*, const char*> texts[] = {
            {&position.entry.caption, "the caption"},
            {&position.entry.datecreate, "the creation date"},
            {&position.details.meetname, "the meeting name"},
            {&position.details.racetime, "the race time"}};
        for (const auto& [text, what] : texts) {
            if (text->size() > MAX_RECORD_LENGTH)
                return too_long(*text, what + entry);
        }
        for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
            const std::string& name = position.runners[slot].name;
            if (name.size() > MAX_RECORD_LENGTH)
                return too_long(name, "the name of horse " + std::to_string(slot) + entry);
        }
    }
    return std::nullopt;
}

std::optional<FileError> write_database_file(const std::string& path, const Model& model) {
    // The reader refuses what it cannot take; a file it would refuse is a database lost.
    if (std::optional<FileError> error = unreadable_database_error(model.list))
        return error;
    return write_file_atomically(
        path, [&](std::FILE* file) { write_database(file, model.settings.metricset, model.list); });
}

} // namespace gallopex
