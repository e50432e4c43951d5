// gallopex-cli import CARD.csv -o OUT.gxd              a new database from a race card
// gallopex-cli import CARD.csv --into DB.gxd -o OUT.gxd   the card added to a copy of DB
// gallopex-cli import --into DB.gxd --results R.csv -o OUT.gxd   the actual results
// --date YYYY-MM-DD dates a card that has no date column; --units stones|pounds|kg are the
// weight units of the database written (stones and pounds unless --into gives others);
// --dry-run prints the preview and writes nothing. Problems go to stderr, one a line with
// the file's line number.
// Exit status: 0 everything imported, 3 rows left out (or one of the two sheets refused
// as a whole), 1 nothing could be imported, 2 a file error (a problem that could not be
// written to stderr among them); 64 bad arguments.
#include "cli_common.h"
#include "commands.h"

#include "import/card_import.h"
#include "import/card_plan.h"
#include "import/import_preview.h"
#include "import/results_plan.h"
#include "qt_text/latin1.h"
#include "storage/database_file.h"
#include "storage/file_commands.h"
#include "storage/regular_file.h"

#include <QDate>

namespace gallopex::cli {

namespace {

constexpr int EXIT_ROWS_LEFT_OUT = 3;
constexpr int EXIT_NOTHING_IMPORTED = 1;

// The import's text for people (UTF-8) in the terminal's encoding; a failed write counts.
void print_text(std::FILE* stream, const std::string& text) {
    write_out(stream, utf8_to_qt(text).toLocal8Bit());
}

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
        print_text(stderr, path + ": the column \"" + heading + "\" is ignored\n");
    if (preview.ignored_more > 0)
        print_text(stderr, path + ": ... and " + grouped_count(preview.ignored_more) +
                               " more columns are ignored\n");
    for (const ImportProblem& problem : preview.problems)
        print_text(stderr, path + ": " + problem_line(problem) + "\n");
    if (preview.refusal)
        print_text(stderr, path + ": " + *preview.refusal + "\n");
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

} // namespace

int run_import(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Imports a race card (CSV, a row per runner) into a database, every runner checked\n"
        "and rated as the wizards do, and the actual results from a CSV sheet.\n"
        "Exit status: 0 everything imported, 3 rows left out (or one of the two sheets\n"
        "refused as a whole), 1 nothing could be imported, 2 a file error.");
    parser.addPositionalArgument("CARD", "The race card (.csv); may be left out with --results.",
                                 "[CARD]");
    const QCommandLineOption output({"o", "output"}, "The database file to write.", "OUT");
    const QCommandLineOption into("into", "Add to a copy of this database (.gxd).", "DB");
    const QCommandLineOption results("results", "Fill actual results from this CSV sheet.",
                                     "RESULTS");
    const QCommandLineOption date("date", "The date of a card without dates (YYYY-MM-DD).", "DATE");
    const QCommandLineOption units(
        "units",
        "The weight units of the database written: stones (stones and pounds, the "
        "default), pounds (pounds only) or kg (kilograms). With --into, that database's "
        "units unless this is given.",
        "UNITS");
    const QCommandLineOption dry_run("dry-run", "Print what would be imported; write nothing.");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOptions({output, into, results, date, units, dry_run, help});
    if (!parser.parse(QStringList{"gallopex-cli"} + arguments))
        return usage_error(parser, "import", parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(help_text(parser, "import").toLocal8Bit().constData(), stdout);
        return EXIT_LOADED;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usage_error(parser, "import", "one CARD at most");
    if (positional.isEmpty() && !parser.isSet(results))
        return usage_error(parser, "import", "a CARD or --results is needed");
    if (!parser.isSet(dry_run) && parser.value(output).isEmpty())
        return usage_error(parser, "import", "-o OUT is needed (or --dry-run)");
    Date card_date = today();
    if (parser.isSet(date)) {
        const QDate given = QDate::fromString(parser.value(date), QStringLiteral("yyyy-MM-dd"));
        if (!given.isValid())
            return usage_error(parser, "import", "--date must be a day written YYYY-MM-DD");
        card_date = {given.year(), given.month(), given.day()};
    }
    std::optional<WeightUnits> chosen_units;
    if (parser.isSet(units)) {
        chosen_units = units_named(parser.value(units));
        if (!chosen_units)
            return usage_error(parser, "import", "--units must be stones, pounds or kg");
    }

    std::unique_ptr<Model> model;
    if (parser.isSet(into)) {
        LoadedDatabase loaded = load_database(path_argument(parser.value(into)), stderr);
        if (loaded.status != EXIT_LOADED)
            return EXIT_FILE_ERROR;
        model = std::move(loaded.model);
    } else {
        model = std::make_unique<Model>();
        reset_model(*model);
    }
    // New captions, the preview's weights and the file's units record follow them.
    if (chosen_units)
        use_units(model->settings, *chosen_units);

    bool imported = false;
    bool left_out = false; // rows, or a whole sheet
    if (!positional.isEmpty()) {
        const std::string path = path_argument(positional.first());
        CsvTable table;
        if (!read_sheet(path, table))
            return EXIT_FILE_ERROR;
        const CardPlan plan = plan_card(table, {card_date, free_entries(*model)});
        const ImportPreview preview = card_preview(plan, model->settings);
        if (parser.isSet(dry_run))
            print_text(stdout, preview_text(preview));
        print_problems(path, preview);
        left_out = left_out || plan.rows_left_out() > 0 || !plan.can_import();
        if (plan.can_import()) {
            import_card(*model, plan);
            imported = true;
        }
    }
    if (parser.isSet(results)) {
        const std::string path = path_argument(parser.value(results));
        CsvTable table;
        if (!read_sheet(path, table))
            return EXIT_FILE_ERROR;
        const ResultsPlan plan = plan_results(table, *model);
        const ImportPreview preview = results_preview(plan);
        if (parser.isSet(dry_run))
            print_text(stdout, preview_text(preview));
        print_problems(path, preview);
        left_out = left_out || plan.rows_left_out() > 0 || !plan.can_import();
        if (plan.can_import()) {
            import_results(*model, plan);
            imported = true;
        }
    }

    if (!imported)
        return EXIT_NOTHING_IMPORTED;
    if (!parser.isSet(dry_run)) {
        const std::string out = path_argument(parser.value(output));
        if (const std::optional<FileError> error = write_database_file(out, *model)) {
            print_message(stderr, file_error_message(*error, WHILE_WRITING, out));
            return EXIT_FILE_ERROR;
        }
    }
    return left_out ? EXIT_ROWS_LEFT_OUT : EXIT_LOADED;
}

} // namespace gallopex::cli
