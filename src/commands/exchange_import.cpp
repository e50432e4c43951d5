/*
 * Opens an exchange price file as a regular file and measures its size for progress. It then hands
 * the file, with a finder built from the given runners, to match_exchange_file.
 */
#include "commands/exchange_import.h"

#include "storage/regular_file.h"

#include <sys/stat.h>

namespace gallopex {

ExchangeFileMatch match_exchange_path(const std::string& path, std::vector<RunnerRecord> runners,
                                      const ExchangeUnmatchedSink& on_unmatched,
                                      const ExchangeProgress& progress) {
    ExchangeFileMatch result;
    FileError error;
    const FileHandle file = open_regular_file(path, error);
    if (!file) {
        result.error = error;
        return result;
    }
    struct stat status {};
    // When fstat fails the size is 0 and the file is still read; only the progress lacks a total.
    const std::size_t size =
        ::fstat(fileno(file.get()), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    const RunnerFinder finder(std::move(runners));
    result.matching = match_exchange_file(file.get(), finder, path, on_unmatched, progress, size);
    return result;
}

} // namespace gallopex
