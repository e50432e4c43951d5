// gallopex-cli: the command-line companion of Gallopex. The first argument names the
// subcommand; each subcommand parses the rest itself.
#include "cli_common.h"
#include "commands.h"

#include "storage/process_guards.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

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
     "                                  print it as JSON or CSV, or write it with -o OUT;\n"
     "                                  CSV takes several FILEs into one table"},
    {"import", gallopex::cli::run_import,
     "import CARD.csv -o OUT.gxd [--into DB.gxd] [--results R.csv] [--date D]\n"
     "       [--units stones|pounds|kg] [--dry-run]\n"
     "                                  race cards and results from CSV files"},
    {"rate", gallopex::cli::run_rate,
     "rate --age A --form F1,F2,... --top-weight LB --weight LB --betting B --runners N "
     "--number H\n"
     "                                  rate one runner as the horse wizard does"},
    {"report", gallopex::cli::run_report,
     "report FILE                     a readable report of the races and predictions"},
    {"season", gallopex::cli::run_season,
     "season FILE|FOLDER... [--format text|json|csv]\n"
     "                                  how the ratings did over many databases"},
};

int print_usage(std::FILE* stream) {
    std::string usage = "Usage: gallopex-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Subcommand& subcommand : SUBCOMMANDS)
        usage += std::string("  ") + subcommand.summary + "\n";
    usage += "\n'gallopex-cli COMMAND --help' describes a command.\n";
    gallopex::cli::write_out(stream, usage);
    return 64;
}

// Runs the command named first in `arguments`.
int run(QStringList arguments) {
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
    gallopex::cli::write_out(stderr, "gallopex-cli: unknown command '" +
                                         name.toLatin1().toStdString() + "'\n\n");
    return print_usage(stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    gallopex::reserve_standard_descriptors();
    gallopex::ignore_file_size_signal();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("gallopex-cli");
    // Whatever the command printed must have reached its destination.
    return gallopex::cli::finish_output(run(gallopex::cli::arguments_of(argc, argv)));
}
