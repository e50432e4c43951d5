/*
 * Sends gallopex-cli's first argument to one entry of a fixed command table, then parses the
 * remaining arguments with a QCommandLineParser built from that entry's options and positional
 * argument. The command's run function gets a CommandLine that refers to that Command and parser,
 * which both outlive the call. The program's usage, each command's help and the usage errors are
 * all put together here, each help ending with exit_status_help.
 */
#include "command_table.h"

#include "cli_common.h"
#include "commands.h"

#include <string>

namespace gallopex::cli {

namespace {

const std::vector<Command>& command_table() {
    // The table is built once, on first use; its order is the order of the lines under
    // "Commands:".
    static const std::vector<Command> table = {
        backtest_command(), bets_command(),   check_command(),  export_command(),
        import_command(),   model_command(),  prices_command(), rate_command(),
        report_command(),   season_command(), sheet_command()};
    return table;
}

std::string program_usage() {
    std::string usage = "Usage: gallopex-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& command : command_table())
        usage += "  " + command.synopsis.toLatin1().toStdString() + "\n";
    usage += "\n" + exit_status_help(all_exit_statuses());
    usage += "\n'gallopex-cli COMMAND --help' describes a command.\n";
    return usage;
}

// Returns Usage so a caller can return it directly; run_command_line returns Done instead when the
// usage was asked for with --help.
ExitStatus print_program_usage(std::FILE* stream) {
    write_out(stream, program_usage());
    return ExitStatus::Usage;
}

// The parser's help with the usage line naming the command as it is typed ("gallopex-cli
// check [options] FILE"), then the exit statuses.
QByteArray command_help(const Command& command, const QCommandLineParser& parser) {
    QString text = parser.helpText();
    // Qt names the program file in the usage line.
    const qsizetype options = text.indexOf(" [options]");
    // Rewrites "Usage: PROGRAM [options] FILE" to "Usage: gallopex-cli check [options] FILE"; 7 is
    // the length of "Usage: ". The text is left as it is when it does not start that way or has no
    // " [options]".
    if (text.startsWith("Usage: ") && options > 0)
        text.replace(7, options - 7, "gallopex-cli " + command.name);
    return text.toLatin1() + "\n" + QByteArray::fromStdString(exit_status_help(command.statuses));
}

// Qt's words for an argument it could not read; a one-line report names the argument.
QString parse_problem(const Command& command, const QCommandLineParser& parser) {
    if (command.usage_errors == UsageErrors::WithHelp)
        return parser.errorText();
    // In OneLine mode the report names the first unknown option with "--", or "arguments" when no
    // option was unknown.
    const QStringList unknown = parser.unknownOptionNames();
    return (unknown.isEmpty() ? QStringLiteral("arguments") : "--" + unknown.first()) + ": " +
           parser.errorText();
}

ExitStatus run_command(const Command& command, const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(command.description);
    if (!command.arguments.isEmpty())
        parser.addPositionalArgument(command.arguments, command.arguments_help,
                                     command.arguments_syntax);
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOptions(command.options);
    parser.addOption(help);
    const CommandLine line(command, parser);
    // QCommandLineParser expects the program's name first, so "gallopex-cli" is put in front of
    // the arguments.
    if (!parser.parse(QStringList{"gallopex-cli"} + arguments))
        return line.usage_error(parse_problem(command, parser));
    // --help is checked before the command runs, so it works even when the command's required
    // arguments are missing.
    if (parser.isSet(help)) {
        write_out(stdout, command_help(command, parser));
        return ExitStatus::Done;
    }
    return command.run(line);
}

} // namespace

ExitStatus CommandLine::usage_error(const QString& problem) const {
    QByteArray text = ("gallopex-cli " + command_.name + ": " + problem + "\n").toLatin1();
    // WithHelp adds a blank line and the command's whole help after the one-line problem.
    if (command_.usage_errors == UsageErrors::WithHelp)
        text += "\n" + command_help(command_, parser_);
    write_out(stderr, text);
    return ExitStatus::Usage;
}

ExitStatus run_command_line(QStringList arguments) {
    if (arguments.isEmpty())
        return print_program_usage(stderr);
    const QString name = arguments.takeFirst();
    // Only -h or --help as the first argument prints the program's usage; after a command name,
    // they print that command's help instead.
    if (name == "-h" || name == "--help") {
        print_program_usage(stdout);
        return ExitStatus::Done;
    }
    // The name must match exactly and with the same case; anything else is an unknown command.
    for (const Command& command : command_table())
        if (name == command.name)
            return run_command(command, arguments);
    write_out(stderr, "gallopex-cli: unknown command '" + name.toLatin1().toStdString() + "'\n\n");
    return print_program_usage(stderr);
}

} // namespace gallopex::cli
