/*
 * Gathers a season's database files and reads them one after another through the database reader,
 * handing each loaded model to a visitor. add_folder and add_path collect paths into SeasonFiles:
 * a folder's finds are sorted by name, and what is refused is listed with its reason.
 * read_databases opens each path, passes over a file already seen under another name by its file
 * identity, and reuses one image and one model for every load. read_season_sources hands over the
 * open database before the folder's files, and leaves out the open database's own file so it is
 * not counted twice.
 */
#include "commands/season_reading.h"

#include "commands/csv_files.h"

#include "analysis/money_tables.h"
#include "analysis/season_tables.h"
#include "storage/database_file.h"
#include "storage/file_path.h"
#include "storage/regular_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace gallopex {

namespace {

namespace fs = std::filesystem;

const char* const NOT_A_DATABASE = "not a Gallopex database";
const char* const NOT_A_REGULAR_FILE = "not a regular file";

// Every unreadable file's reason takes this form, built from the error's number and description.
std::string file_error_reason(const FileError& error) {
    return "File Error (" + std::to_string(error.number) + "): " + error.description;
}

// `other` as seen from `path`: its file name when both lie in one folder.
std::string name_beside(const std::string& other, const std::string& path) {
    // For example, another file in the same folder is named by its file name alone; a file in a
    // different folder keeps its whole path.
    return folder_of(other) == folder_of(path) ? file_name_of(other) : other;
}

} // namespace

bool has_database_extension(const std::string& name) {
    static constexpr std::string_view extension = ".gxd";
    // The name must be longer than the extension, so ".gxd" alone is refused. Only the last four
    // characters are compared, each lowered against the lower-case extension, so "RACE.GXD"
    // matches.
    if (name.size() <= extension.size())
        return false;
    const std::string_view end = std::string_view(name).substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

void add_folder(SeasonFiles& files, const std::string& folder) {
    std::error_code error;
    // The error_code forms report a failure to open or to step instead of throwing. The loop stops
    // at the first error, and what was found before it is still kept.
    fs::directory_iterator entries(fs::path(folder), error);
    std::vector<std::string> found;
    std::vector<SkippedFile> refused;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (!has_database_extension(name))
            continue;
        // The status of what a link points to: a link to a database is read, a device,
        // a pipe or a folder with the name never is (reading one could wait forever).
        if (is_regular_file(entry.path().string()))
            found.push_back(entry.path().string());
        else
            refused.push_back(SkippedFile{entry.path().string(), NOT_A_REGULAR_FILE});
    }
    // A folder that cannot be opened or listed is reported once, under its own path, ahead of this
    // folder's refused files.
    if (error) {
        files.skipped.push_back(
            SkippedFile{folder, "the folder cannot be read: " +
                                    file_error_reason(file_error_from_code(error))});
    }
    // Directory order is unspecified, so both lists are sorted by path to make the reading order
    // and the report the same each time. Found and refused files are kept apart until now so that
    // each is sorted on its own before being appended after anything already in files.
    std::sort(found.begin(), found.end());
    std::sort(refused.begin(), refused.end(),
              [](const SkippedFile& a, const SkippedFile& b) { return a.path < b.path; });
    files.databases.insert(files.databases.end(), found.begin(), found.end());
    files.skipped.insert(files.skipped.end(), refused.begin(), refused.end());
}

// An error from is_directory counts as not a folder. Anything that is neither a folder nor a
// special file goes to the reader, even a path that does not exist, and its failure then gives the
// reason.
void add_path(SeasonFiles& files, const std::string& path) {
    std::error_code error;
    if (fs::is_directory(fs::path(path), error))
        add_folder(files, path);
    else if (special_file_error(path))
        files.skipped.push_back(SkippedFile{path, NOT_A_REGULAR_FILE});
    else // the reader reports a missing or unreadable file
        files.databases.push_back(path);
}

namespace {

// Takes out of `files` every name of the same file as `path` (whatever the spelling of
// either name). True when there was one.
bool remove_same_file(std::vector<std::string>& files, const std::string& path) {
    // A name whose comparison fails, as a missing file's does, is kept. remove_if followed by
    // erase keeps the others in their order.
    const auto same = std::remove_if(files.begin(), files.end(), [&](const std::string& file) {
        std::error_code error;
        return fs::equivalent(fs::path(file), fs::path(path), error) && !error;
    });
    const bool found = same != files.end();
    files.erase(same, files.end());
    return found;
}

} // namespace

