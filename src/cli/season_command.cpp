// gallopex-cli season FILE|FOLDER... [--format text|json|csv]: the track record of the ratings
// over every database named and every .gxd file of the folders named. Files that are not
// databases are skipped and named on stderr (and in the output); when no database was read
// there was nothing to do.
#include "cli_common.h"
#include "commands.h"
#include "season_output.h"

#include "analysis/season_tables.h"
#include "commands/season_reading.h"
#include "qt_text/latin1.h"

namespace gallopex::cli {

namespace {

ExitStatus run_season(const CommandLine& line) {
    if (line.positional().isEmpty())
        return line.usage_error("a FILE or FOLDER is needed");
    const QString chosen = line.value("format");
    if (chosen != "text" && chosen != "json" && chosen != "csv")
        return line.usage_error("--format must be text, json or csv");

    SeasonFiles files;
    for (const QString& argument : line.positional())
        add_path(files, path_argument(argument));
    SeasonTally tally;
    const SeasonRead read = read_season(files.databases, tally);
    std::vector<SkippedFile> skipped = files.skipped;
    skipped.insert(skipped.end(), read.skipped.begin(), read.skipped.end());
    for (const SkippedFile& file : skipped) {
        write_out(stderr, QStringLiteral("gallopex-cli season: skipped %1: %2\n")
                              .arg(path_to_qt(file.path), to_qt(file.reason))
                              .toLocal8Bit());
    }
    if (read.read == 0) {
        write_out(stderr, std::string_view("gallopex-cli season: no database was read\n"));
        return ExitStatus::NothingDone;
    }

    const SeasonFigures figures = tally.figures();
    if (chosen == "json")
        write_out(stdout, season_json(figures, skipped));
    else if (chosen == "csv") // the skipped files are on stderr only
        write_out(stdout, to_qt(season_csv(figures)).toUtf8());
    else
        write_out(stdout, season_text_bytes(figures, skipped));
    return ExitStatus::Done;
}

} // namespace

Command season_command() {
    return {
        .name = "season",
        .synopsis = "season FILE|FOLDER... [--format text|json|csv]\n"
                    "                                  how the ratings did over many databases",
        .description =
            "Reads every database named, and every .gxd file of each folder named, as Open\n"
            "Database does, and prints how the ratings did over all of them: how often each\n"
            "rank won, the top rated by field size, by its lead over the second, by position "
            "in\nthe betting, by course and by month, each with a 95% interval (Wilson), the\n"
            "suggested bets' points and the longest losing run of the top rated. Only races\n"
            "with a winner entered and a rated runner count. Files that are not databases "
            "are\nskipped and listed.",
        .arguments = "FILE|FOLDER",
        .arguments_help = "Databases (.gxd) or folders of them.",
        .arguments_syntax = "FILE|FOLDER...",
        .options = {{"format", "text (the default), json or csv.", "FORMAT", "text"}},
        .statuses = {ExitStatus::Done, ExitStatus::FileError, ExitStatus::NothingDone,
                     ExitStatus::Usage},
        .run = run_season,
    };
}

} // namespace gallopex::cli
