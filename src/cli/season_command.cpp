// gallopex-cli season FILE|FOLDER... [--format text|json|csv]: the track record of the ratings
// over every database named and every .gxd file of the folders named. Files that are not
// databases are skipped and named on stderr (and in the output). Exit 0 when at least one
// database was read, 1 when none was.
#include "cli_common.h"
#include "commands.h"
#include "season_output.h"

#include "analysis/season_tables.h"
#include "commands/season_reading.h"
#include "qt_text/latin1.h"

namespace gallopex::cli {

int run_season(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads every database named, and every .gxd file of each folder named, as Open\n"
        "Database does, and prints how the ratings did over all of them: how often each\n"
        "rank won, the top rated by field size, by its lead over the second, by position in\n"
        "the betting, by course and by month, each with a 95% interval (Wilson), the\n"
        "suggested bets' points and the longest losing run of the top rated. Only races\n"
        "with a winner entered and a rated runner count. Files that are not databases are\n"
        "skipped and listed. Exit status 0 when a database was read, 1 when none was.");
    parser.addPositionalArgument("FILE|FOLDER", "Databases (.gxd) or folders of them.",
                                 "FILE|FOLDER...");
    const QCommandLineOption format("format", "text (the default), json or csv.", "FORMAT", "text");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOptions({format, help});
    if (!parser.parse(QStringList{"gallopex-cli"} + arguments))
        return usage_error(parser, "season", parser.errorText());
    if (parser.isSet(help)) {
        write_out(stdout, help_text(parser, "season").toLocal8Bit());
        return EXIT_LOADED;
    }
    if (parser.positionalArguments().isEmpty())
        return usage_error(parser, "season", "a FILE or FOLDER is needed");
    const QString chosen = parser.value(format);
    if (chosen != "text" && chosen != "json" && chosen != "csv")
        return usage_error(parser, "season", "--format must be text, json or csv");

    SeasonFiles files;
    for (const QString& argument : parser.positionalArguments())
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
        return EXIT_NOT_RECOGNISED;
    }

    const SeasonFigures figures = tally.figures();
    if (chosen == "json")
        write_out(stdout, season_json(figures, skipped));
    else if (chosen == "csv") // the skipped files are on stderr only
        write_out(stdout, to_qt(season_csv(figures)).toUtf8());
    else
        write_out(stdout, season_text_bytes(figures, skipped));
    return EXIT_LOADED;
}

} // namespace gallopex::cli
