// gallopex-cli report FILE: a readable report of the database for people, on stdout.
// Loading follows Open Database (exit 1 not recognised, 2 File Error).
#include "cli_common.h"
#include "commands.h"
#include "text_report.h"

#include "qt_text/latin1.h"

namespace gallopex::cli {

int run_report(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a database as Open Database does and prints, per meeting and race, the runners,\n"
        "the ranking with the suggested bet, the actual result and how the top two rated\n"
        "runners did, with totals per meeting and for the whole database.");
    parser.addPositionalArgument("FILE", "The database file (.gxd).");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOption(help);
    if (!parser.parse(QStringList{"gallopex-cli report"} + arguments))
        return usage_error(parser, "report", parser.errorText());
    if (parser.isSet(help)) {
        write_out(stdout, help_text(parser, "report").toLatin1());
        return EXIT_LOADED;
    }
    if (parser.positionalArguments().size() != 1)
        return usage_error(parser, "report", "one FILE is needed");

    const QString file = parser.positionalArguments().first();
    LoadedDatabase loaded = load_database(path_argument(file), stderr);
    if (loaded.status != EXIT_LOADED)
        return loaded.status;
    // The file's name as it is named; the report is single-byte text like the database, and
    // the terminal gets UTF-8.
    write_out(stdout, "Gallopex report: " + path_argument(file) + "\n");
    write_out(stdout, to_qt(text_report(*loaded.model)).toUtf8());
    return EXIT_LOADED;
}

} // namespace gallopex::cli
