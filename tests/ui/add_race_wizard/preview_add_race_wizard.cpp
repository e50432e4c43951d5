// Opens the add-race wizard over a main window on the real platform, for looking at it by
// eye and for the screenshots in docs/screenshots:
//   preview_add_race_wizard [stones|pounds|metric]
// The main window holds the meeting Ascot with races at 1:30 and 4:15; the wizard adds a
// race to it, and closing the main window ends the preview.
#include "model/entry_list.h"
#include "platform_qt/qt_platform.h"
#include "race_entries.h"
#include "ui/main/main_window.h"

#include <QApplication>

#include <memory>

using namespace gallopex;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString units = application.arguments().value(1, QStringLiteral("stones"));
    QtPlatform platform;
    auto model = std::make_unique<Model>();
    reset_model(*model);
    model->settings.metricset = units == QLatin1String("metric") ? 1 : 0;
    model->settings.poundsonly = units == QLatin1String("pounds") ? 1 : 0;

    ui::MainWindow window(*model, platform);
    const std::string date = datecreate_text(platform.today());
    menu_additem(*model, window, EntryKind::Meeting, "Ascot", date);
    add_race_entry(*model, window, "Ascot", "1:30", 9, 136, date);
    add_race_entry(*model, window, "Ascot", "4:15", 14, 147, date);
    QObject::connect(&window, &ui::MainWindow::closed, &application, &QApplication::quit);
    window.show();

    window.select_row(1);
    window.set_entry_commands(true);
    window.choose_new(ui::MainWindow::NEW_RACE);
    window.create();
    return application.exec();
}
