// The season figures as a user opens them from the main window: the Graph menu opened, then
// Season Figures, over a folder of saved evenings; the window read to the end.
#pragma once

#include "fake_platform.h"
#include "ui/main/main_window.h"
#include "ui/season/season_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include <string>

namespace gallopex::ui {

// The window over `folder` ("" for none chosen), once its reading has finished; nothing
// when it did not open.
inline SeasonWindow* open_season_figures(MainWindow& main, FakePlatform& platform,
                                         const std::string& folder) {
    platform.settings[SeasonWindow::FOLDER_SETTING] = folder;
    emit main.menuBar()->actions().at(1)->menu()->aboutToShow();
    main.findChild<QAction*>(QStringLiteral("graph_season_menu"))->trigger();
    // The one just opened: a window closed before may wait to be deleted.
    for (SeasonWindow* season : main.findChildren<SeasonWindow*>()) {
        if (!season->isVisible())
            continue;
        QSignalSpy shown(season, &SeasonWindow::figures_shown);
        if (!shown.wait(20000))
            qWarning("the figures were not shown");
        return season;
    }
    return nullptr;
}

} // namespace gallopex::ui
