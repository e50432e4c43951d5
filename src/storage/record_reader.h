// Reads a single-byte text file record by record (a record is a line) without ever
// holding more than one buffer and one record: files of any size, and files that are
// not text at all, are judged in bounded memory and time.
#pragma once

#include "storage/file_error.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gallopex {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
// Closes on every path out of a command.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading; on failure returns nothing and sets `error`.
FileHandle open_for_reading(const std::string& path, FileError& error);

enum class LineEnds {
    CarriageReturn, // a record ends at CR or CR LF; a lone LF belongs to the record
    AnyNewline,     // ... and also at a lone LF
};

// No record the program writes comes near this; a longer one means the file is not one
// of ours (or is damaged) and is reported as a read error instead of being buffered.
inline constexpr std::size_t MAX_RECORD_LENGTH = 64 * 1024;

enum class RecordStatus {
    Record,  // a record was read (the last one of a file may lack its terminator)
    End,     // nothing was left to read
    TooLong, // the record is longer than the limit; the reader stops there
    Failed,  // the operating system reported an error; see error_number()
};

class RecordReader {
public:
    RecordReader(std::FILE* file, LineEnds ends, std::size_t max_length = MAX_RECORD_LENGTH);

    // The next record, without its terminator.
    RecordStatus next(std::string& record);
    // True when no byte is left (a read error counts as the end; next() reports it).
    bool at_end();
    int error_number() const { return error_number_; }
    void set_max_length(std::size_t max_length) { max_length_ = max_length; }

    // The error to report for a status other than Record: End is "Input past end of
    // file", TooLong "Overflow", Failed the operating system's error.
    FileError error_for(RecordStatus status) const;

private:
    int peek();
    bool fill();

    std::FILE* file_;
    LineEnds ends_;
    std::size_t max_length_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool finished_ = false;
    int error_number_ = 0;
};

} // namespace gallopex
