// Every file the program reads must be a regular file. A named pipe, a device or a socket
// would make a read wait for a partner for ever (or never end), so such names are refused
// before anything waits: the file is opened without blocking and its kind checked on the
// open descriptor, whatever the name pointed to a moment before.
#pragma once

#include "storage/file_error.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace gallopex {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
// Closes on every path out of a command.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The File Error for a file of kind `mode` (st_mode) that is not a regular file, or
// nothing for a regular file. A folder is 75 "Path/File access error"; a named pipe, a
// device or a socket is 75 with a description saying which it is.
std::optional<FileError> not_regular_file_error(mode_t mode);

// What a name leads to (links followed), judged by a look at the name alone: nothing is
// opened, so no device wakes and no pipe is waited on. For the files the program writes
// through others (a printout, a PDF, the settings) and for telling the files of a folder
// apart; what it reads itself it opens below, where the open file is what counts.
//
// The File Error of something at `path` that is not a regular file; nothing for a regular
// file, for nothing there and for a name that cannot be looked at (whatever then opens or
// writes it reports why).
std::optional<FileError> special_file_error(const std::string& path);
// Whether `path` leads to a regular file.
bool is_regular_file(const std::string& path);

// Opens `path` for reading when it is a regular file; otherwise returns nothing and sets
// `error` (an empty path is 53 "File not found"). Never waits on a pipe or a device.
FileHandle open_regular_file(const std::string& path, FileError& error);

// Which file an open stream reads, whatever name led to it: a file named twice, or
// through a link, has one identity (its device and inode).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;

    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> file_identity(std::FILE* file);

// Reads the whole of `path` into `content` when it is a regular file of at most
// `max_bytes` bytes; opens without blocking and refuses FIFOs, devices, sockets and
// folders. Returns the File Error otherwise (content is then unspecified).
std::optional<FileError> read_regular_file(const std::string& path, std::size_t max_bytes,
                                           std::string& content);

// Whether `path` is a regular file this user can open and read (Edit Database proves
// this before an editor is started on it).
std::optional<FileError> check_regular_file(const std::string& path);

} // namespace gallopex
