// The main window opens the season figures (Graph > Season Figures).
#include "ui/main/main_window.h"
#include "ui/season/season_window.h"

#include <QAction>

namespace gallopex::ui {

void MainWindow::season_figures() {
    if (model_.state.window_level > 0)
        return;
    const bool entry_commands = entry_commands_on();
    set_entry_commands(false);
    model_.state.window_level = 1;
    open_season_figures(entry_commands);
}

void MainWindow::season_figures_closed(bool entry_commands) {
    child_window_closed();
    set_entry_commands(entry_commands);
}

void MainWindow::open_season_figures(bool entry_commands) {
    auto* season = new SeasonWindow(model_, platform_, this);
    connect(season, &SeasonWindow::closed, this,
            [this, entry_commands] { season_figures_closed(entry_commands); });
    // The window goes with the main window when the program ends.
    connect(this, &MainWindow::closed, season, &QWidget::close);
    season->show();
    season->raise();
    season->activateWindow();
}

} // namespace gallopex::ui
