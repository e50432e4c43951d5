#include "book/book.h"

#include "book/book_connection.h"
#include "book/book_schema.h"
#include "storage/file_error.h"
#include "storage/file_path.h"
#include "storage/regular_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace gallopex {

namespace {

struct Identity {
    int application_id = 0;
    int version = 0;
    int objects = 0; // tables, indexes and views of any program
};

// One statement, so that the three come from one moment: read one by one, they could
// straddle another program's making of the book and mix "not yet a book" with its tables.
Identity identity_of(SQLite::Database& db) {
    SQLite::Statement look(db, "SELECT (SELECT application_id FROM pragma_application_id), "
                               "(SELECT user_version FROM pragma_user_version), "
                               "(SELECT count(*) FROM sqlite_schema)");
    look.executeStep();
    Identity identity;
    identity.application_id = look.getColumn(0).getInt();
    identity.version = look.getColumn(1).getInt();
    identity.objects = look.getColumn(2).getInt();
    return identity;
}

bool is_book(const Identity& identity) {
    return identity.application_id == book_schema::APPLICATION_ID;
}

bool is_empty(const Identity& identity) {
    return identity.application_id == 0 && identity.version == 0 && identity.objects == 0;
}

// Why a book of this identity cannot be used by this version, if it cannot.
std::optional<BookError> refusal(const std::string& path, const Identity& identity) {
    if (!is_book(identity) && !is_empty(identity))
        return book_messages::of_another_program(path);
    if (identity.version > BOOK_VERSION)
        return book_messages::newer_version(path, identity.version);
    return std::nullopt;
}

// Makes the tables of a new book, or brings an older one up to this version, in one
// transaction. Another program may have done it since the first look, so the book is
// looked at again once this one has the write lock.
std::optional<BookError> bring_up_to_date(Book::Impl& book, bool& created) {
    SQLite::Transaction transaction(book.db, SQLite::TransactionBehavior::IMMEDIATE);
    const Identity identity = identity_of(book.db);
    if (auto refused = refusal(book.path, identity))
        return refused;
    created = is_empty(identity);
    for (int version = identity.version; version < BOOK_VERSION; ++version)
        book.db.exec(book_schema::UPGRADES[static_cast<std::size_t>(version)]);
    book.db.exec("PRAGMA application_id = " + std::to_string(book_schema::APPLICATION_ID));
    book.db.exec("PRAGMA user_version = " + std::to_string(BOOK_VERSION));
    transaction.commit();
    book.version = BOOK_VERSION;
    return std::nullopt;
}

} // namespace

