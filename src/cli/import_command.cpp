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
    table = read_csv(bytes);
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

ExitStatus run_import(const CommandLine& line) {
    const QStringList positional = line.positional();
    if (positional.size() > 1)
        return line.usage_error("one CARD at most");
    if (positional.isEmpty() && !line.is_set("results"))
        return line.usage_error("a CARD or --results is needed");
    if (!line.is_set("dry-run") && line.value("output").isEmpty())
        return line.usage_error("-o OUT is needed (or --dry-run)");
    Date card_date = today();
    if (line.is_set("date")) {
        const QDate given = QDate::fromString(line.value("date"), QStringLiteral("yyyy-MM-dd"));
        if (!given.isValid())
            return line.usage_error("--date must be a day written YYYY-MM-DD");
        card_date = {given.year(), given.month(), given.day()};
    }
    std::optional<WeightUnits> chosen_units;
    if (line.is_set("units")) {
        chosen_units = units_named(line.value("units"));
        if (!chosen_units)
            return line.usage_error("--units must be stones, pounds or kg");
    }

    std::unique_ptr<Model> model;
    if (line.is_set("into")) {
        LoadedDatabase loaded = load_database(path_argument(line.value("into")), stderr);
        if (loaded.status != ExitStatus::Done)
            return loaded.status;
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
            return ExitStatus::FileError;
        const CardPlan plan = plan_card(table, {card_date, free_entries(*model)});
        const ImportPreview preview = card_preview(plan, model->settings);
        if (line.is_set("dry-run"))
            print_text(stdout, preview_text(preview));
        print_problems(path, preview);
        left_out = left_out || plan.rows_left_out() > 0 || !plan.can_import();
        if (plan.can_import()) {
            import_card(*model, plan);
            imported = true;
        }
    }
    if (line.is_set("results")) {
        const std::string path = path_argument(line.value("results"));
        CsvTable table;
        if (!read_sheet(path, table))
            return ExitStatus::FileError;
        const ResultsPlan plan = plan_results(table, *model);
        const ImportPreview preview = results_preview(plan);
        if (line.is_set("dry-run"))
            print_text(stdout, preview_text(preview));
        print_problems(path, preview);
        left_out = left_out || plan.rows_left_out() > 0 || !plan.can_import();
        if (plan.can_import()) {
            import_results(*model, plan);
            imported = true;
        }
    }

    if (!imported)
        return ExitStatus::NothingDone;
    if (!line.is_set("dry-run")) {
        const std::string out = path_argument(line.value("output"));
        if (const std::optional<FileError> error = write_database_file(out, *model)) {
            print_message(stderr, file_error_message(*error, WHILE_WRITING, out));
            return ExitStatus::FileError;
        }
    }
    return left_out ? ExitStatus::LeftOut : ExitStatus::Done;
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
