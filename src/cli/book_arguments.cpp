/*
 * Opens and reads the book that --book names, reads the season databases named on the command
 * line, and parses the commission percentage. open_book_option resolves the path and opens the
 * book; read_book_option builds on it to read the contents. Each failure prints its message to
 * stderr and returns a status other than Done. read_named_season collects the named files, feeds
 * each database it reads into the season, and reports what was skipped or refused.
 */
#include "book_arguments.h"

#include "cli_common.h"

#include "book/book_messages.h"
#include "commands/book_reading.h"
#include "qt_text/latin1.h"

#include <cmath>

namespace gallopex::cli {

QCommandLineOption book_option(const QString& use) {
    return QCommandLineOption("book",
                              use + " BOOK is the book's file (gallopex-book.sqlite) or the folder "
                                    "of saved evenings it sits in.",
                              "BOOK");
}

void print_book_error(const BookError& error) {
    write_out(stderr, error.message + "\n");
}

OpenedBook open_book_option(const CommandLine& line, bool writing) {
    // `opened` starts with status FileError and no book, so every early return below reports a
    // File Error.
    OpenedBook opened;
    const std::string path = book_file_named(path_argument(line.value("book")));
    BookOpening opening =
        open_book_file(path, writing ? BookOptions{} : BookOptions{BookAccess::ReadOnly, false});
    if (opening.error) {
        print_book_error(*opening.error);
        return opened;
    }
    // Nothing is done at all when what is done cannot be kept.
    if (writing && opening.book->read_only()) {
        print_book_error(book_messages::read_only(path));
        return opened;
    }
    opened.book = std::move(opening.book);
    opened.status = ExitStatus::Done;
    return opened;
}

ExitStatus read_book_option(const CommandLine& line, BookContents& contents) {
    // Always opens for reading; a failure to open passes its status straight through.
    const OpenedBook book = open_book_option(line, false);
    if (book.status != ExitStatus::Done)
        return book.status;
    if (const std::optional<BookError> error = read_book_contents(*book.book, contents)) {
        print_book_error(*error);
        return ExitStatus::FileError;
    }
    return ExitStatus::Done;
}

ExitStatus read_named_season(const CommandLine& line, const QString& command, SeasonChances& season,
                             std::vector<SkippedFile>& skipped) {
    SeasonFiles files;
    for (const QString& argument : line.positional())
        add_path(files, path_argument(argument));
    season.expect_databases(files.databases.size());
    const SeasonRead read =
        read_databases(files.databases,
                       [&](const Model& model, const std::string&) { season.add_database(model); });
    skipped = files.skipped;
    skipped.insert(skipped.end(), read.skipped.begin(), read.skipped.end());
    print_skipped(command, skipped);
    const QByteArray prefix = "gallopex-cli " + command.toLatin1() + ": ";
    // read.read counts the databases actually read. If every named file was skipped or failed, the
    // command does nothing more and returns NothingDone.
    if (read.read == 0) {
        write_out(stderr, prefix + "no database was read\n");
        return ExitStatus::NothingDone;
    }
    // After the season is read, each entry its money refused is named on stderr in the terminal's
    // encoding; these do not change the status.
    for (const RefusedEntry& refused : season.money().refused())
        write_out(stderr, prefix + (to_qt(refused_text(refused)) + "\n").toLocal8Bit());
    return ExitStatus::Done;
}

// Trims spaces and reads a number: " 2.5 " gives 0.025. Non-numbers, negative values, 100 and
// above, and values that are not finite all give nothing.
std::optional<double> commission_fraction(const QString& percent) {
    bool number = false;
    const double value = percent.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value) || value < 0 || value >= 100)
        return std::nullopt;
    return value / 100;
}

} // namespace gallopex::cli
