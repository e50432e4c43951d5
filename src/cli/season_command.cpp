// gallopex-cli season FILE|FOLDER... [--format text|json|csv] [--book BOOK [--commission PCT]]:
// the track record of the ratings over every database named and every .gxd file of the
// folders named, and with the book, in money. Files that are not databases are skipped and
// named on stderr (and in the output); when no database was read there was nothing to do.
// The book's prices whose name is not the runner's are named on stderr and not used.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"
#include "season_output.h"

#include "analysis/money_tables.h"
#include "analysis/season_tables.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "import/season_money.h"
#include "qt_text/latin1.h"

namespace gallopex::cli {

namespace {

// Validates the options, reads the book when asked, then reads each database once into the tally
// and, with the book, into the money; --format picks the encoding and --book decides whether money
// figures are printed.
ExitStatus run_season(const CommandLine& line) {
    if (line.positional().isEmpty())
        return line.usage_error("a FILE or FOLDER is needed");
    // The option table gives format the default "text", so leaving --format out passes this test.
    const QString chosen = line.value("format");
    if (chosen != "text" && chosen != "json" && chosen != "csv")
        return line.usage_error("--format must be text, json or csv");
    // Empty unless --commission is given; an empty value makes the book's own commission apply
    // below.
    std::optional<double> commission;
    if (line.is_set("commission")) {
        if (!line.is_set("book"))
            return line.usage_error("--commission goes with --book");
        commission = commission_fraction(line.value("commission"));
        if (!commission)
            return line.usage_error("--commission must be a percentage from 0 up to 100");
    }

    // The book first: one that cannot be read stops the command before the databases.
    BookContents contents;
    if (line.is_set("book"))
        if (const ExitStatus read = read_book_option(line, contents); read != ExitStatus::Done)
            return read;
    // Without --book, contents stays default-made and money is built from it but never fed or
    // printed.
    SeasonMoney money(contents.index);

    SeasonFiles files;
    for (const QString& argument : line.positional())
        add_path(files, path_argument(argument));
    SeasonTally tally;
    // Given the number of database files found, before any is read, which can exceed read.read
    // when some fail to load.
    if (line.is_set("book"))
        money.expect_databases(files.databases.size());
    const SeasonRead read =
        read_databases(files.databases, [&](const Model& model, const std::string& source) {
            tally.add_database(model, source);
            if (line.is_set("book"))
                money.add_database(model);
        });
    // Skips found while listing paths come before those from failed reads; the list goes to stderr
    // in every format and into the text and JSON outputs too.
    std::vector<SkippedFile> skipped = files.skipped;
    skipped.insert(skipped.end(), read.skipped.begin(), read.skipped.end());
    print_skipped("season", skipped);
    // Nothing done even when the book was read without trouble.
    if (read.read == 0) {
        write_out(stderr, std::string_view("gallopex-cli season: no database was read\n"));
        return ExitStatus::NothingDone;
    }

    const SeasonFigures figures = tally.figures();
    if (!line.is_set("book")) {
        if (chosen == "json")
            write_out(stdout, season_json(figures, skipped));
        else if (chosen == "csv") // the skipped files are on stderr only
            write_out(stdout, to_qt(season_csv(figures)).toUtf8());
        else
            write_out(stdout, season_text_bytes(figures, skipped));
        return ExitStatus::Done;
    }

    // The book's refused entries go to stderr in the local 8-bit encoding before any figures are
    // printed.
    for (const RefusedEntry& refused : money.refused())
        write_out(stderr,
                  ("gallopex-cli season: " + to_qt(refused_text(refused)) + "\n").toLocal8Bit());
    // A commission typed on the command line overrides the book's stored one.
    const MoneyFigures money_figures = money.figures({commission.value_or(contents.commission)});
    if (chosen == "json")
        write_out(stdout, season_json(figures, skipped, &money_figures, &money.refused()));
    else if (chosen == "csv")
        write_out(stdout, to_qt(season_money_csv(figures, money_figures)).toUtf8());
    else
        write_out(stdout, season_text_bytes(figures, skipped, &money_figures));
    return ExitStatus::Done;
}

} // namespace

Command season_command() {
    return {
        .name = "season",
        .synopsis = "season FILE|FOLDER... [--format text|json|csv]\n"
                    "       [--book BOOK [--commission PCT]]\n"
                    "                                  how the ratings did over many databases,\n"
                    "                                  in money too with the book",
        .description =
            "Reads every database named, and every .gxd file of each folder named, as Open\n"
            "Database does, and prints how the ratings did over all of them: how often each\n"
            "rank won, the top rated by field size, by its lead over the second, by position "
            "in\nthe betting, by course and by month, each with a 95% interval (Wilson), the\n"
            "suggested bets' points and the longest losing run of the top rated. Only races\n"
            "with a winner entered and a rated runner count. Files that are not databases "
            "are\nskipped and listed.\n\n"
            "With --book the figures are in money too, from the book's prices at level stakes "
            "of\none point: each rank 1 to 5, the suggested bets (4 points or 2 and 2, as the "
            "race\neditor suggests them), the SP favourite of the same races, the top rated by "
            "SP, and\nthe money of the top rated by field size, lead, course and month: bets, "
            "wins, strike\nrate, stakes, profit and ROI at SP and at the exchange's price less "
            "its commission,\nA/E, the longest losing run against the one to expect, the "
            "largest drawdown. A\nnon-runner's or void race's bet is void; a bet without an SP "
            "only counts as unpriced.",
        .arguments = "FILE|FOLDER",
        .arguments_help = "Databases (.gxd) or folders of them.",
        .arguments_syntax = "FILE|FOLDER...",
        .options = {{"format", "text (the default), json or csv.", "FORMAT", "text"},
                    book_option("The money figures from this book's prices and outcomes."),
                    {"commission",
                     "The exchange's commission on winnings, in percent (the book's setting, "
                     "5 unless set otherwise).",
                     "PCT"}},
        .statuses = {ExitStatus::Done, ExitStatus::FileError, ExitStatus::NothingDone,
                     ExitStatus::Usage},
        .run = run_season,
    };
}

} // namespace gallopex::cli
