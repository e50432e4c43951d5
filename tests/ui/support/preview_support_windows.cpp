// Shows one of the small windows on the real platform, for looking at them by eye and for
// the screenshots in docs/screenshots:
//   preview_support_windows options|about|welcome|help [topic]|popup [topic]
#include "platform_qt/qt_platform.h"
#include "ui/support/about_window.h"
#include "ui/support/options_window.h"
#include "ui/support/welcome_window.h"

#include <QApplication>
#include <QTextStream>

using namespace gallopex;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString which = arguments.value(1);
    QtPlatform platform;
    Model model;
    reset_model(model);
    model.settings.meetdata = 1;
    // A typical user's course file (the screenshots should not show the build folder).
    model.settings.datafilename = "/home/sam/Documents/Gallopex/Courses/irish.txt";
    model.settings.soundon = 1;

    if (which == QLatin1String("options")) {
        ui::OptionsWindow window(model, platform);
        return window.exec() == QDialog::Accepted ? 0 : 1;
    }
    if (which == QLatin1String("about")) {
        ui::AboutWindow window(platform);
        return window.exec() == QDialog::Accepted ? 0 : 1;
    }
    if (which == QLatin1String("welcome")) {
        ui::WelcomeWindow window;
        return window.exec() == QDialog::Accepted ? 0 : 1;
    }
    if (which == QLatin1String("help")) {
        platform.show_help_topic(arguments.value(2, QStringLiteral("1")).toInt());
        return application.exec();
    }
    if (which == QLatin1String("popup")) {
        platform.show_help_popup(arguments.value(2, QStringLiteral("15")).toInt());
        return application.exec();
    }
    QTextStream(stderr)
        << "usage: preview_support_windows options|about|welcome|help [topic]|popup [topic]\n";
    return 2;
}
