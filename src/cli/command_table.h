// The commands of gallopex-cli in one table: each names its options and arguments, the exit
// statuses it can end with and the function that does its work. One parser reads every
// command's arguments, one printer gives every help and every usage error.
#pragma once

#include "exit_status.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace gallopex::cli {

class CommandLine;

// How a command reports wrong arguments on stderr.
enum class UsageErrors {
    WithHelp, // "gallopex-cli COMMAND: PROBLEM", a blank line and the command's help
    OneLine,  // "gallopex-cli COMMAND: ARGUMENT: PROBLEM" alone, for scripts calling it often
};

struct Command {
    QString name{};        // as typed: "check"
    QString synopsis{};    // its lines under "Commands:" in the program's usage
    QString description{}; // the top of its --help
    // The positional arguments: name, description and the syntax the usage line shows;
    // none when the name is empty.
    QString arguments{}, arguments_help{}, arguments_syntax{};
    QList<QCommandLineOption> options{}; // every command also takes -h, --help
    std::vector<ExitStatus> statuses{};  // those it can end with, listed in its --help
    UsageErrors usage_errors = UsageErrors::WithHelp;
    ExitStatus (*run)(const CommandLine& line) = nullptr;
};

// A command's arguments, read against its options.
class CommandLine {
public:
    CommandLine(const Command& command, const QCommandLineParser& parser)
        : command_(command), parser_(parser) {}

    bool is_set(const QString& option) const { return parser_.isSet(option); }
    QString value(const QString& option) const { return parser_.value(option); }
    QStringList positional() const { return parser_.positionalArguments(); }

    // Prints `problem` the way the command reports wrong arguments; returns
    // ExitStatus::Usage.
    ExitStatus usage_error(const QString& problem) const;

private:
    const Command& command_;
    const QCommandLineParser& parser_;
};

// Runs the command named first in `arguments` (those after the program's name); prints the
// program's usage for no command, an unknown one or --help.
ExitStatus run_command_line(QStringList arguments);

} // namespace gallopex::cli
