// gallopex-cli export FILE --format json        the loaded database as JSON on stdout
// gallopex-cli export FILE... --format csv      the entered runners of every database as
//                                               one CSV table on stdout
// gallopex-cli export FILE --format gxd -o OUT  the loaded database written to OUT
// Loading follows Open Database (exit 1 not recognised, 2 File Error); a failed write
// is a File Error too. A CSV export goes on past a file that does not load, and ends with
// the status of the first such file.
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

int export_json(const Model& model) {
    const QByteArray json = QJsonDocument(database_json(model)).toJson(QJsonDocument::Indented);
    write_out(stdout, json);
    return EXIT_LOADED;
}

// The database's single-byte text goes to spreadsheets as UTF-8; a file's name stands as it
// is named, its bytes unchanged. One FILE gives the runner columns it always gave, unless
// the season's columns are asked for.
int export_csv(const QStringList& files, CsvColumns columns) {
    write_out(stdout, csv_header(columns));
    int status = EXIT_LOADED;
    for (const QString& file : files) {
        const std::string path = path_argument(file);
        LoadedDatabase loaded = load_database(path, stderr);
        if (loaded.status != EXIT_LOADED) {
            // Not every message names its file: among several, say which was left out.
            if (files.size() > 1)
                write_out(stderr, "gallopex-cli export: skipped " + path + "\n");
            if (status == EXIT_LOADED)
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

int export_gxd(const Model& model, const std::string& output) {
    if (auto error = write_database_file(output, model)) {
        print_message(stderr, file_error_message(*error, WHILE_WRITING, output));
        return EXIT_FILE_ERROR;
    }
    return EXIT_LOADED;
}

} // namespace

int run_export(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a database as Open Database does and writes it out again:\n"
        "  --format json         as JSON on standard output\n"
        "  --format csv          the entered runners as CSV on standard output, a row\n"
        "                        per runner; several FILEs make one table whose rows\n"
        "                        also give the file, the meeting's creation date, the\n"
        "                        race's place in its meeting, the runners declared and\n"
        "                        the top weight (lb): the season's columns\n"
        "  --format gxd -o OUT   as a database file, replacing OUT in one step");
    parser.addPositionalArgument("FILE", "The database file (.gxd); several for csv.", "FILE...");
    const QCommandLineOption format("format", "json, csv or gxd.", "FORMAT");
    const QCommandLineOption output({"o", "output"}, "The file to write (gxd).", "OUT");
    const QCommandLineOption season_columns("season-columns",
                                            "The season's columns in the CSV also for one FILE.");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOptions({format, output, season_columns, help});
    if (!parser.parse(QStringList{"gallopex-cli"} + arguments))
        return usage_error(parser, "export", parser.errorText());
    if (parser.isSet(help)) {
        write_out(stdout, help_text(parser, "export").toLatin1());
        return EXIT_LOADED;
    }
    const QString chosen = parser.value(format);
    if (chosen != "json" && chosen != "csv" && chosen != "gxd")
        return usage_error(parser, "export", "--format must be json, csv or gxd");
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty() || (chosen != "csv" && files.size() != 1))
        return usage_error(parser, "export",
                           chosen == "csv" ? "a FILE is needed" : "one FILE is needed");
    if (chosen == "gxd" && parser.value(output).isEmpty())
        return usage_error(parser, "export", "--format gxd needs -o OUT");
    if (chosen != "gxd" && parser.isSet(output))
        return usage_error(parser, "export", "-o is for --format gxd");
    if (chosen != "csv" && parser.isSet(season_columns))
        return usage_error(parser, "export", "--season-columns is for --format csv");

    if (chosen == "csv")
        return export_csv(files, files.size() > 1 || parser.isSet(season_columns)
                                     ? CsvColumns::Season
                                     : CsvColumns::Runner);
    LoadedDatabase loaded = load_database(path_argument(files.first()), stderr);
    if (loaded.status != EXIT_LOADED)
        return loaded.status;
    if (chosen == "json")
        return export_json(*loaded.model);
    return export_gxd(*loaded.model, path_argument(parser.value(output)));
}

} // namespace gallopex::cli
