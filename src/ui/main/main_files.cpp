// The File menu of the main window, and start-up: the options, the course list, then the
// first-run tutorial or the database named on the command line.
#include "ui/main/main_window.h"

#include "commands/file_commands.h"
#include "model/entry_list.h"
#include "storage/course_names.h"
#include "storage/options_file.h"
#include "ui/main/entries_panel.h"
#include "ui/main/name_field.h"

namespace gallopex::ui {

// --- The File menu --------------------------------------------------------------------

void MainWindow::report(const std::optional<Message>& message) {
    // An empty optional shows nothing, so callers can pass every result's message through without
    // checking it.
    if (message)
        platform_.show_message(*message);
}

void MainWindow::reset_for_new_list() {
    // A name being typed belongs to the list that was replaced: drop it, so that Enter
    // cannot rename an entry of the new list.
    panel_->name_field()->hide();
    // Back to the no-selection state: New Meeting chosen, New Race and New Horse unavailable, and
    // Edit, Delete and Analyse disabled.
    reset_command_controls();
    clear_rows();
    // Value 1, range 1..1, disabled.
    set_scroll_range(true, 1, 1);
    set_scroll_value(1);
    // A disabled call never touches the range, so the range must be set by the enabled call just
    // before this one turns the bar off.
    set_scroll_range(false, 1, 1);
}

// The message is shown either way, but the window changes only when the result says a list was
// loaded.
void MainWindow::show_open_result(const OpenResult& result) {
    report(result.message);
    if (!result.loaded)
        return;
    // The loaded list becomes the baseline that ask_about_unsaved_work compares against, so it
    // counts as unchanged until edited.
    saved_.remember(model_);
    save_folder_.clear();
    // Rows are cleared before menu_redraw paints the new list, and the scroll range is taken from
    // the new list last.
    reset_for_new_list();
    menu_redraw();
    update_scroll_range(model_, *this);
}

// window_work forces the question even when the list equals its saved copy; closeEvent passes it
// when a race editor holds unstored changes. With neither, the answer is No at once, and no
// question is asked.
MessageAnswer MainWindow::ask_about_unsaved_work(std::string_view before, bool window_work) {
    if (!window_work && !saved_.differs_from(model_))
        return MessageAnswer::No;
    return platform_.show_message(unsaved_changes_question(before));
}

// The saved baseline moves only when the file was written, so a cancelled or failed save leaves
// the list counted as unsaved.
bool MainWindow::save_unsaved_work() {
    const SaveResult result = save_database(model_, platform_, save_folder_);
    report(result.message);
    if (result.written)
        saved_.remember(model_);
    return result.written;
}

// True means the caller may go on: No discards the changes, Yes goes on only if the save wrote,
// and any other answer stops the caller.
bool MainWindow::settle_unsaved_changes(std::string_view before) {
    switch (ask_about_unsaved_work(before, false)) {
    case MessageAnswer::No:
        return true;
    case MessageAnswer::Yes:
        return save_unsaved_work();
    default:
        return false;
    }
}

void MainWindow::file_new() {
    // Nothing happens while a child window counts as open, that is, while window_level is above 0.
    if (model_.state.window_level > 0)
        return;
    if (!settle_unsaved_changes("starting a new database"))
        return;
    new_database(model_);
    saved_.remember(model_);
    save_folder_.clear();
    reset_for_new_list();
}

void MainWindow::file_open() {
    // Opening is also refused in tutorial mode 1, unlike File New.
    if (model_.state.window_level > 0 || model_.state.tutorial_mode == 1)
        return;
    if (!settle_unsaved_changes("opening another database"))
        return;
    show_open_result(open_database(model_, platform_));
}

void MainWindow::file_save() {
    // Unlike New and Open, saving is not blocked by an open child window.
    const SaveResult result = save_database(model_, platform_, save_folder_);
    report(result.message);
    if (result.written)
        saved_.remember(model_);
}

void MainWindow::file_save_as() {
    const SaveResult result = save_database_as(model_, platform_, save_folder_);
    report(result.message);
    if (result.written)
        saved_.remember(model_);
}

void MainWindow::open_command_line(const std::string& command_line) {
    // The qualified name calls the namespace function rather than this member, which would
    // otherwise call itself.
    show_open_result(gallopex::open_command_line(model_, command_line));
}

// --- Start-up -------------------------------------------------------------------------

void MainWindow::start_up(const std::string& command_line) {
    // Options load before fill_course_list reads model_.settings. The baseline is taken after
    // loading, so the start state counts as saved.
    reset_model(model_);
    reset_command_controls();
    report(load_options(platform_.options_file_path(), model_.settings, model_.state));
    saved_.remember(model_);
    fill_course_list();
    // In tutorial mode 1 the command line is ignored: the Start Here bubble shows and the welcome
    // dialog runs modally.
    if (model_.state.tutorial_mode == 1) {
        set_pointer(Pointer::StartHere, true);
        set_pointer(Pointer::NameField, false);
        exec_welcome_window();
    } else {
        open_command_line(command_line);
    }
    // Runs last, so the import items match window_level after whichever start path ran.
    update_import_commands();
}

void MainWindow::fill_course_list() {
    // Any message from building the names is shown, and the name field's course list is then
    // replaced with whatever names came back.
    CourseNames courses = gallopex::fill_course_list(model_.settings);
    report(courses.message);
    panel_->name_field()->set_courses(courses.names);
}

} // namespace gallopex::ui
