// The main window's import commands: a file dialog, then the import window, which runs
// beside the main window as the other windows of the next steps do.
#include "ui/main/main_window.h"

#include "import/csv_reader.h"
#include "model/entry_list.h"
#include "qt_text/latin1.h"
#include "storage/file_commands.h"
#include "storage/regular_file.h"
#include "ui/import/import_window.h"
#include "ui/main/entries_panel.h"
#include "ui/main/name_field.h"

#include <QAction>
#include <QFileInfo>

namespace gallopex::ui {

namespace {

FileDialogRequest import_request(ImportKind kind, const std::string& folder) {
    FileDialogRequest request;
    request.title = kind == ImportKind::Cards ? "Import Race Cards..." : "Import Results...";
    request.filter = "Race Cards and Results (*.csv;*.txt)|*.csv;*.txt|All Files (*.*)|*.*";
    request.default_extension = ".csv";
    request.initial_name = folder + "/*.csv";
    request.hide_read_only = true;
    return request;
}

} // namespace

bool MainWindow::import_allowed() const {
    return model_.state.window_level == 0 && model_.state.tutorial_mode == 0;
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
    const FileDialogResult chosen =
        platform_.open_file_dialog(import_request(kind, platform_.program_folder()));
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    std::string bytes;
    if (const std::optional<FileError> error =
            read_regular_file(chosen.path, CARD_MAX_BYTES, bytes)) {
        platform_.show_message(file_error_message(*error, WHILE_OPENING, chosen.path));
        return;
    }
    // A name being typed belongs to the list as it was.
    panel_->name_field()->hide();
    model_.state.window_level = 1;
    set_entry_commands(false);
    open_import_window(kind, bytes, chosen.path);
}

void MainWindow::open_import_window(ImportKind kind, const std::string& bytes,
                                    const std::string& source) {
    auto* window = new ImportWindow(model_, platform_, kind, this);
    window->on_imported = [this](int16_t first) { show_imported(first); };
    window->on_closed = [this] { child_window_closed(); };
    window->show();
    window->raise();
    window->activateWindow();
    const QString path = path_to_qt(source);
    window->load(bytes, QFileInfo(path).fileName(), path);
}

void MainWindow::show_imported(int16_t first_meeting) {
    // The sorts of the added races moved the list's top row as they kept each new race in
    // view; the scroll bar follows.
    update_scroll_range(model_, *this);
    set_scroll_value(model_.state.top_row);
    menu_redraw();
    if (first_meeting < 1)
        return;
    const int row = bring_into_view(first_meeting);
    if (row >= 1 && row <= VISIBLE_ROWS)
        select_row(row);
}

} // namespace gallopex::ui
