// The messages of the book, in one place so that every way to it says the same.
#pragma once

#include "book/book.h"

#include <string>

namespace gallopex::book_messages {

// SQLite's result code (primary or extended) and its text as the user is told them.
BookError sqlite_failure(const std::string& path, int code, const std::string& sqlite_text,
                         int system_errno);

BookError damaged(const std::string& path, const std::string& sqlite_text);
BookError of_another_program(const std::string& path);
BookError newer_version(const std::string& path, int version);
BookError read_only(const std::string& path);
BookError no_book(const std::string& path);
BookError not_a_file(const std::string& path, const std::string& description);
BookError cannot_open(const std::string& path, const std::string& description);
BookError cancelled();
BookError bad_record(const std::string& what, const SourceLine& source);

} // namespace gallopex::book_messages
