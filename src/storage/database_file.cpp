#include "storage/database_file.h"

#include "model/text.h"
#include "storage/atomic_file.h"
#include "storage/record_reader.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace gallopex {

namespace {

// Reads the records of one file in order, remembering the first failure; after a
// failure every further read is skipped.
class DatabaseReader {
public:
    explicit DatabaseReader(std::FILE* file) : records_(file, LineEnds::CarriageReturn) {}

    bool failed() const { return error_.has_value(); }
    const FileError& error() const { return *error_; }
    RecordReader& records() { return records_; }

    const std::string& text() {
        if (!failed()) {
            const RecordStatus status = records_.next(record_);
            if (status != RecordStatus::Record)
                error_ = records_.error_for(status);
        }
        return record_;
    }

    int16_t integer() {
        const double value = value_of(text());
        if (failed())
            return 0;
        const std::optional<int16_t> converted = to_int16(value);
        if (!converted) {
            error_ = file_error(file_errors::OVERFLOW_ERROR);
            return 0;
        }
        return *converted;
    }

    double real() {
        const double value = value_of(text());
        if (failed())
            return 0;
        if (!std::isfinite(value)) {
            error_ = file_error(file_errors::OVERFLOW_ERROR);
            return 0;
        }
        return value;
    }

private:
    RecordReader records_;
    std::string record_;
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

// Collects records in a buffer and hands them to the stream in large pieces.
class RecordWriter {
public:
    explicit RecordWriter(std::FILE* file) : file_(file) { buffer_.reserve(CHUNK + 256); }
    ~RecordWriter() { flush(); }

    void text(std::string_view value, std::string_view end = "\r") {
        buffer_.append(value);
        buffer_.append(end);
        if (buffer_.size() >= CHUNK)
            flush();
    }
    void integer(int16_t value) {
        char digits[8];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        text(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    void real(double value) { text(num_text(value)); }
    void flag(int16_t value) { text(value != 0 ? "True" : "False"); }

    void flush() {
        if (!buffer_.empty())
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t CHUNK = 64 * 1024;
    std::FILE* file_;
    std::string buffer_;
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
    FileHandle file = open_for_reading(path, result.error);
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
        out.text(position.entry.caption);
        out.text(position.entry.datecreate);
        out.flag(position.entry.selected);
        out.text(position.details.meetname);
        out.text(position.details.racetime);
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
            out.text(runner.name);
            out.integer(runner.horseno);
            out.integer(runner.betting_pos);
            out.integer(runner.age);
            out.real(runner.weight);
            out.integer(runner.rating);
        }
    }
}

std::optional<FileError> write_database_file(const std::string& path, const Model& model) {
    return write_file_atomically(
        path, [&](std::FILE* file) { write_database(file, model.settings.metricset, model.list); });
}

} // namespace gallopex
