// gallopex-cli prices FILE --book BOOK FOLDER|FILES...: the exchange's daily file of starting
// prices, each row matched to a runner of the saved evenings named (by course, date, time
// and horse name) and its price kept in the book, in one write. Every row that matches no
// runner, or several, is listed on stderr with its line. Exit: 0 every row matched, 3 some
// left unmatched, 1 none matched, 2 the file (or the book) could not be used; 4 when no
// database was read.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"

#include "commands/exchange_import.h"
#include "commands/file_commands.h"
#include "commands/season_reading.h"
#include "import/exchange_prices.h"
#include "qt_text/latin1.h"

namespace gallopex::cli {

namespace {

// The runners of every database named, the skipped files listed; false when none was read.
bool read_runners(const QStringList& arguments, std::vector<RunnerRecord>& runners) {
    SeasonFiles files;
    for (const QString& argument : arguments)
        add_path(files, path_argument(argument));
    const SeasonRead read =
        read_databases(files.databases, [&](const Model& model, const std::string&) {
            add_runner_records(model, runners);
        });
    std::vector<SkippedFile> skipped = files.skipped;
    skipped.insert(skipped.end(), read.skipped.begin(), read.skipped.end());
    print_skipped("prices", skipped);
    if (read.read == 0)
        write_out(stderr, std::string_view("gallopex-cli prices: no database was read\n"));
    return read.read > 0;
}

ExitStatus run_prices(const CommandLine& line) {
    const QStringList positional = line.positional();
    if (positional.size() < 2)
        return line.usage_error("the exchange's FILE and a FOLDER or FILE of saved evenings "
                                "are needed");
    if (!line.is_set("book"))
        return line.usage_error("--book BOOK is needed");
    const std::string file_path = path_argument(positional.first());

    OpenedBook book = open_book_option(line, true);
    if (book.status != ExitStatus::Done)
        return book.status;
    std::vector<RunnerRecord> runners;
    if (!read_runners(positional.mid(1), runners))
        return ExitStatus::NothingDone;

    const ExchangeFileMatch found =
        match_exchange_path(file_path, std::move(runners), [&](int line, const std::string& why) {
            print_utf8(stderr, file_path + ": line " + std::to_string(line) + ": " + why + "\n");
        });
    if (found.error) {
        print_message(stderr, file_error_message(*found.error, WHILE_OPENING, file_path));
        return ExitStatus::FileError;
    }
    const ExchangeMatching& matching = found.matching;
    if (matching.reading.refusal) {
        print_utf8(stderr, file_path + ": " + *matching.reading.refusal + "\n");
        return ExitStatus::FileError;
    }
    BookWrite write;
    write.prices = matching.prices;
    const BookWriteResult written = book.book->write(write);
    if (written.error) {
        print_book_error(*written.error);
        return ExitStatus::FileError;
    }
    const BookWriteCounts& counts = written.counts;
    write_out(stdout, file_path + ": " + std::to_string(matching.matched) + " rows matched, " +
                          std::to_string(matching.unmatched) + " not matched; " +
                          book.book->path() + ": " + std::to_string(counts.prices_added) +
                          " exchange prices added, " + std::to_string(counts.prices_changed) +
                          " changed, " + std::to_string(counts.prices_unchanged) +
                          " as they were\n");
    if (matching.matched == 0)
        return ExitStatus::NotRecognised;
    return matching.unmatched > 0 ? ExitStatus::LeftOut : ExitStatus::Done;
}

} // namespace

Command prices_command() {
    return {
        .name = "prices",
        .synopsis = "prices FILE --book BOOK FOLDER|FILE...\n"
                    "                                  the exchange's starting prices into the "
                    "book",
        .description =
            "Reads the exchange's daily file of starting prices (columns menu_hint, event_dt,\n"
            "selection_name and bsp, in any case) and matches each row to a runner of the\n"
            "saved evenings named, by course, date, time (event_dt is on the 24-hour clock:\n"
            "16:10 is the card's 4:10) and horse name (case, blanks, punctuation and a country\n"
            "code do not matter). The prices matched are kept in the book in one write; every\n"
            "row that matches no runner, or more than one, is listed on stderr with its line.",
        .arguments = "FILE",
        .arguments_help = "The exchange's file (.csv), then databases (.gxd) or folders of them.",
        .arguments_syntax = "FILE FOLDER|FILE...",
        .options = {book_option("Keep the prices in this book, made when there is none.")},
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::LeftOut, ExitStatus::NothingDone, ExitStatus::Usage},
        .run = run_prices,
    };
}

} // namespace gallopex::cli