SourcesRead read_season_sources(const SeasonSources& sources, SeasonTally& tally,
                                const std::function<void(int done, int total)>& progress,
                                const std::atomic<bool>* cancel) {
    // Adds each database to the tally under its source name.
    return read_season_sources(
        sources,
        [&](const Model& model, const std::string& source) { tally.add_database(model, source); },
        progress, cancel);
}

SourcesRead read_season_sources(const SeasonSources& sources, const DatabaseVisitor& visit,
                                const std::function<void(int done, int total)>& progress,
                                const std::atomic<bool>* cancel) {
    SourcesRead result;
    SeasonFiles files;
    // With no folder named, only the open database can be counted.
    if (!sources.folder.empty())
        add_folder(files, sources.folder);
    const Model* open = sources.open_database;
    // An open database that was never saved has no file name, so there is nothing in the folder to
    // leave out.
    if (open && !open->state.db_file_name.empty())
        result.open_file_left_out = remove_same_file(files.databases, open->state.db_file_name);
    // Counted after the open database's file is taken out, so this is the total that progress will
    // report.
    result.folder_files = static_cast<int>(files.databases.size());
    // A next_free of 1 or less means the open database holds no entry, and it is not handed over.
    if (open && open->state.next_free > 1) {
        visit(*open, sources.open_name);
        result.open_counted = true;
    }
    result.read = read_databases(files.databases, visit, progress, cancel);
    // The open database was visited outside read_databases, so it is added here: an open database
    // plus 3 loaded files gives 4.
    result.read.read += result.open_counted ? 1 : 0;
    // The folder's own refusals go before the reader's skips.
    result.read.skipped.insert(result.read.skipped.begin(), files.skipped.begin(),
                               files.skipped.end());
    return result;
}

SeasonRead read_season(const std::vector<std::string>& files, SeasonTally& tally,
                       const std::function<void(int done, int total)>& progress,
                       const std::atomic<bool>* cancel) {
    return read_databases(
        files,
        [&](const Model& model, const std::string& source) { tally.add_database(model, source); },
        progress, cancel);
}

SeasonRead read_databases(const std::vector<std::string>& files, const DatabaseVisitor& visit,
                          const std::function<void(int done, int total)>& progress,
                          const std::atomic<bool>* cancel) {
    SeasonRead result;
    // One image and one model, reused: a database is large.
    auto image = std::make_unique<DatabaseImage>();
    auto model = std::make_unique<Model>();
    // Reset once; between files, only the list and the metric set are replaced.
    reset_model(*model);
    // Each file counts once, however often and by whatever names it is given.
    std::map<FileIdentity, std::string> first_named;
    const int total = static_cast<int>(files.size());
    for (int done = 0; done < total; ++done) {
        // Checked before each file, so a file already started is finished; the result then holds
        // only the files done.
        if (cancel && cancel->load()) {
            result.cancelled = true;
            break;
        }
        const std::string& path = files[static_cast<size_t>(done)];
        DatabaseRead read;
        // When opening fails, the file is not read, and read keeps the error that the opening set.
        const FileHandle file = open_regular_file(path, read.error);
        const std::optional<FileIdentity> identity = file_identity(file.get());
        // A file without an identity, such as one that did not open, is never treated as a repeat.
        if (identity) {
            const auto [first, added] = first_named.try_emplace(*identity, path);
            if (!added) {
                result.skipped.push_back(SkippedFile{path, "named twice: the same file as " +
                                                               name_beside(first->second, path) +
                                                               ", counted once"});
                // A repeat still counts as done, so progress reaches the total.
                if (progress)
                    progress(done + 1, total);
                continue;
            }
        }
        if (file)
            read = read_database(file.get(), *image);
        switch (read.outcome) {
        case ReadOutcome::Loaded:
            // Swapping hands the loaded list to the model without a copy; the image keeps the
            // previous list until the next read.
            std::swap(model->list, image->list);
            model->settings.metricset = image->metricset;
            // visit must not keep the model, because the next file that loads replaces its list.
            visit(*model, path);
            ++result.read;
            break;
        case ReadOutcome::NotRecognised:
            result.skipped.push_back(SkippedFile{path, NOT_A_DATABASE});
            break;
        case ReadOutcome::Failed:
            result.skipped.push_back(SkippedFile{path, file_error_reason(read.error)});
            break;
        }
        if (progress)
            progress(done + 1, total);
    }
    return result;
}

std::optional<FileError> save_season_csv(const std::string& path, const SeasonFigures& figures,
                                         const MoneyFigures* money) {
    // With money figures the combined tables are written, otherwise the season tables alone.
    return save_csv_file(path, money ? season_money_csv(figures, *money) : season_csv(figures));
}

} // namespace gallopex
