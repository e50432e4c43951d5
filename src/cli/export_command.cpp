// gallopex-cli export FILE --format json        the loaded database as JSON on stdout
// gallopex-cli export FILE --format csv         its entered runners as CSV on stdout
// gallopex-cli export FILE --format gxd -o OUT  the loaded database written to OUT
// Loading follows Open Database (exit 1 not recognised, 2 File Error); a failed write
// is a File Error too.
#include "cli_common.h"
#include "commands.h"
#include "json_export.h"
#include "text_report.h"

#include "qt_text/latin1.h"
#include "storage/database_file.h"
#include "storage/file_commands.h"

#include <QJsonDocument>

namespace gallopex::cli {

namespace {

int export_json(const Model& model) {
    const QByteArray json = QJsonDocument(database_json(model)).toJson(QJsonDocument::Indented);
    write_out(stdout, json);
    return EXIT_LOADED;
}

// Single-byte text like the database; spreadsheets get UTF-8.
int export_csv(const Model& model) {
    const QByteArray csv = to_qt(csv_export(model)).toUtf8();
    write_out(stdout, csv);
    return EXIT_LOADED;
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
        "  --format csv          its entered runners as CSV on standard output\n"
        "  --format gxd -o OUT   as a database file, replacing OUT in one step");
    parser.addPositionalArgument("FILE", "The database file (.gxd).");
    const QCommandLineOption format("format", "json, csv or gxd.", "FORMAT");
    const QCommandLineOption output({"o", "output"}, "The file to write (gxd).", "OUT");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOptions({format, output, help});
    if (!parser.parse(QStringList{"gallopex-cli"} + arguments))
        return usage_error(parser, "export", parser.errorText());
    if (parser.isSet(help)) {
        write_out(stdout, help_text(parser, "export").toLatin1());
        return EXIT_LOADED;
    }
    if (parser.positionalArguments().size() != 1)
        return usage_error(parser, "export", "one FILE is needed");
    const QString chosen = parser.value(format);
    if (chosen != "json" && chosen != "csv" && chosen != "gxd")
        return usage_error(parser, "export", "--format must be json, csv or gxd");
    if (chosen == "gxd" && parser.value(output).isEmpty())
        return usage_error(parser, "export", "--format gxd needs -o OUT");
    if (chosen != "gxd" && parser.isSet(output))
        return usage_error(parser, "export", "-o is for --format gxd");

    LoadedDatabase loaded =
        load_database(path_argument(parser.positionalArguments().first()), stderr);
    if (loaded.status != EXIT_LOADED)
        return loaded.status;
    if (chosen == "json")
        return export_json(*loaded.model);
    if (chosen == "csv")
        return export_csv(*loaded.model);
    return export_gxd(*loaded.model, path_argument(parser.value(output)));
}

} // namespace gallopex::cli
