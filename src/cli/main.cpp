// gallopex-cli: the command-line companion of Gallopex. The first argument names the
// command; the command table (command_table.h) reads the rest.
#include "cli_common.h"
#include "command_table.h"

#include "storage/process_guards.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    gallopex::reserve_standard_descriptors();
    gallopex::ignore_file_size_signal();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("gallopex-cli");
    // Whatever the command printed must have reached its destination.
    const gallopex::cli::ExitStatus status = gallopex::cli::finish_output(
        gallopex::cli::run_command_line(gallopex::cli::arguments_of(argc, argv)));
    return static_cast<int>(status);
}
