// An open file descriptor that closes itself, so that every way out of a function that
// opened a file lets go of it, its error paths included.
#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace gallopex {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Hands the descriptor to a new owner (a stream made with fdopen, say).
    int release() noexcept { return std::exchange(fd_, -1); }

    // Closes it now and returns the errno of a failed close, else 0: a file system may
    // report a failed write only there.
    int close() noexcept {
        if (fd_ < 0)
            return 0;
        return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
    }

    void reset(int fd = -1) noexcept {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

} // namespace gallopex
