// Reading a season: the database files of folders and the files named one by one, read
// in turn through the database reader into the season's figures. Files that are not
// databases, or that cannot be read, are skipped and listed with the reason; nothing read
// is ever written. And saving the figures' tables as CSV.
#pragma once

#include "analysis/money_figures.h"
#include "analysis/season_figures.h"
#include "storage/file_error.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gallopex {

struct SkippedFile {
    std::string path;
    std::string reason; // "not a Gallopex database", "File Error (62): Input past end of file"

    bool operator==(const SkippedFile&) const = default;
};

struct SeasonFiles {
    std::vector<std::string> databases; // to read, in order
    std::vector<SkippedFile> skipped;   // found, but not to be read
};

// Whether a file name ends in ".gxd", in any case.
bool has_database_extension(const std::string& name);

// The files ending in ".gxd" of `folder` (not of its subfolders), sorted by name. Only
// regular files are read (a link to one counts); others with such a name, and a folder
// that cannot be listed, are skipped with the reason.
void add_folder(SeasonFiles& files, const std::string& folder);

// `path` itself when it is not a folder, otherwise its database files as add_folder.
void add_path(SeasonFiles& files, const std::string& path);

struct SeasonRead {
    int read = 0; // databases added to the figures
    std::vector<SkippedFile> skipped;
    bool cancelled = false; // stopped early; the figures hold what was read until then
};

// What is done with each database read: `source` names it (its path, or the name of the
// database open in the program). The model is valid during the call only.
using DatabaseVisitor = std::function<void(const Model& model, const std::string& source)>;

// Reads each file as Open Database does and hands it to `visit` under its path; a file that
// does not load is skipped and listed, and so is a file given again (by the same name or
// another, a link): it counts once. `progress` (when given) hears the number of files
// done and the total after each file; `cancel` (when given) is checked before each file.
// Safe to run on a thread of its own: it touches nothing but its arguments.
SeasonRead read_databases(const std::vector<std::string>& files, const DatabaseVisitor& visit,
                          const std::function<void(int done, int total)>& progress = {},
                          const std::atomic<bool>* cancel = nullptr);

// read_databases into the season figures.
SeasonRead read_season(const std::vector<std::string>& files, SeasonTally& tally,
                       const std::function<void(int done, int total)>& progress = {},
                       const std::atomic<bool>* cancel = nullptr);

// What the season window reads: the database open in the program and every database file
// of a folder.
struct SeasonSources {
    const Model* open_database = nullptr; // counted when it holds an entry
    std::string open_name;                // how the figures name it
    std::string folder;                   // empty for none
};

struct SourcesRead {
    SeasonRead read;      // its `read` counts the open database too
    int folder_files = 0; // database files found in the folder (and not left out)
    bool open_counted = false;
    // The open database's own file lies in the folder: it is counted once, as the open
    // database, whose entries may be newer than the file's.
    bool open_file_left_out = false;
};

// Hands over the open database first, then reads the folder's files as read_databases
// does; progress counts the files of the folder.
SourcesRead read_season_sources(const SeasonSources& sources, const DatabaseVisitor& visit,
                                const std::function<void(int done, int total)>& progress = {},
                                const std::atomic<bool>* cancel = nullptr);
// The same into the season figures.
SourcesRead read_season_sources(const SeasonSources& sources, SeasonTally& tally,
                                const std::function<void(int done, int total)>& progress = {},
                                const std::atomic<bool>* cancel = nullptr);

// Save Tables as CSV: the tables of `figures` (season_csv; with `money`, season_money_csv)
// replace the file at `path`, in UTF-8 as spreadsheets read them. On failure the file there
// stays as it was and the File Error is returned.
std::optional<FileError> save_season_csv(const std::string& path, const SeasonFigures& figures,
                                         const MoneyFigures* money = nullptr);

} // namespace gallopex
