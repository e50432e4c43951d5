// The main window opens the race editor for a race (Edit, a double-click on its row), or
// for a new runner of it (New Horse), which also opens the horse wizard at once.
#include "ui/main/main_window.h"
#include "ui/race_editor/race_editor.h"

namespace gallopex::ui {

void MainWindow::open_race_editor(int16_t race, bool new_horse) {
    auto* editor = new RaceEditor(model_, platform_, *this, this);
    connect(editor, &RaceEditor::closed, this, &MainWindow::child_window_closed);
    // The editor lies over the main window, its left and top edges on the main window's.
    editor->move(pos());
    editor->show();
    editor->set_insertpos(race);
    editor->setup_data();
    if (new_horse)
        editor->edithorse(0);
}

bool MainWindow::race_editor_holds_changes() const {
    for (const RaceEditor* editor : findChildren<RaceEditor*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible() && editor->holds_unstored_changes())
            return true;
    }
    return false;
}

} // namespace gallopex::ui