BookError Book::Impl::failure(const SQLite::Exception& exception) {
    int code = exception.getExtendedErrorCode();
    if (code < 0)
        code = exception.getErrorCode();
    const int system_errno = sqlite3_system_errno(db.getHandle());
    BookError error = book_messages::sqlite_failure(path, code, exception.what(), system_errno);
    if ((code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB)
        damage = error;
    return error;
}

std::optional<BookError> Book::Impl::refuse_writing() const {
    if (damage)
        return damage;
    if (read_only)
        return book_messages::read_only(path);
    return std::nullopt;
}

BookIds::BookIds(SQLite::Database& db)
    : db_(db), find_race_(db, "SELECT id FROM races WHERE meeting_key = ? AND race_date = ? AND "
                              "race_time = ?"),
      add_race_(db, "INSERT INTO races (meeting_key, race_date, race_time, meeting) "
                    "VALUES (?, ?, ?, ?)"),
      find_source_(db, "SELECT id FROM sources WHERE file = ?"),
      add_source_(db, "INSERT INTO sources (file) VALUES (?)") {}

std::optional<int64_t> BookIds::known_race(const RaceKey& key) {
    if (const auto known = races_.find(key); known != races_.end())
        return known->second;
    find_race_.reset();
    find_race_.bind(1, key.meeting);
    find_race_.bind(2, key.date);
    find_race_.bind(3, key.time);
    if (!find_race_.executeStep())
        return std::nullopt;
    const int64_t id = find_race_.getColumn(0).getInt64();
    races_.emplace(key, id);
    return id;
}

int64_t BookIds::race(const RaceKey& key, const std::string& meeting_name) {
    if (const std::optional<int64_t> id = known_race(key))
        return *id;
    add_race_.reset();
    add_race_.bind(1, key.meeting);
    add_race_.bind(2, key.date);
    add_race_.bind(3, key.time);
    add_race_.bind(4, meeting_name);
    add_race_.exec();
    const int64_t id = db_.getLastInsertRowid();
    races_.emplace(key, id);
    return id;
}

int64_t BookIds::source(const std::string& file) {
    if (const auto known = sources_.find(file); known != sources_.end())
        return known->second;
    find_source_.reset();
    find_source_.bind(1, file);
    int64_t id = 0;
    if (find_source_.executeStep()) {
        id = find_source_.getColumn(0).getInt64();
    } else {
        add_source_.reset();
        add_source_.bind(1, file);
        add_source_.exec();
        id = db_.getLastInsertRowid();
    }
    sources_.emplace(file, id);
    return id;
}

bool complete_key(const RunnerKey& key) {
    return !key.race.meeting.empty() && !key.race.date.empty() && !key.race.time.empty() &&
           key.horseno >= 1 && key.horseno <= MAX_RUNNERS;
}

std::string book_path(const std::string& folder) {
    return path_in(folder, BOOK_FILE_NAME);
}

BookOpening open_book(const std::string& folder, const BookOptions& options) {
    return open_book_file(book_path(folder), options);
}

BookOpening open_book_file(const std::string& path, const BookOptions& options) {
    BookOpening opening;
    // A pipe or a device under the book's name would hold SQLite's reads for ever.
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists) {
        if (auto refused = not_regular_file_error(status.st_mode)) {
            opening.error = book_messages::not_a_file(path, refused->description);
            return opening;
        }
    } else if (errno != ENOENT) {
        opening.error =
            book_messages::cannot_open(path, file_error_for_path(errno, path).description);
        return opening;
    } else if (options.access == BookAccess::ReadOnly || !options.create) {
        opening.error = book_messages::no_book(path);
        return opening;
    }

    // Writing needs the file and, for SQLite's journal beside it, its folder.
    const bool read_only = options.access == BookAccess::ReadOnly ||
                           (exists && (::access(path.c_str(), W_OK) != 0 ||
                                       ::access(folder_of(path).c_str(), W_OK) != 0));
    // A book is used by one thread at a time, so SQLite need not lock the connection for
    // every column it hands over (a season's prices are millions of them).
    const int flags = SQLite::OPEN_NOMUTEX |
                      (read_only ? SQLite::OPEN_READONLY
                                 : SQLite::OPEN_READWRITE | (exists ? 0 : SQLite::OPEN_CREATE));
    std::unique_ptr<Book::Impl> impl;
    try {
        impl = std::make_unique<Book::Impl>(path, flags, options.busy_timeout_ms);
    } catch (const SQLite::Exception& exception) {
        opening.error =
            book_messages::sqlite_failure(path, exception.getErrorCode(), exception.what(), errno);
        return opening;
    }
    impl->read_only = read_only;
    try {
        // A book comes from outside: its schema may run no function of this program.
        impl->db.exec("PRAGMA trusted_schema = OFF");
        if (!read_only)
            impl->db.exec("PRAGMA synchronous = FULL");
        const Identity identity = identity_of(impl->db);
        if (auto refused = refusal(path, identity)) {
            opening.error = refused;
            return opening;
        }
        impl->version = identity.version;
        if (identity.version < BOOK_VERSION) {
            if (!read_only) {
                if (auto refused = bring_up_to_date(*impl, opening.created)) {
                    opening.error = refused;
                    return opening;
                }
            } else if (identity.version == 0) {
                opening.error = book_messages::cannot_open(
                    path, "it is empty, and Gallopex cannot write to it");
                return opening;
            }
            // An older book that can only be read is read as it is: each version only adds
            // to the one before, and what it lacks reads as empty.
        }
    } catch (const SQLite::Exception& exception) {
        opening.error = impl->failure(exception);
        return opening;
    }
    opening.book.reset(new Book(std::move(impl)));
    return opening;
}

Book::Book(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Book::~Book() = default;

const std::string& Book::path() const {
    return impl_->path;
}

bool Book::read_only() const {
    return impl_->read_only;
}

int Book::version() const {
    return impl_->version;
}

std::optional<BookError> Book::check() {
    try {
        SQLite::Statement check(impl_->db, "PRAGMA quick_check");
        if (check.executeStep()) {
            const std::string verdict = check.getColumn(0).getString();
            if (verdict != "ok") {
                impl_->damage = book_messages::damaged(impl_->path, verdict);
                return impl_->damage;
            }
        }
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

} // namespace gallopex
