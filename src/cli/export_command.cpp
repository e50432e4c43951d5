// gallopex-cli export FILE --format json        the loaded database as JSON on stdout
// gallopex-cli export FILE... --format csv      the entered runners of every database as
//                                               one CSV table on stdout
// gallopex-cli export FILE --format gxd -o OUT  the loaded database written to OUT
// Loading follows Open Database; a failed write is a File Error. A CSV export goes on past
// a file that does not load, and ends with the status of the first such file.
#include "cli_common.h"
#include "commands.h"
#include "json_export.h"
#include "text_report.h"

#include "commands/file_commands.h"
#include "model/csv_text.h"
#include "qt_text/latin1.h"
#include "storage/database_file.h"

#include <QJsonDocument>

namespace gallopex::cli {

namespace {

ExitStatus export_json(const Model& model) {
    const QByteArray json = QJsonDocument(database_json(model)).toJson(QJsonDocument::Indented);
    write_out(stdout, json);
    return ExitStatus::Done;
}

// The database's single-byte text goes to spreadsheets as UTF-8; a file's name stands as it
// is named, its bytes unchanged. One FILE gives the runner columns it always gave, unless
// the season's columns are asked for.
ExitStatus export_csv(const QStringList& files, CsvColumns columns) {
    write_out(stdout, csv_header(columns));
    ExitStatus status = ExitStatus::Done;
    for (const QString& file : files) {
        const std::string path = path_argument(file);
        LoadedDatabase loaded = load_database(path, stderr);
        if (loaded.status != ExitStatus::Done) {
            // Not every message names its file: among several, say which was left out.
            if (files.size() > 1)
                write_out(stderr, "gallopex-cli export: skipped " + path + "\n");
            if (status == ExitStatus::Done)
                status = loaded.status;
            continue;
        }
        const std::string file_cell = columns == CsvColumns::Season ? csv_text(path) + "," : "";
        for (const std::string& row : csv_rows(*loaded.model, columns)) {
            write_out(stdout, file_cell);
            write_out(stdout, to_qt(row + "\r\n").toUtf8());
        }
    }
    return status;
}

ExitStatus export_gxd(const Model& model, const std::string& output) {
    if (auto error = write_database_file(output, model)) {
        print_message(stderr, file_error_message(*error, WHILE_WRITING, output));
        return ExitStatus::FileError;
    }
    return ExitStatus::Done;
}

ExitStatus run_export(const CommandLine& line) {
    const QString chosen = line.value("format");
    if (chosen != "json" && chosen != "csv" && chosen != "gxd")
        return line.usage_error("--format must be json, csv or gxd");
    const QStringList files = line.positional();
    if (files.isEmpty() || (chosen != "csv" && files.size() != 1))
        return line.usage_error(chosen == "csv" ? "a FILE is needed" : "one FILE is needed");
    if (chosen == "gxd" && line.value("output").isEmpty())
        return line.usage_error("--format gxd needs -o OUT");
    if (chosen != "gxd" && line.is_set("output"))
        return line.usage_error("-o is for --format gxd");
    if (chosen != "csv" && line.is_set("season-columns"))
        return line.usage_error("--season-columns is for --format csv");

    if (chosen == "csv")
        return export_csv(files, files.size() > 1 || line.is_set("season-columns")
                                     ? CsvColumns::Season
                                     : CsvColumns::Runner);
    LoadedDatabase loaded = load_database(path_argument(files.first()), stderr);
    if (loaded.status != ExitStatus::Done)
        return loaded.status;
    if (chosen == "json")
        return export_json(*loaded.model);
    return export_gxd(*loaded.model, path_argument(line.value("output")));
}

} // namespace

Command export_command() {
    return {
        .name = "export",
        .synopsis = "export FILE --format json|csv|gxd\n"
                    "                                  print it as JSON or CSV, or write it "
                    "with -o OUT;\n"
                    "                                  CSV takes several FILEs into one table",
        .description =
            "Reads a database as Open Database does and writes it out again:\n"
            "  --format json         as JSON on standard output\n"
            "  --format csv          the entered runners as CSV on standard output, a row\n"
            "                        per runner; several FILEs make one table whose rows\n"
            "                        also give the file, the meeting's creation date, the\n"
            "                        race's place in its meeting, the runners declared and\n"
            "                        the top weight (lb): the season's columns\n"
            "  --format gxd -o OUT   as a database file, replacing OUT in one step",
        .arguments = "FILE",
        .arguments_help = "The database file (.gxd); several for csv.",
        .arguments_syntax = "FILE...",
        .options = {{"format", "json, csv or gxd.", "FORMAT"},
                    {{"o", "output"}, "The file to write (gxd).", "OUT"},
                    {"season-columns", "The season's columns in the CSV also for one FILE."}},
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::Usage},
        .run = run_export,
    };
}

} // namespace gallopex::cli
