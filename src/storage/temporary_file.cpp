#include "storage/temporary_file.h"

#include "storage/file_descriptor.h"
#include "storage/file_path.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gallopex {

namespace {

constexpr std::string_view INFIX = ".gallopex-";
constexpr std::size_t RANDOM_PART = 6; // mkostemp's XXXXXX

// The random part mkostemp puts in: letters and digits.
bool random_part(std::string_view text) {
    if (text.size() != RANDOM_PART)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Removes the entry `name` of the open folder when it is a stale temporary file of ours.
void remove_if_stale(int folder, const char* name) {
    const FileDescriptor fd(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return;
    struct stat opened {};
    // Locked: a save is writing it now. The lock is ours until the file is gone, so a
    // save that starts meanwhile cannot take it up.
    if (::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
        opened.st_uid == ::geteuid() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        // Still the same file under that name?
        struct stat named {};
        if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folder, name, 0);
    }
}

} // namespace

std::string temporary_prefix(const std::string& folder, const std::string& name) {
    long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (name_max <= 0)
        name_max = 255;
    const std::size_t room = static_cast<std::size_t>(name_max) - 1 - INFIX.size() - RANDOM_PART;
    return "." + name.substr(0, room) + std::string(INFIX);
}

int create_temporary_file(const std::string& folder, const std::string& name, std::string& path) {
    // A stale-file sweep of another save may take a file in the moment between its
    // creation and its lock; that file is then gone, and another is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = path_in(folder, temporary_prefix(folder, name) + std::string(RANDOM_PART, 'X'));
        FileDescriptor fd(::mkostemp(path.data(), O_CLOEXEC));
        if (!fd)
            return -1;
        struct stat created {};
        if (::flock(fd.get(), LOCK_EX) == 0 && ::fstat(fd.get(), &created) == 0 &&
            created.st_nlink > 0)
            return fd.release();
    }
    errno = EEXIST;
    return -1;
}

void remove_stale_temporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = temporary_prefix(folder, name);
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return;
    DIR* listing = ::fdopendir(fd.get());
    if (listing == nullptr)
        return;
    fd.release(); // the listing's now
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entry_name(entry->d_name);
        if (entry_name.size() == prefix.size() + RANDOM_PART && entry_name.starts_with(prefix) &&
            random_part(entry_name.substr(prefix.size())))
            remove_if_stale(::dirfd(listing), entry->d_name);
    }
    ::closedir(listing);
}

} // namespace gallopex
