#include "storage/regular_file.h"

#include "storage/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gallopex {

namespace {

// The File Error of what the name `path` leads to (links followed), or nothing for a
// regular file. A name that cannot be looked at is its File Error too, unless `pass_unseen`.
std::optional<FileError> named_file_error(const std::string& path, bool pass_unseen) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return pass_unseen ? std::nullopt : std::optional(file_error_for_path(errno, path));
    return not_regular_file_error(named.st_mode);
}

// Opens `path` read-only, or returns no descriptor with `error` set.
FileDescriptor open_regular_descriptor(const std::string& path, FileError& error) {
    if (path.empty()) {
        error = file_error(file_errors::FILE_NOT_FOUND);
        return {};
    }
    // A look at the name first: a device is never opened at all (opening some of them
    // rewinds a tape or wakes a modem).
    if (auto refused = named_file_error(path, false)) {
        error = *refused;
        return {};
    }
    // The name may have been replaced since: without O_NONBLOCK a pipe put there now would
    // hold the open until a writer came. The open descriptor is what counts.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        error = file_error_for_path(errno, path);
        return {};
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        error = file_error_from_errno(errno);
        return {};
    }
    if (auto refused = not_regular_file_error(opened.st_mode)) {
        error = *refused;
        return {};
    }
    // A regular file never blocks; reads go on in the ordinary way.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::optional<FileError> not_regular_file_error(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    FileError error = file_error(file_errors::PATH_FILE_ACCESS);
    if (S_ISFIFO(mode))
        error.description += " (a named pipe, not a file)";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        error.description += " (a device, not a file)";
    else if (S_ISSOCK(mode))
        error.description += " (a socket, not a file)";
    else if (!S_ISDIR(mode))
        error.description += " (not a regular file)";
    return error;
}

std::optional<FileError> special_file_error(const std::string& path) {
    return named_file_error(path, true);
}

bool is_regular_file(const std::string& path) {
    return !path.empty() && !named_file_error(path, false);
}

FileHandle open_regular_file(const std::string& path, FileError& error) {
    FileDescriptor fd = open_regular_descriptor(path, error);
    if (!fd)
        return nullptr;
    FileHandle file(::fdopen(fd.get(), "rb"));
    if (!file)
        error = file_error_from_errno(errno);
    else
        fd.release(); // the stream closes it
    return file;
}

std::optional<FileIdentity> file_identity(std::FILE* file) {
    struct stat info {};
    if (file == nullptr || ::fstat(::fileno(file), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<FileError> read_regular_file(const std::string& path, std::size_t max_bytes,
                                           std::string& content) {
    FileError error;
    const FileDescriptor fd = open_regular_descriptor(path, error);
    if (!fd)
        return error;
    content.clear();
    // The size is a hint only: the file may grow while it is read. One byte past the
    // limit is enough to know it is too large.
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0)
        content.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), max_bytes));
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t room = max_bytes - std::min(max_bytes, content.size()) + 1;
        const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, room));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return file_error_from_errno(errno);
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > max_bytes)
            return file_too_large_error();
    }
    return std::nullopt;
}

std::optional<FileError> check_regular_file(const std::string& path) {
    FileError error;
    const FileDescriptor fd = open_regular_descriptor(path, error);
    if (!fd)
        return error;
    // Opening proves the permission; a read proves the file system lets it be read.
    char byte;
    ssize_t got;
    do
        got = ::read(fd.get(), &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return file_error_from_errno(errno);
    return std::nullopt;
}

} // namespace gallopex
