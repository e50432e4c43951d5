// The database file (".gxd"): a record-by-record text image of the weight unit and all
// 180 list positions, every file the same 45362 records long.
//
//   record 1      "GLPX_7592631v11"                            ended by CR LF
//   record 2      metricset with a blank either side (" 0 ")    ended by CR LF
//   3..2162       per position: kind, caption, datecreate, selected ("True"/"False"),
//                 meetname, racetime, top_weight, tot_runners, places 1..4
//   2163..45362   per position and runner slot: form 1..6, name, horseno, betting_pos,
//                 age, weight, rating
//   every record after the second ends with a lone CR, the last one included.
//
// Text is written byte for byte, except that control characters (CR, LF, tab, ...) are
// written as blanks, so that no text can end a record; numbers as num_text and read back
// with value_of.
#pragma once

#include "model/model.h"
#include "storage/file_error.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

inline constexpr std::string_view DATABASE_SIGNATURE = "GLPX_7592631v11";
inline constexpr int DATABASE_RECORDS = 2 + MAX_ENTRIES * 12 + MAX_ENTRIES * MAX_RUNNERS * 12;

// What a database file holds. Large: allocate it on the heap.
struct DatabaseImage {
    int16_t metricset = 0;
    EntryList list{};
};

enum class ReadOutcome {
    Loaded,        // all 45362 records read
    NotRecognised, // the first record is not the signature
    Failed,        // see `error`
};

struct DatabaseRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    FileError error;        // when Failed
    bool more_data = false; // when Loaded: the file goes on after the last runner group
};

// Reads a database into `image`. Every selected flag comes back 0. Unless the outcome is
// Loaded, `image` holds whatever was read before the failure and is to be thrown away.
//
// Failures: a file that ends early is 62 "Input past end of file"; a number outside
// 16 bits, or a weight too large for a number, is 6 "Overflow"; so is a record longer
// than MAX_RECORD_LENGTH (64 KiB), which no saved database holds. The first record is
// judged on its first 16 bytes, and only one byte past the last record is looked at,
// so a huge or foreign file is answered at once.
DatabaseRead read_database(std::FILE* file, DatabaseImage& image);
DatabaseRead read_database_file(const std::string& path, DatabaseImage& image);

// Writes the whole image of the model (stream errors are left on the stream).
void write_database(std::FILE* file, int16_t metricset, const EntryList& list);

// Why a file of `list` could not be read back: a text longer than a record may be
// (MAX_RECORD_LENGTH). 6 "Overflow", its description naming the text; nothing when the
// file would read back.
std::optional<FileError> unreadable_database_error(const EntryList& list);

// Replaces `path` with the model's database, atomically: on error the earlier file stays.
// A model that could not be read back is refused before anything is written.
std::optional<FileError> write_database_file(const std::string& path, const Model& model);

} // namespace gallopex
