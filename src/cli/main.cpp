// gallopex-cli: the command-line companion of Gallopex. The first argument names the
// subcommand; each subcommand parses the rest itself.
#include "commands.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

struct Subcommand {
    const char* name;
    int (*run)(const QStringList& arguments);
    const char* summary;
};

const Subcommand SUBCOMMANDS[] = {
    {"check", gallopex::cli::run_check, "check FILE                      read a database"},
    {"export", gallopex::cli::run_export,
     "export FILE --format json|csv|gxd\n"
     "                                  print it as JSON or CSV, or write it with -o OUT"},
    {"import", gallopex::cli::run_import,
     "import CARD.csv -o OUT.gxd [--into DB.gxd] [--results R.csv] [--date D] [--dry-run]\n"
     "                                  race cards and results from CSV files"},
    {"rate", gallopex::cli::run_rate,
     "rate --age A --form F1,F2,... --top-weight LB --weight LB --betting B --runners N "
     "--number H\n"
     "                                  rate one runner as the horse wizard does"},
    {"report", gallopex::cli::run_report,
     "report FILE                     a readable report of the races and predictions"},
};

int print_usage(std::FILE* stream) {
    std::fputs("Usage: gallopex-cli COMMAND [ARGUMENTS]\n\nCommands:\n", stream);
    for (const Subcommand& subcommand : SUBCOMMANDS)
        std::fprintf(stream, "  %s\n", subcommand.summary);
    std::fputs("\n'gallopex-cli COMMAND --help' describes a command.\n", stream);
    return 64;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("gallopex-cli");
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return print_usage(stderr);
    const QString name = arguments.takeFirst();
    if (name == "-h" || name == "--help") {
        print_usage(stdout);
        return 0;
    }
    for (const Subcommand& subcommand : SUBCOMMANDS)
        if (name == QLatin1String(subcommand.name))
            return subcommand.run(arguments);
    std::fprintf(stderr, "gallopex-cli: unknown command '%s'\n\n", name.toLocal8Bit().constData());
    return print_usage(stderr);
}
