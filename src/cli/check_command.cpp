// gallopex-cli check FILE: reads FILE as Open Database does and prints what the program
// would show. Exit status 0 loaded, 1 not recognised, 2 File Error.
#include "cli_common.h"
#include "commands.h"

namespace gallopex::cli {

int run_check(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a database as Open Database does and prints the message the program would "
        "show.\nExit status: 0 loaded, 1 not recognised, 2 File Error.");
    parser.addPositionalArgument("FILE", "The database file (.gxd).");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOption(help);
    if (!parser.parse(QStringList{"gallopex-cli"} + arguments))
        return usage_error(parser, "check", parser.errorText());
    if (parser.isSet(help)) {
        write_out(stdout, help_text(parser, "check").toLatin1());
        return EXIT_LOADED;
    }
    if (parser.positionalArguments().size() != 1)
        return usage_error(parser, "check", "one FILE is needed");

    return load_database(path_argument(parser.positionalArguments().first()), stdout).status;
}

} // namespace gallopex::cli
