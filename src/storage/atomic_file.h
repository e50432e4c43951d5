// Replacing a file so that a failed write never damages the file already there: the new
// content goes to a temporary file in the same folder (temporary_file.h), which is flushed
// to the disk and only then renamed over the target. The replacement keeps the earlier
// file's permissions. Each save first removes what killed saves of the same file left.
// A file the user may write in a folder that refuses new files is rewritten in place
// instead, its content built in memory first and its old bytes kept until the write
// succeeded (a failed write puts them back).
#pragma once

#include "storage/file_error.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace gallopex {

// Calls `write` with a stream for the new content (write errors are picked up from the
// stream afterwards) and puts the result in place of `path`. Returns the error, if any;
// on error the file at `path` is as it was and no temporary file is left behind.
// A symbolic link at `path` is followed: the file it points to is replaced. Only a regular
// file is ever replaced: a pipe, a device, a socket or a folder at `path`, a link to
// nothing and links in a loop are refused with their File Error.
std::optional<FileError> write_file_atomically(const std::string& path,
                                               const std::function<void(std::FILE*)>& write);

} // namespace gallopex
