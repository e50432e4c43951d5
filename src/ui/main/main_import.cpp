// The main window's import commands: the import window, which runs beside the main window
// as the other windows of the next steps do, and opens with its file dialog.
#include "ui/main/main_window.h"

#include "model/entry_list.h"
#include "ui/import/import_window.h"
#include "ui/main/entries_panel.h"
#include "ui/main/name_field.h"

#include <QAction>

namespace gallopex::ui {

bool MainWindow::import_allowed() const {
    return model_.state.window_level == 0;
}

void MainWindow::update_import_commands() {
    const bool allowed = import_allowed();
    file_import_menu_->setEnabled(allowed);
    file_import_results_menu_->setEnabled(allowed);
}

void MainWindow::import_race_cards() {
    start_import(ImportKind::Cards);
}

void MainWindow::import_results() {
    start_import(ImportKind::Results);
}

void MainWindow::start_import(ImportKind kind) {
    if (!import_allowed())
        return;
    // A first start may begin with a card instead of the tutorial's typing.
    if (model_.state.tutorial_mode == 1)
        end_tutorial();
    // A name being typed belongs to the list as it was.
    panel_->name_field()->hide();
    entry_commands_after_import_ = entry_commands_on();
    model_.state.window_level = 1;
    set_entry_commands(false);
    open_import_window(kind);
}

void MainWindow::open_import_window(ImportKind kind) {
    auto* window = new ImportWindow(model_, platform_, kind, this);
    connect(window, &ImportWindow::imported, this, &MainWindow::show_imported);
    connect(window, &ImportWindow::closed, this, &MainWindow::import_window_closed);
    window->show();
    window->raise();
    window->activateWindow();
    window->choose_file();
}

void MainWindow::import_window_closed() {
    child_window_closed();
    set_entry_commands(entry_commands_after_import_);
}

void MainWindow::show_imported(int16_t first_meeting, const std::string& card_folder) {
    if (!card_folder.empty())
        save_folder_ = card_folder;
    // The sorts of the added races moved the list's top row as they kept each new race in
    // view; the scroll bar follows.
    update_scroll_range(model_, *this);
    set_scroll_value(model_.state.top_row);
    menu_redraw();
    if (first_meeting < 1)
        return;
    const int row = bring_into_view(first_meeting);
    if (row >= 1 && row <= VISIBLE_ROWS) {
        select_row(row);
        entry_commands_after_import_ = true;
    }
}

} // namespace gallopex::ui
