// The parts of a path, taken apart and put together as text: nothing here looks at the
// disk. Paths are the file system's bytes, whatever their encoding.
#pragma once

#include <string>
#include <string_view>

namespace gallopex {

// The folder a path names its file in: "/a/b/card.csv" is in "/a/b", "/card.csv" in "/",
// and a bare "card.csv" in ".", the current folder.
std::string folder_of(std::string_view path);

// The last part of a path: "card.csv" of "/a/b/card.csv"; nothing when it ends in "/".
std::string file_name_of(std::string_view path);

// `name` in `folder`, with one "/" between them; just `name` when no folder is given.
std::string path_in(std::string_view folder, std::string_view name);

} // namespace gallopex
