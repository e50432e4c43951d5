// gallopex-cli: the command-line companion of Gallopex. The first argument names the
// command; the command table (command_table.h) reads the rest.
#include "cli_common.h"
#include "command_table.h"

#include "storage/process_guards.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    gallopex::reserve_standard_descriptors();
    gallopex::ignore_file_size_signal();
    // The evening sheet is drawn with fonts, which need the graphical side of Qt; it shows
    // no window, so it needs no display either.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && std::strcmp(argv[1], "sheet") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // What the graphical side says of its setting up (a runtime folder not set, say) is
        // no concern of the command's; its errors are still said, as every command says
        // them.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        });
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("gallopex-cli");
    // Whatever the command printed must have reached its destination.
    const gallopex::cli::ExitStatus status = gallopex::cli::finish_output(
        gallopex::cli::run_command_line(gallopex::cli::arguments_of(argc, argv)));
    return static_cast<int>(status);
}
