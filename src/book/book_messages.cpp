/*
 * Builds the book's messages for the user, each naming the book's path in double quotes.
 * sqlite_failure reduces an SQLite result code to its primary code and picks a message for it. It
 * hands the corrupt, not-a-database, read-only and cannot-open cases to the builders below, so
 * each reads the same wherever it arises. bad_record puts a record's source file and line in front
 * of its text when they are known.
 */
#include "book/book_messages.h"

#include "storage/file_error.h"

#include <sqlite3.h>

namespace gallopex::book_messages {

namespace {

// Wraps the path in double quotes as it stands; quotes inside the path are not escaped.
std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

BookError not_a_book(const std::string& path) {
    return {"The file " + quoted(path) +
            " is not a Gallopex book: it is not an SQLite database, or it is damaged. "
            "Gallopex leaves it as it is: move it away to start a new book."};
}

} // namespace

BookError sqlite_failure(const std::string& path, int code, const std::string& sqlite_text,
                         int system_errno) {
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_READ (266) & 0xFF
    // gives 10, SQLITE_IOERR, and so it meets that case.
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
        return damaged(path, sqlite_text);
    case SQLITE_NOTADB:
        return not_a_book(path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {"The book " + quoted(path) +
                " is busy: another program has been writing to it for too long. Nothing was "
                "written; try again when it has finished."};
    case SQLITE_READONLY:
        return read_only(path);
    case SQLITE_FULL:
        return {"The disk is full: nothing was written to the book " + quoted(path) + "."};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        // When the system gave an errno, its description is shown; otherwise SQLite's own text is.
        return cannot_open(path, system_errno != 0 ? file_error_from_errno(system_errno).description
                                                   : sqlite_text);
    case SQLITE_IOERR:
        return {
            "The disk failed while Gallopex used the book " + quoted(path) + " (" +
            (system_errno != 0 ? file_error_from_errno(system_errno).description : sqlite_text) +
            "). Nothing was written."};
    // Any code without its own case quotes SQLite's text as it is.
    default:
        return {"Gallopex could not use the book " + quoted(path) + ": SQLite says \"" +
                sqlite_text + "\". Nothing was written."};
    }
}

BookError damaged(const std::string& path, const std::string& sqlite_text) {
    return {"The book " + quoted(path) + " is damaged (SQLite says \"" + sqlite_text +
            "\"). Gallopex leaves it as it is: put back a copy, or move it away to start a "
            "new book."};
}

BookError of_another_program(const std::string& path) {
    return {"The file " + quoted(path) +
            " is an SQLite database of another program, not a Gallopex book. Gallopex leaves "
            "it as it is: move it away to start a new book."};
}

BookError newer_version(const std::string& path, int version) {
    return {"The book " + quoted(path) + " was written by a newer version of Gallopex (book " +
            "version " + std::to_string(version) + "; this version reads books up to version " +
            std::to_string(BOOK_VERSION) +
            "). Open it with that version; this one leaves it "
            "as it is."};
}

BookError read_only(const std::string& path) {
    return {"The book " + quoted(path) + " is read-only: nothing was written."};
}

BookError no_book(const std::string& path) {
    return {"There is no book " + quoted(path) + "."};
}

BookError not_a_file(const std::string& path, const std::string& description) {
    return {"The book " + quoted(path) + " is not a file that Gallopex can use: " + description +
            "."};
}

BookError cannot_open(const std::string& path, const std::string& description) {
    return {"Gallopex cannot open the book " + quoted(path) + ": " + description + "."};
}

BookError cancelled() {
    return {"Cancelled: nothing was written to the book.", true};
}

BookError bad_record(const std::string& what, const SourceLine& source) {
    std::string where;
    if (!source.file.empty())
        where =
            source.file + (source.line > 0 ? ": line " + std::to_string(source.line) : "") + ": ";
    return {where + what + " Nothing was written to the book."};
}

} // namespace gallopex::book_messages
