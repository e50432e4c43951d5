// Gallopex: horse race betting analyser.
#include "model/model.h"
#include "platform_qt/qt_platform.h"
#include "storage/process_guards.h"
#include "ui/main/main_window.h"
#include "version/version.h"

#include <QApplication>
#include <memory>
#include <string>

int main(int argc, char* argv[]) {
    gallopex::reserve_standard_descriptors();
    gallopex::ignore_file_size_signal();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gallopex"));
    QApplication::setApplicationVersion(QLatin1String(gallopex::program_version));
    QApplication::setDesktopFileName(QStringLiteral("gallopex"));

    gallopex::QtPlatform platform;
    auto model = std::make_unique<gallopex::Model>();
    gallopex::ui::MainWindow window(*model, platform);
    // Closing the main window ends the program, whatever other window is still open.
    QObject::connect(&window, &gallopex::ui::MainWindow::closed, &application, &QApplication::quit,
                     Qt::QueuedConnection);

    // The database to open is everything after the program's name, joined by blanks, byte
    // for byte (a name need not be UTF-8). QApplication has taken out its own options.
    std::string command_line;
    for (int i = 1; i < argc; ++i)
        command_line += (i > 1 ? " " : "") + std::string(argv[i]);
    window.start_up(command_line);
    window.show();
    return application.exec();
}
