// gallopex-cli check FILE: reads FILE as Open Database does and prints what the program
// would show.
#include "cli_common.h"
#include "commands.h"

namespace gallopex::cli {

namespace {

ExitStatus run_check(const CommandLine& line) {
    if (line.positional().size() != 1)
        return line.usage_error("one FILE is needed");
    return load_database(path_argument(line.positional().first()), stdout).status;
}

} // namespace

Command check_command() {
    return {
        .name = "check",
        .synopsis = "check FILE                      read a database",
        .description = "Reads a database as Open Database does and prints the message the "
                       "program would show.",
        .arguments = "FILE",
        .arguments_help = "The database file (.gxd).",
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::Usage},
        .run = run_check,
    };
}

} // namespace gallopex::cli
