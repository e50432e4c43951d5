// gallopex-cli report FILE: a readable report of the database for people, on stdout.
// Loading follows Open Database.
#include "cli_common.h"
#include "commands.h"
#include "text_report.h"

#include "qt_text/latin1.h"

namespace gallopex::cli {

namespace {

ExitStatus run_report(const CommandLine& line) {
    if (line.positional().size() != 1)
        return line.usage_error("one FILE is needed");

    const QString file = line.positional().first();
    LoadedDatabase loaded = load_database(path_argument(file), stderr);
    if (loaded.status != ExitStatus::Done)
        return loaded.status;
    // The file's name as it is named; the report is single-byte text like the database, and
    // the terminal gets UTF-8.
    write_out(stdout, "Gallopex report: " + path_argument(file) + "\n");
    write_out(stdout, to_qt(text_report(*loaded.model)).toUtf8());
    return ExitStatus::Done;
}

} // namespace

Command report_command() {
    return {
        .name = "report",
        .synopsis = "report FILE                     a readable report of the races and "
                    "predictions",
        .description =
            "Reads a database as Open Database does and prints, per meeting and race, the "
            "runners,\nthe ranking with the suggested bet, the actual result and how the top "
            "two rated\nrunners did, with totals per meeting and for the whole database.",
        .arguments = "FILE",
        .arguments_help = "The database file (.gxd).",
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::Usage},
        .run = run_report,
    };
}

} // namespace gallopex::cli
