// Inside the book: the open SQLite connection and what every operation shares, turning
// SQLite's failures into the book's messages.
#pragma once

#include "book/book.h"
#include "book/book_messages.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>

namespace gallopex {

struct Book::Impl {
    Impl(const std::string& book_path, int flags, int busy_timeout_ms)
        : path(book_path), db(book_path, flags, busy_timeout_ms) {}

    std::string path;
    SQLite::Database db;
    bool read_only = false;
    int version = 0;
    // Set when SQLite found the file damaged: from then on nothing is written to it.
    std::optional<BookError> damage;

    // The book's message for a failure of SQLite; a damaged file is remembered.
    BookError failure(const SQLite::Exception& exception);
    // Why nothing may be written now, if anything.
    std::optional<BookError> refuse_writing() const;
};

// The id of a race or a source file, made when the book has none yet, within the
// transaction of a write. Remembers the ids it has met.
class BookIds {
public:
    explicit BookIds(SQLite::Database& db);

    int64_t race(const RaceKey& key, const std::string& meeting_name);
    // Nothing when the book has no such race.
    std::optional<int64_t> known_race(const RaceKey& key);
    int64_t source(const std::string& file);

private:
    SQLite::Database& db_;
    SQLite::Statement find_race_;
    SQLite::Statement add_race_;
    SQLite::Statement find_source_;
    SQLite::Statement add_source_;
    std::map<RaceKey, int64_t> races_;
    std::map<std::string, int64_t> sources_;
};

// A key the book can keep: every part given and a horse number of a race card.
bool complete_key(const RunnerKey& key);

// An exchange's commission as a fraction: from 0 up to (not including) 1.
bool valid_commission(double commission);

} // namespace gallopex
