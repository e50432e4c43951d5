// Noticing that another program wrote a file since this one last opened or saved it: two
// copies of Gallopex on one database must not silently overwrite each other's work.
#pragma once

#include "model/model.h"

#include <string>

namespace gallopex {

// Files up to this size are stamped with a hash of their content too; a database is far
// smaller. Larger ones are compared by what the file system records alone.
inline constexpr int64_t STAMP_HASH_LIMIT = 64 << 20;

// The file at `path` as it is now: its identity, size, times and content. Nothing is
// known (known == false) when it is not a regular file that can be read.
FileStamp stamp_file(const std::string& path);

// True when the file at `path` is no longer what `stamp` recorded. The same content under
// new times (a copy saved again unchanged, a touch) is no change. A file that is gone, or
// a stamp that records nothing, is no change either: no one's work is in the way.
bool changed_since(const FileStamp& stamp, const std::string& path);

} // namespace gallopex
