// gallopex-cli import CARD.csv -o OUT.gxd              a new database from a race card
// gallopex-cli import CARD.csv --into DB.gxd -o OUT.gxd   the card added to a copy of DB
// gallopex-cli import --into DB.gxd --results R.csv -o OUT.gxd   the actual results
// --date YYYY-MM-DD dates a card that has no date column; --units stones|pounds|kg are the
// weight units of the database written (stones and pounds unless --into gives others);
// --dry-run prints the preview and writes nothing. Problems go to stderr, one a line with
// the file's line number. Rows left out, or one of the two sheets refused as a whole, end
// with ExitStatus::LeftOut; a run that imported nothing with ExitStatus::NothingDone.
// --book BOOK keeps the card's odds as forecast prices and the results sheet's prices and
// outcome codes in the book, in one write after the database is written; a price that
// cannot be kept is a problem like a row left out.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"

#include "commands/file_commands.h"
#include "import/card_import.h"
#include "import/card_plan.h"
#include "import/card_prices.h"
#include "import/import_preview.h"
#include "import/results_plan.h"
#include "qt_text/latin1.h"
#include "storage/database_file.h"
#include "storage/regular_file.h"

#include <QDate>

#include <variant>

namespace gallopex::cli {

namespace {

// A CSV file as the windows read it; false (with the File Error printed) when it cannot be.
bool read_sheet(const std::string& path, CsvTable& table) {
    std::string bytes;
    if (const std::optional<FileError> error = read_regular_file(path, CARD_MAX_BYTES, bytes)) {
        print_message(stderr, file_error_message(*error, WHILE_OPENING, path));
        return false;
    }
    table = read_csv(std::move(bytes));
    return true;
}

void print_problems(const std::string& path, const ImportPreview& preview) {
    for (const std::string& heading : preview.ignored_columns)
        print_utf8(stderr, path + ": the column \"" + heading + "\" is ignored\n");
    if (preview.ignored_more > 0)
        print_utf8(stderr, path + ": ... and " + grouped_count(preview.ignored_more) +
                               " more columns are ignored\n");
    for (const ImportProblem& problem : preview.problems)
        print_utf8(stderr, path + ": " + problem_line(problem) + "\n");
    if (preview.refusal)
        print_utf8(stderr, path + ": " + *preview.refusal + "\n");
}

std::optional<WeightUnits> units_named(const QString& name) {
    if (name == QLatin1String("stones"))
        return WeightUnits::StonesPounds;
    if (name == QLatin1String("pounds"))
        return WeightUnits::PoundsOnly;
    if (name == QLatin1String("kg"))
        return WeightUnits::Kilograms;
    return std::nullopt;
}

void use_units(Settings& settings, WeightUnits units) {
    settings.metricset = units == WeightUnits::Kilograms ? 1 : 0;
    settings.poundsonly = units == WeightUnits::PoundsOnly ? 1 : 0;
}

Date today() {
    const QDate date = QDate::currentDate();
    return {date.year(), date.month(), date.day()};
}

// What the command line asks for; paths as the file system's bytes.
struct ImportRequest {
    std::optional<std::string> card, results, into;
    std::string output; // empty on a dry run
    Date card_date;
    std::optional<WeightUnits> units;
    bool dry_run = false;
    bool book = false; // --book given
};

// The request, or the first problem with the arguments.
std::variant<ImportRequest, QString> read_request(const CommandLine& line) {
    const QStringList positional = line.positional();
    if (positional.size() > 1)
        return "one CARD at most";
    if (positional.isEmpty() && !line.is_set("results"))
        return "a CARD or --results is needed";
    ImportRequest request;
    request.dry_run = line.is_set("dry-run");
    request.book = line.is_set("book");
    if (!request.dry_run && line.value("output").isEmpty())
        return "-o OUT is needed (or --dry-run)";
    request.card_date = today();
    if (line.is_set("date")) {
        const QDate given = QDate::fromString(line.value("date"), QStringLiteral("yyyy-MM-dd"));
        if (!given.isValid())
            return "--date must be a day written YYYY-MM-DD";
        request.card_date = {given.year(), given.month(), given.day()};
    }
    if (line.is_set("units")) {
        request.units = units_named(line.value("units"));
        if (!request.units)
            return "--units must be stones, pounds or kg";
    }
    if (!positional.isEmpty())
        request.card = path_argument(positional.first());
    if (line.is_set("results"))
        request.results = path_argument(line.value("results"));
    if (line.is_set("into"))
        request.into = path_argument(line.value("into"));
    if (!request.dry_run)
        request.output = path_argument(line.value("output"));
    return request;
}

// The database the sheets go into: a copy of --into's, or a new one; in the units asked for.
ExitStatus open_target(const ImportRequest& request, std::unique_ptr<Model>& model) {
    if (request.into) {
        LoadedDatabase loaded = load_database(*request.into, stderr);
        if (loaded.status != ExitStatus::Done)
            return loaded.status;
        model = std::move(loaded.model);
    } else {
        model = std::make_unique<Model>();
        reset_model(*model);
    }
    // New captions, the preview's weights and the file's units record follow them.
    if (request.units)
        use_units(model->settings, *request.units);
    return ExitStatus::Done;
}

// What the sheets brought, over both.
struct ImportTally {
    bool imported = false;
    bool left_out = false; // rows, or a whole sheet, or prices for the book
    BookWrite book;        // what the book keeps (with --book)
};

// Shows a sheet's preview (on a dry run) and its problems, and counts what its plan brings:
// the database's part, or only the book's (`for_the_book`: prices of places entered before).
template <typename Plan>
void report_sheet(const std::string& path, const ImportPreview& preview, const Plan& plan,
                  const ImportRequest& request, ImportTally& tally, bool for_the_book = false) {
    if (request.dry_run)
        print_utf8(stdout, preview_text(preview));
    print_problems(path, preview);
    const bool taken = plan.can_import() || for_the_book;
    tally.left_out = tally.left_out || plan.rows_left_out() > 0 || !taken;
    tally.imported = tally.imported || taken;
}

// False when the card could not be read (the File Error printed).
bool import_card_sheet(const ImportRequest& request, Model& model, ImportTally& tally) {
    CsvTable table;
    if (!read_sheet(*request.card, table))
        return false;
    const CardPlan plan = plan_card(table, {request.card_date, free_entries(model)});
    report_sheet(*request.card, card_preview(plan, model.settings), plan, request, tally);
    if (plan.can_import() && import_card(model, plan) != 0 && request.book)
        tally.book.prices = card_forecast_prices(plan, *request.card);
    return true;
}

// False when the results sheet could not be read (the File Error printed).
bool import_results_sheet(const ImportRequest& request, Model& model, ImportTally& tally) {
    CsvTable table;
    if (!read_sheet(*request.results, table))
        return false;
    const ResultsPlan plan = plan_results(table, model, {request.book, *request.results});
    report_sheet(*request.results, results_preview(plan), plan, request, tally,
                 plan.has_book_records());
    for (const ImportProblem& problem : plan.book_problems)
        print_utf8(stderr, *request.results + ": " + problem_line(problem) + "\n");
    if (plan.can_import())
        import_results(model, plan);
    if (plan.has_book_records()) {
        tally.book.prices.insert(tally.book.prices.end(), plan.prices.begin(), plan.prices.end());
        tally.book.outcomes = plan.outcomes;
        tally.book.finished = plan.finished;
    }
    tally.left_out = tally.left_out || !plan.book_problems.empty();
    return true;
}

// "book.sqlite: 12 prices added, 0 changed, 0 as they were; 2 outcomes added, ..."
std::string book_summary(const std::string& path, const BookWriteCounts& counts) {
    return path + ": " + std::to_string(counts.prices_added) + " prices added, " +
           std::to_string(counts.prices_changed) + " changed, " +
           std::to_string(counts.prices_unchanged) + " as they were; " +
           std::to_string(counts.outcomes_added) + " outcomes added, " +
           std::to_string(counts.outcomes_changed) + " changed, " +
           std::to_string(counts.outcomes_unchanged) + " as they were, " +
           std::to_string(counts.outcomes_removed) + " removed\n";
}

// What a dry run would keep in the book.
std::string book_preview(const BookWrite& write) {
    int counts[3] = {0, 0, 0}; // forecast, SP, exchange
    for (const PriceRecord& price : write.prices)
        ++counts[price.kind == PriceKind::Forecast ? 0 : price.kind == PriceKind::Sp ? 1 : 2];
    return "For the book: " + std::to_string(counts[0]) + " forecast prices, " +
           std::to_string(counts[1]) + " SPs, " + std::to_string(counts[2]) + " exchange prices, " +
           std::to_string(write.outcomes.size()) + " outcomes\n";
}

// Writes the database to -o OUT, as the program saves; false with the File Error printed.
bool write_output(const Model& model, const std::string& output) {
    if (const std::optional<FileError> error = write_database_file(output, model)) {
        print_message(stderr, file_error_message(*error, WHILE_WRITING, output));
        return false;
    }
    return true;
}

ExitStatus run_import(const CommandLine& line) {
    const std::variant<ImportRequest, QString> read = read_request(line);
    if (const QString* problem = std::get_if<QString>(&read))
        return line.usage_error(*problem);
    const ImportRequest& request = std::get<ImportRequest>(read);

    // A book that cannot be used stops the import before anything is written.
    OpenedBook book;
    if (request.book && !request.dry_run) {
        book = open_book_option(line, true);
        if (book.status != ExitStatus::Done)
            return book.status;
    }
    std::unique_ptr<Model> model;
    if (const ExitStatus opened = open_target(request, model); opened != ExitStatus::Done)
        return opened;
    ImportTally tally;
    if (request.card && !import_card_sheet(request, *model, tally))
        return ExitStatus::FileError;
    if (request.results && !import_results_sheet(request, *model, tally))
        return ExitStatus::FileError;
    if (!tally.imported)
        return ExitStatus::NothingDone;
    if (request.dry_run && request.book)
        write_out(stdout, book_preview(tally.book));
    if (!request.dry_run && !write_output(*model, request.output))
        return ExitStatus::FileError;
    if (book.book) {
        const BookWriteResult written = book.book->write(tally.book);
        if (written.error) {
            print_book_error(*written.error);
            return ExitStatus::FileError;
        }
        write_out(stdout, book_summary(book.book->path(), written.counts));
    }
    return tally.left_out ? ExitStatus::LeftOut : ExitStatus::Done;
}

} // namespace

Command import_command() {
    return {
        .name = "import",
        .synopsis = "import CARD.csv -o OUT.gxd [--into DB.gxd] [--results R.csv] [--date D]\n"
                    "       [--units stones|pounds|kg] [--book BOOK] [--dry-run]\n"
                    "                                  race cards and results from CSV files",
        .description =
            "Imports a race card (CSV, a row per runner) into a database, every runner "
            "checked\nand rated as the wizards do, and the actual results from a CSV sheet. "
            "With --book,\nthe card's odds are kept in the book as forecast prices, and the "
            "results sheet's\nstarting prices (sp; dec, spdec or decimalsp where sp is empty), "
            "exchange prices\n(bsp, exchange or exchangesp) and outcome codes (NR, PU, F, UR, "
            "BD, RO, SU, CO, DSQ,\nVOID in the place column) too: all in one write, after the "
            "database is written.",
        .arguments = "CARD",
        .arguments_help = "The race card (.csv); may be left out with --results.",
        .arguments_syntax = "[CARD]",
        .options = {{{"o", "output"}, "The database file to write.", "OUT"},
                    {"into", "Add to a copy of this database (.gxd).", "DB"},
                    {"results", "Fill actual results from this CSV sheet.", "RESULTS"},
                    {"date", "The date of a card without dates (YYYY-MM-DD).", "DATE"},
                    {"units",
                     "The weight units of the database written: stones (stones and pounds, the "
                     "default), pounds (pounds only) or kg (kilograms). With --into, that "
                     "database's units unless this is given.",
                     "UNITS"},
                    book_option("Keep the card's odds and the results sheet's prices and outcomes "
                                "in this book, made when there is none."),
                    {"dry-run", "Print what would be imported; write nothing."}},
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::LeftOut, ExitStatus::NothingDone, ExitStatus::Usage},
        .run = run_import,
    };
}

} // namespace gallopex::cli
