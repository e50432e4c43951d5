/*
 * Holds the rest of RecordReader besides the inline fast path in the header. Records that cross a
 * buffer boundary, the first fill, the end of the file and over-long records all go through
 * next_across_buffers. It refills the fixed buffer with fill, gathers pieces in spill_ and
 * enforces max_length_. fill sets finished_ and keeps the error number, so later peeks see EOF and
 * next reports Failed. error_for turns a status into its FileError.
 */
#include "storage/record_reader.h"

#include <cerrno>
#include <cstring>

namespace gallopex {

namespace {
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr char CR = '\r';
constexpr char LF = '\n';
} // namespace

RecordReader::RecordReader(std::FILE* file, LineEnds ends, std::size_t max_length)
    : file_(file), ends_(ends), max_length_(max_length), buffer_(BUFFER_SIZE) {}

bool RecordReader::fill() {
    if (finished_)
        return false;
    // errno is cleared so that an earlier unrelated error is not blamed for this read; if ferror
    // is set with errno still 0, EIO stands in.
    errno = 0;
    length_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    position_ = 0;
    if (length_ > 0)
        return true;
    finished_ = true;
    if (std::ferror(file_))
        error_number_ = errno != 0 ? errno : EIO;
    return false;
}

int RecordReader::peek() {
    if (position_ == length_ && !fill())
        return EOF;
    // The cast keeps a 0xFF byte from comparing equal to EOF (-1).
    return static_cast<unsigned char>(buffer_[position_]);
}

void RecordReader::skip_pending_line_feed() {
    if (pending_line_feed_) {
        pending_line_feed_ = false;
        // This is the LF of a CR LF whose CR ended the previous buffer; it is consumed only now,
        // because refilling earlier would have overwritten the record already handed out.
        if (peek() == LF)
            ++position_;
    }
}

bool RecordReader::at_end() {
    skip_pending_line_feed();
    return peek() == EOF;
}

// Everything but the inline case: the first fill, records running across buffers or to
// the end of the file, terminators split between buffers, records over the limit.
RecordStatus RecordReader::next_across_buffers(std::string_view& record) {
    record = {};
    skip_pending_line_feed();
    if (peek() == EOF)
        return error_number_ != 0 ? RecordStatus::Failed : RecordStatus::End;
    spill_.clear();
    bool spilled = false;
    for (;;) {
        if (position_ == length_ && !fill()) {
            if (error_number_ != 0)
                return RecordStatus::Failed;
            record = spill_; // the last record, without a terminator
            return RecordStatus::Record;
        }
        const char* start = buffer_.data() + position_;
        const char* end = buffer_.data() + length_;
        const char* stop = nullptr;
        // In CarriageReturn mode only CR ends a record, so memchr can search for it; a lone LF
        // stays part of the record.
        if (ends_ == LineEnds::CarriageReturn) {
            stop = static_cast<const char*>(
                std::memchr(start, CR, static_cast<std::size_t>(end - start)));
            if (stop == nullptr)
                stop = end;
        } else {
            stop = start;
            while (stop != end && *stop != CR && *stop != LF)
                ++stop;
        }
        const auto run = static_cast<std::size_t>(stop - start);
        // The check comes before appending, so spill_ never exceeds the limit. With a limit of 16,
        // a 10-byte spilled piece followed by a 7-byte run gives 17 and returns TooLong.
        if (spill_.size() + run > max_length_)
            return RecordStatus::TooLong;
        position_ += run;
        if (stop == end) {
            spill_.append(start, run);
            spilled = true;
            continue;
        }
        ++position_; // the terminator
        if (*stop == CR) {
            // A CR in the buffer's last byte cannot be checked for its LF without refilling, so
            // the check is deferred through pending_line_feed_.
            if (position_ < length_) {
                if (buffer_[position_] == LF)
                    ++position_;
            } else {
                pending_line_feed_ = true;
            }
        }
        // A record that crossed buffers lives in spill_; otherwise the view points straight into
        // the buffer.
        if (spilled) {
            spill_.append(start, run);
            record = spill_;
        } else {
            record = std::string_view(start, run);
        }
        return RecordStatus::Record;
    }
}

RecordStatus RecordReader::next(std::string& record) {
    std::string_view view;
    const RecordStatus status = next(view);
    // The copy is taken before any later call can refill the buffer or spill_ behind the view.
    record.assign(view);
    return status;
}

FileError RecordReader::error_for(RecordStatus status) const {
    switch (status) {
    case RecordStatus::TooLong:
        return file_error(file_errors::OVERFLOW_ERROR);
    case RecordStatus::Failed:
        return file_error_from_errno(error_number_);
    default:
        return file_error(file_errors::INPUT_PAST_END);
    }
}

} // namespace gallopex
