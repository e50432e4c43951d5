// What the commands that use the book share: the --book and --commission options, opening
// the book they name and saying why it cannot be used.
#pragma once

#include "command_table.h"
#include "exit_status.h"

#include "book/book.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "import/season_chances.h"

#include <QCommandLineOption>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace gallopex::cli {

// --book BOOK, with what the command does with it.
QCommandLineOption book_option(const QString& use);

struct OpenedBook {
    ExitStatus status = ExitStatus::FileError;
    std::unique_ptr<Book> book; // set when status is ExitStatus::Done
};

// The book --book names (the file, or the book of the folder named): for writing, made when
// there is none, and refused when it can only be read; otherwise read-only, and it must be
// there. Why it cannot be used goes to stderr.
OpenedBook open_book_option(const CommandLine& line, bool writing);

// The book --book names, opened for reading and read in: ExitStatus::Done, or the status of
// the failure, its message printed.
ExitStatus read_book_option(const CommandLine& line, BookContents& contents);

// Reads the databases and folders the command line names into `season` through the
// season's reading, and names on stderr the files skipped (also kept in `skipped`) and the
// book's entries not used. ExitStatus::NothingDone, said on stderr, when no database was
// read; otherwise ExitStatus::Done.
ExitStatus read_named_season(const CommandLine& line, const QString& command, SeasonChances& season,
                             std::vector<SkippedFile>& skipped);

// The book's message on stderr.
void print_book_error(const BookError& error);

// --commission PCT as a fraction (2.5 is 0.025): from 0 up to, not including, 100; nothing
// for anything else.
std::optional<double> commission_fraction(const QString& percent);

} // namespace gallopex::cli
