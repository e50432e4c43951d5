// The hidden temporary file a save writes beside its target before renaming it over the
// target: ".NAME.gallopex-XXXXXX", NAME cut so that the whole fits the folder's limit on
// names. A save holds a lock on its temporary file from the moment it exists; one left
// behind by a save that was killed holds none, which is how the next save of the same
// file tells it from a save in progress.
#pragma once

#include <string>

namespace gallopex {

// The temporary file's name pattern for a target called `name`, up to its random part.
std::string temporary_prefix(const std::string& folder, const std::string& name);

// Creates, opens and locks a fresh temporary file for the target `name` in `folder`.
// Returns the descriptor (its path in `path`), or -1 with errno set.
int create_temporary_file(const std::string& folder, const std::string& name, std::string& path);

// Removes the temporary files that saves of `name` left behind when they were killed, and
// nothing else: a name of the pattern exactly, a regular file with a single link, owned
// by this user, and not locked by a save in progress. Best effort: what cannot be
// checked or removed stays.
void remove_stale_temporaries(const std::string& folder, const std::string& name);

} // namespace gallopex
