#include "storage/file_stamp.h"

#include "storage/regular_file.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace gallopex {

namespace {

FileStamp stamp_of(const struct stat& info) {
    FileStamp stamp;
    stamp.known = true;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.modified_ns =
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed_ns =
        static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

// A hash of the whole file, eight bytes at a time (a save must not wait on it): each word
// mixed in with a multiply and a shift, the tail and the length last.
bool hash_content(std::FILE* file, uint64_t& hash) {
    constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
    hash = 0xCBF29CE484222325ull;
    uint64_t length = 0;
    char buffer[64 * 1024];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        length += got;
        std::size_t at = 0;
        for (; at + 8 <= got; at += 8) {
            uint64_t word;
            std::memcpy(&word, buffer + at, 8);
            hash = (hash ^ word) * MULTIPLIER;
            hash ^= hash >> 32;
        }
        for (; at < got; ++at) // only at the very end of the file: reads fill the buffer
            hash = (hash ^ static_cast<unsigned char>(buffer[at])) * MULTIPLIER;
    }
    hash = (hash ^ length) * MULTIPLIER;
    return !std::ferror(file);
}

} // namespace

FileStamp stamp_file(const std::string& path) {
    FileError error;
    const FileHandle file = open_regular_file(path, error);
    struct stat info {};
    if (!file || ::fstat(::fileno(file.get()), &info) != 0)
        return FileStamp{};
    FileStamp stamp = stamp_of(info);
    if (stamp.size <= STAMP_HASH_LIMIT)
        stamp.hashed = hash_content(file.get(), stamp.content_hash);
    return stamp;
}

bool changed_since(const FileStamp& stamp, const std::string& path) {
    struct stat info {};
    if (!stamp.known || ::stat(path.c_str(), &info) != 0)
        return false;
    FileStamp now = stamp_of(info);
    now.hashed = stamp.hashed;
    now.content_hash = stamp.content_hash;
    if (now == stamp)
        return false; // the same file, untouched
    if (now.size != stamp.size || !stamp.hashed)
        return true;
    const FileStamp again = stamp_file(path);
    return !again.hashed || again.content_hash != stamp.content_hash;
}

} // namespace gallopex
