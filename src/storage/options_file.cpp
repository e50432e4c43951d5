/*
 * Reads and writes the options file. load_options opens it with open_regular_file, hands the
 * stream to read_options and turns each kind of failure into a message; a missing file or folder
 * is a first run, which sets tutorial mode and writes the defaults. read_options uses a
 * RecordReader that ends records at CR or CR LF. It checks the signature line under a tight length
 * limit, then reads the fields in a fixed order and stops at the first error. Both writers go
 * through write_file_atomically with write_lines, and save_options changes the settings in memory
 * only after that write succeeded.
 */
#include "storage/options_file.h"

#include "model/text.h"
#include "storage/atomic_file.h"
#include "storage/database_file.h"
#include "storage/record_reader.h"

namespace gallopex {

namespace {

constexpr const char* OPTIONS_ERROR = "Options Error";
constexpr const char* READ_ERROR = "Gallopex encountered an error while reading the options file.";

Message read_error_message(const std::string& description) {
    return Message{MessageIcon::Exclamation, OPTIONS_ERROR,
                   std::string(READ_ERROR) + "\n\n" + description};
}

void write_lines(std::FILE* file, const Settings& settings) {
    auto line = [file](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fwrite("\r\n", 1, 2, file);
    };
    // Any nonzero value is written as "1" (2 or -1 both become "1"), so the file holds only "0" or
    // "1" in these lines.
    auto digit = [](int16_t value) { return std::string(value != 0 ? "1" : "0"); };
    line(std::string(DATABASE_SIGNATURE));
    line(digit(settings.metricset));
    line(digit(settings.soundon));
    line(digit(settings.meetdata));
    line(settings.datafilename);
    line(digit(settings.poundsonly));
}

} // namespace

OptionsRead read_options(std::FILE* file, Settings& settings) {
    OptionsRead result;
    RecordReader lines(file, LineEnds::CarriageReturn);
    std::string line;

    // With the limit at the signature's length plus one, a long first line ends as TooLong instead
    // of being buffered up to MAX_RECORD_LENGTH. A line one byte longer still reads as a Record
    // and fails the comparison. The limit is put back before any field is read.
    lines.set_max_length(DATABASE_SIGNATURE.size() + 1);
    RecordStatus status = lines.next(line);
    lines.set_max_length(MAX_RECORD_LENGTH);
    // End (an empty file) and Failed are not a wrong signature; they are reported as read errors
    // by the check below.
    if (status == RecordStatus::TooLong ||
        (status == RecordStatus::Record && line != DATABASE_SIGNATURE)) {
        result.wrong_signature = true;
        return result;
    }

    // Each field is taken as soon as its line is read, so a failure keeps what came before.
    auto next = [&]() {
        // Once an error is set, later calls read nothing, so every field after the failing one
        // keeps its earlier value.
        if (result.error)
            return false;
        status = lines.next(line);
        if (status != RecordStatus::Record)
            result.error = lines.error_for(status);
        return !result.error;
    };
    auto number = [&](int16_t& field) {
        if (!next())
            return;
        // When to_int16 gives nothing (the value does not fit), the read ends as an Overflow error
        // and the field is left unchanged.
        if (const std::optional<int16_t> value = to_int16(value_of(line)))
            field = *value;
        else
            result.error = file_error(file_errors::OVERFLOW_ERROR);
    };

    if (status != RecordStatus::Record) {
        result.error = lines.error_for(status);
        return result;
    }
    number(settings.metricset);
    number(settings.soundon);
    number(settings.meetdata);
    // The file name is taken exactly as read; an empty line gives an empty name.
    if (next())
        settings.datafilename = line;
    number(settings.poundsonly);
    return result;
}

namespace {

// Creates or replaces the options file with the defaults; `settings` are not involved.
std::optional<Message> save_default_options(const std::string& path) {
    const auto error =
        write_file_atomically(path, [](std::FILE* file) { write_lines(file, Settings{}); });
    if (!error)
        return std::nullopt;
    return Message{MessageIcon::Exclamation, OPTIONS_ERROR,
                   "Gallopex encountered an error while writing the options file\n"
                   "for the first time. Please contact support.\n\n" +
                       error->description};
}

} // namespace

std::optional<Message> load_options(const std::string& path, Settings& settings, AppState& state) {
    FileError error;
    FileHandle file = open_regular_file(path, error);
    if (!file) {
        // Only "not found" errors mean a first run; any other open failure, such as a folder at
        // the path, is reported and nothing is written.
        if (error.number == file_errors::FILE_NOT_FOUND ||
            error.number == file_errors::PATH_NOT_FOUND) {
            state.tutorial_mode = 1;
            return save_default_options(path);
        }
        return read_error_message(error.description);
    }
    const OptionsRead read = read_options(file.get(), settings);
    if (read.wrong_signature)
        return read_error_message("Corrupt or Out of Date File");
    if (read.error)
        return read_error_message(read.error->description);
    return std::nullopt;
}

std::optional<Message> save_options(const std::string& path, const Settings& chosen,
                                    Settings& settings) {
    const auto error =
        write_file_atomically(path, [&](std::FILE* file) { write_lines(file, chosen); });
    if (error)
        return Message{MessageIcon::Error, "File Error",
                       "Gallopex incurred a File Error (" + num_text(error->number) +
                           ")\nwhile writing the options file.\n\n" + error->description};
    // These are the same normalised values the file got: a chosen 2 is stored as 1, matching the
    // "1" written by write_lines.
    settings.metricset = chosen.metricset != 0;
    settings.soundon = chosen.soundon != 0;
    settings.meetdata = chosen.meetdata != 0;
    settings.datafilename = chosen.datafilename;
    settings.poundsonly = chosen.poundsonly != 0;
    return std::nullopt;
}

} // namespace gallopex
