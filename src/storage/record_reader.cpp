#include "storage/record_reader.h"

#include <cerrno>

namespace gallopex {

namespace {
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr char CR = '\r';
constexpr char LF = '\n';
} // namespace

FileHandle open_for_reading(const std::string& path, FileError& error) {
    if (path.empty()) {
        error = file_error(file_errors::FILE_NOT_FOUND);
        return nullptr;
    }
    errno = 0;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
        error = file_error_for_path(errno, path);
    return file;
}

RecordReader::RecordReader(std::FILE* file, LineEnds ends, std::size_t max_length)
    : file_(file), ends_(ends), max_length_(max_length), buffer_(BUFFER_SIZE) {}

bool RecordReader::fill() {
    if (finished_)
        return false;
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
    return static_cast<unsigned char>(buffer_[position_]);
}

bool RecordReader::at_end() {
    return peek() == EOF;
}

RecordStatus RecordReader::next(std::string& record) {
    record.clear();
    if (peek() == EOF)
        return error_number_ != 0 ? RecordStatus::Failed : RecordStatus::End;
    for (;;) {
        if (position_ == length_ && !fill())
            return error_number_ != 0 ? RecordStatus::Failed : RecordStatus::Record;
        // Copy the run of ordinary bytes in one go.
        const char* start = buffer_.data() + position_;
        const char* end = buffer_.data() + length_;
        const char* stop = start;
        while (stop != end && *stop != CR && !(*stop == LF && ends_ == LineEnds::AnyNewline))
            ++stop;
        const auto run = static_cast<std::size_t>(stop - start);
        if (record.size() + run > max_length_)
            return RecordStatus::TooLong;
        record.append(start, run);
        position_ += run;
        if (stop == end)
            continue;
        ++position_; // the terminator
        if (*stop == CR && peek() == LF)
            ++position_;
        return RecordStatus::Record;
    }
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
