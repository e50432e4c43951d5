/*
 * Splits and joins paths on the last "/" as plain text.
 */
#include "storage/file_path.h"

namespace gallopex {

std::string folder_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    // The root keeps its slash: cutting "/card.csv" before the slash would leave an empty folder.
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string file_name_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string path_in(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // A folder already ending in "/" gets no second one.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

} // namespace gallopex
