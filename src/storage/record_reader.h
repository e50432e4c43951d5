// Reads a single-byte text file record by record (a record is a line) without ever
// holding more than one buffer and one record: files of any size, and files that are
// not text at all, are judged in bounded memory and time.
#pragma once

#include "storage/file_error.h"
#include "storage/regular_file.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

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

    // The next record, without its terminator. The view points into the reader's buffer
    // and stays valid until the next call.
    RecordStatus next(std::string_view& record) {
        // Inline, the common case: the record and its terminator (both bytes of a CR LF)
        // lie in the buffer. Records are short, so a plain loop beats memchr here.
        if (!pending_line_feed_) {
            const char* start = buffer_.data() + position_;
            const char* end = buffer_.data() + length_;
            const char* stop = start;
            while (stop != end && *stop != '\r' && (*stop != '\n' || ends_ != LineEnds::AnyNewline))
                ++stop;
            const auto run = static_cast<std::size_t>(stop - start);
            if (end - stop >= 2 && run <= max_length_) {
                position_ += run + (stop[0] == '\r' && stop[1] == '\n' ? 2 : 1);
                record = std::string_view(start, run);
                return RecordStatus::Record;
            }
        }
        return next_across_buffers(record);
    }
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
    void skip_pending_line_feed();
    RecordStatus next_across_buffers(std::string_view& record);

    std::FILE* file_;
    LineEnds ends_;
    std::size_t max_length_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool finished_ = false;
    int error_number_ = 0;
    // A CR was the last byte of the buffer: a LF after it still belongs to that record's
    // terminator, and is skipped only when the next record is asked for, so that reading
    // ahead does not overwrite the record just handed out.
    bool pending_line_feed_ = false;
    std::string spill_; // a record that runs across buffers
};

} // namespace gallopex
