// gallopex-cli import CARD.csv -o OUT.gxd              a new database from a race card
// gallopex-cli import CARD.csv --into DB.gxd -o OUT.gxd   the card added to a copy of DB
// gallopex-cli import --into DB.gxd --results R.csv -o OUT.gxd   the actual results
// --date YYYY-MM-DD dates a card that has no date column; --units stones|pounds|kg are the
// weight units of the database written (stones and pounds unless --into gives others);
// --dry-run prints the preview and writes nothing. Problems go to stderr, one a line with
// the file's line number. Rows left out, or one of the two sheets refused as a whole, end
// with ExitStatus::LeftOut; a run that imported nothing with ExitStatus::NothingDone.
#include "cli_common.h"
#include "commands.h"

#include "commands/file_commands.h"
#include "import/card_import.h"
#include "import/card_plan.h"
#include "import/import_preview.h"
#include "import/results_plan.h"
#include "qt_text/latin1.h"
#include "storage/database_file.h"
#include "storage/regular_file.h"

#include <QDate>

#include <variant>

namespace gallopex::cli {

namespace {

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

// What the command line asks for; paths as the file system's bytes.
struct ImportRequest {
    std::optional<std::string> card, results, into;
    std::string output; // empty on a dry run
    Date card_date;
    std::optional<WeightUnits> units;
    bool dry_run = false;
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
    bool left_out = false; // rows, or a whole sheet
};

// Shows a sheet's preview (on a dry run) and its problems, and counts what its plan brings.
template <typename Plan>
void report_sheet(const std::string& path, const ImportPreview& preview, const Plan& plan,
                  const ImportRequest& request, ImportTally& tally) {
    if (request.dry_run)
        print_text(stdout, preview_text(preview));
    print_problems(path, preview);
    tally.left_out = tally.left_out || plan.rows_left_out() > 0 || !plan.can_import();
    tally.imported = tally.imported || plan.can_import();
}

// False when the card could not be read (the File Error printed).
bool import_card_sheet(const ImportRequest& request, Model& model, ImportTally& tally) {
    CsvTable table;
    if (!read_sheet(*request.card, table))
        return false;
    const CardPlan plan = plan_card(table, {request.card_date, free_entries(model)});
    report_sheet(*request.card, card_preview(plan, model.settings), plan, request, tally);
    if (plan.can_import())
        import_card(model, plan);
    return true;
}

// False when the results sheet could not be read (the File Error printed).
bool import_results_sheet(const ImportRequest& request, Model& model, ImportTally& tally) {
    CsvTable table;
    if (!read_sheet(*request.results, table))
        return false;
    const ResultsPlan plan = plan_results(table, model);
    report_sheet(*request.results, results_preview(plan), plan, request, tally);
    if (plan.can_import())
        import_results(model, plan);
    return true;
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
    if (!request.dry_run && !write_output(*model, request.output))
        return ExitStatus::FileError;
    return tally.left_out ? ExitStatus::LeftOut : ExitStatus::Done;
}

} // namespace

Command import_command() {
    return {
        .name = "import",
        .synopsis = "import CARD.csv -o OUT.gxd [--into DB.gxd] [--results R.csv] [--date D]\n"
                    "       [--units stones|pounds|kg] [--dry-run]\n"
                    "                                  race cards and results from CSV files",
        .description =
            "Imports a race card (CSV, a row per runner) into a database, every runner "
            "checked\nand rated as the wizards do, and the actual results from a CSV sheet.",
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
                    {"dry-run", "Print what would be imported; write nothing."}},
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::LeftOut, ExitStatus::NothingDone, ExitStatus::Usage},
        .run = run_import,
    };
}

} // namespace gallopex::cli
