#include "storage/atomic_file.h"

#include "storage/file_descriptor.h"
#include "storage/file_path.h"
#include "storage/regular_file.h"
#include "storage/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace gallopex {

namespace {

// Where the content really goes. A symbolic link is kept and the file it names written; a
// link to nothing, or links in a loop, is refused rather than replaced by a file.
std::optional<FileError> resolve_target(const std::string& path, std::string& target) {
    target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        // A new file; a missing folder is reported when the temporary file is made.
        return errno == ENOENT ? std::nullopt : std::optional(file_error_for_path(errno, path));
    }
    if (!S_ISLNK(link.st_mode))
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        if (errno != ENOENT)
            return file_error_from_errno(errno);
        FileError nowhere = file_error(file_errors::PATH_FILE_ACCESS);
        nowhere.description += " (a symbolic link to nothing)";
        return nowhere;
    }
    target = resolved.get();
    return std::nullopt;
}

// Only a regular file is ever replaced: renaming over a pipe, a device or a socket would
// put a file in its place (as an administrator, even over /dev/null).
std::optional<FileError> check_replaceable(const std::string& target) {
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) != 0)
        return std::nullopt; // nothing there yet
    return not_regular_file_error(existing.st_mode);
}

// Writes all of `bytes` at `offset`, or returns the errno of the failure.
int write_all_at(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return done < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(done));
        offset += done;
    }
    return 0;
}

// The folder refuses new files but the file itself may be written (a file shared in
// someone else's folder): it is rewritten where it is. The whole new content is made in
// memory first and the room for it claimed before the first old byte changes; the old
// bytes that get overwritten are kept in memory and put back when the write fails.
std::optional<FileError> write_in_place(const std::string& target,
                                        const std::function<void(std::FILE*)>& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&buffer, &size);
    if (memory == nullptr)
        return file_error_from_errno(errno);
    write(memory);
    const bool built = std::fflush(memory) == 0 && !std::ferror(memory);
    std::fclose(memory);
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    if (!built)
        return file_error_from_errno(ENOMEM);
    const std::string_view content(buffer, size);

    FileDescriptor fd(
        ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return file_error_for_path(errno, target);
    auto fail = [](int error) -> std::optional<FileError> {
        return file_error_from_errno(error != 0 ? error : EIO);
    };
    struct stat earlier {};
    if (::fstat(fd.get(), &earlier) != 0)
        return fail(errno);
    if (auto refused = not_regular_file_error(earlier.st_mode))
        return refused;
    const auto old_size = static_cast<std::size_t>(earlier.st_size);
    std::string kept(std::min(old_size, content.size()), '\0');
    for (std::size_t at = 0; at < kept.size();) {
        const ssize_t got =
            ::pread(fd.get(), kept.data() + at, kept.size() - at, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return fail(got < 0 ? errno : EIO);
        at += static_cast<std::size_t>(got);
    }
    if (content.size() > old_size) {
        // A full disk or a file-size limit shows here, while the file is still as it was.
        if (const int error = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(content.size()))) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), earlier.st_size);
            return fail(error);
        }
    }
    if (const int error = write_all_at(fd.get(), content, 0)) {
        write_all_at(fd.get(), kept, 0);
        [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), earlier.st_size);
        ::fsync(fd.get());
        return fail(error);
    }
    if (content.size() < old_size && ::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0)
        return fail(errno);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (const int error = fd.close())
        return file_error_from_errno(error);
    return std::nullopt;
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void sync_folder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get()); // best effort: the rename is already done
}

// The temporary file's name, removed on every way out but its rename over the target.
class TemporaryName {
public:
    explicit TemporaryName(std::string path) : path_(std::move(path)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    // It has become the target: nothing is left to remove.
    void renamed() { path_.clear(); }

private:
    std::string path_;
};

} // namespace

std::optional<FileError> write_file_atomically(const std::string& path,
                                               const std::function<void(std::FILE*)>& write) {
    if (path.empty())
        return file_error(file_errors::PATH_NOT_FOUND);
    std::string target;
    if (auto refused = resolve_target(path, target))
        return refused;
    if (auto refused = check_replaceable(target))
        return refused;
    const std::string folder = folder_of(target);
    // A file the user may not write stays protected, although renaming over it would work.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return file_error_from_errno(errno);
    remove_stale_temporaries(folder, file_name_of(target));

    std::string temporary_path;
    errno = 0;
    FileDescriptor fd(create_temporary_file(folder, file_name_of(target), temporary_path));
    if (!fd) {
        const int error = errno;
        // A folder that refuses new files, holding a file this user may write.
        if ((error == EACCES || error == EPERM) && ::access(target.c_str(), W_OK) == 0)
            return write_in_place(target, write);
        return file_error_for_path(error, target);
    }
    // On a way out the stream closes first, then the temporary file goes, and the lock
    // on it last: the lock lasts until the file has taken the target's place.
    const FileDescriptor lock(::dup(fd.get()));
    TemporaryName temporary(temporary_path);
    FileHandle stream(::fdopen(fd.get(), "wb"));
    const int descriptor = stream ? fd.release() : -1; // the stream's now
    if (!stream || !lock)
        return file_error_from_errno(errno);

    auto fail = [&](int error) -> std::optional<FileError> {
        return file_error_for_path(error != 0 ? error : EIO, target);
    };

    errno = 0;
    write(stream.get());
    if (std::fflush(stream.get()) != 0 || std::ferror(stream.get()))
        return fail(errno);
    if (::fsync(descriptor) != 0)
        return fail(errno);

    struct stat earlier {};
    const bool replacing = ::stat(target.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
    const mode_t mode = replacing ? (earlier.st_mode & 07777) : new_file_mode();
    if (replacing) {
        // Keeps the owner where the system allows it (as it does for an administrator).
        [[maybe_unused]] const int ignored = ::fchown(descriptor, earlier.st_uid, earlier.st_gid);
    }
    if (::fchmod(descriptor, mode) != 0)
        return fail(errno);

    if (std::fclose(stream.release()) != 0)
        return fail(errno);
    // Something else may have been put in the file's place while it was written.
    if (auto refused = check_replaceable(target))
        return refused;
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        return fail(errno);
    temporary.renamed();
    sync_folder(folder);
    return std::nullopt;
}

} // namespace gallopex
