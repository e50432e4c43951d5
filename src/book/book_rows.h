// Reading many rows of the book quickly: a statement stepped with SQLite's own calls. A
// season's million prices are read a column at a time, and SQLiteCpp's column objects
// (each sharing the statement) cost more than SQLite's reading itself. Failures are
// thrown as SQLiteCpp's exceptions, as everywhere in the book.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace gallopex {

class BookRows {
public:
    BookRows(SQLite::Database& db, const char* sql) : db_(db.getHandle()) {
        if (const int code = sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr);
            code != SQLITE_OK) {
            sqlite3_finalize(statement_);
            throw SQLite::Exception(db_, code);
        }
    }
    ~BookRows() { sqlite3_finalize(statement_); }
    BookRows(const BookRows&) = delete;
    BookRows& operator=(const BookRows&) = delete;

    // The next row; false after the last.
    bool step() {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        throw SQLite::Exception(db_, code);
    }

    int64_t int64(int column) const { return sqlite3_column_int64(statement_, column); }
    int integer(int column) const { return sqlite3_column_int(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    // Valid until the next step; empty for NULL.
    std::string_view text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        if (text == nullptr)
            return {};
        return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace gallopex
