// The main window's commands: Create, choosing a New choice, naming a meeting, Edit,
// Delete, Analyse, and the Options, About and Help items.
#include "ui/main/main_window.h"

#include "model/entry_list.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/full_list.h"
#include "ui/main/entries_panel.h"
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"

#include <QScrollBar>

#include <algorithm>

namespace gallopex::ui {

namespace {
const char* const CREATE_ERROR = "Create Error";
const char* const DELETE_ITEM = "Delete Item";
} // namespace

// --- Commands -------------------------------------------------------------------------

std::string MainWindow::today_text() {
    // The date recorded as datecreate on a new entry.
    return datecreate_text(platform_.today());
}

bool MainWindow::refuse_if_list_full() {
    return ui::refuse_if_list_full(model_, platform_);
}

void MainWindow::create() {
    AppState& state = model_.state;
    // While another window is open, Create does nothing.
    if (state.window_level > 0)
        return;
    const int chosen = chosen_choice();
    // A chosen_choice of 0 means no New choice has been picked.
    if (chosen == 0) {
        platform_.show_message(
            {MessageIcon::Exclamation, CREATE_ERROR,
             "Please make sure you have selected the type of item you want to create.",
             MessageButtons::Ok});
        return;
    }
    // Only new meetings and races are checked against a full list here.
    if ((chosen == NEW_MEETING || chosen == NEW_RACE) && refuse_if_list_full())
        return;

    // In tutorial mode 1 the StartHere pointer gives way to the one beside the name field.
    if (pointer_shown(Pointer::StartHere) && state.tutorial_mode == 1) {
        set_pointer(Pointer::StartHere, false);
        set_pointer(Pointer::NameField, true);
    }
    if (pointer_shown(Pointer::Go))
        set_pointer(Pointer::Go, false);
    const std::string date = today_text();

    if (chosen == NEW_MEETING) {
        clear_selection(model_, *this);
        menu_additem(model_, *this, EntryKind::Meeting, NO_NAME, date);
        // The new meeting is entry n - 1, where n is next_free after the add. When it would fall
        // below row 10, the list scrolls so that it sits on the bottom row. For example, n = 15
        // puts entry 14 last, with top_row 5 and the field on row 10.
        const int16_t n = state.next_free;
        int row = n - 1;
        if (n >= 11) {
            state.top_row = static_cast<int16_t>(n - 10);
            set_scroll_value(state.top_row);
            menu_redraw();
            row = VISIBLE_ROWS;
        }
        // The entry is marked selected so that name_meeting, which names the first selected entry,
        // finds it when the field closes. The entry commands stay off until then.
        NameField* field = panel_->name_field();
        field->move(field->x(), EntriesPanel::field_y(row));
        field->open_with(to_qt(at(model_, n - 1).entry.caption));
        set_entry_commands(false);
        at(model_, n - 1).entry.selected = SELECTED;
        return;
    }

    if (chosen == NEW_RACE) {
        // A race needs a selected, non-empty entry with a meeting at or above it.
        const int16_t s = first_selected(model_);
        if (at(model_, s).entry.kind == EntryKind::Empty)
            return;
        const int16_t m = meeting_above(model_, s);
        if (m == 0)
            return; // a race with no meeting above it belongs nowhere
        // The main window is locked before the wizard opens. A meeting outside the visible rows
        // top_row to top_row + 9 is then scrolled into view.
        state.window_level = 1;
        set_entry_commands(false);
        open_add_race_wizard(m);
        if (m < state.top_row || m > state.top_row + 9)
            bring_into_view(m);
        return;
    }

    // New Horse: only available while a race is selected.
    const int16_t s = first_selected(model_);
    // New Horse opens the editor of the selected race in its new-horse form, and new_horse_mode is
    // set after the editor opens.
    set_entry_commands(false);
    state.window_level = 1;
    open_race_editor(s, true);
    state.new_horse_mode = 1;
}

void MainWindow::choose_new(int choice) {
    // An unavailable choice is ignored. Every other available choice goes back to Available, and
    // the picked one becomes Chosen.
    if (choice_state(choice) == ChoiceState::Unavailable)
        return;
    for (int i = NEW_MEETING; i <= NEW_HORSE; ++i) {
        if (choice_state(i) != ChoiceState::Unavailable)
            set_choice(i, ChoiceState::Available);
    }
    set_choice(choice, ChoiceState::Chosen);

    // In the tutorial, picking New Race or New Horse moves the pointer to Go. New Horse ends the
    // tutorial (mode 0), and the import commands are refreshed after that.
    if (choice == NEW_RACE && pointer_shown(Pointer::NewRace)) {
        set_pointer(Pointer::NewRace, false);
        set_pointer(Pointer::Go, true);
    }
    if (choice == NEW_HORSE && pointer_shown(Pointer::NewHorse)) {
        set_pointer(Pointer::NewHorse, false);
        set_pointer(Pointer::Go, true);
        model_.state.tutorial_mode = 0;
        update_import_commands();
    }
}

void MainWindow::name_meeting() {
    NameField* field = panel_->name_field();
    const int16_t s = first_selected(model_);
    // The field names the selected meeting. When the list under it was replaced (a new or
    // opened database), there is none: the field just closes, and no entry is touched.
    const Entry& entry = at(model_, s).entry;
    if (entry.selected == SELECTED && entry.kind == EntryKind::Meeting) {
        // An empty name becomes NO_NAME, and the meeting keeps its date of creation.
        std::string name = from_qt(field->currentText());
        if (name.empty())
            name = NO_NAME;
        menu_replaceitem(model_, *this, s, EntryKind::Meeting, name, entry.datecreate, "", 0, 0);
    }
    // After naming, the choices are set as they stand for a selected meeting: New Meeting chosen,
    // New Race available and New Horse unavailable.
    panel_->setFocus(Qt::OtherFocusReason);
    field->hide();
    set_entry_commands(true);
    set_choice(NEW_MEETING, ChoiceState::Chosen);
    set_choice(NEW_RACE, ChoiceState::Available);
    set_choice(NEW_HORSE, ChoiceState::Unavailable);
    on_name_field_left();
}

void MainWindow::edit() {
    const int16_t s = first_selected(model_);
    // bring_into_view gives the panel row of the entry. A row past VISIBLE_ROWS means it could not
    // be shown, and nothing is done.
    const int r = bring_into_view(s);
    if (r > VISIBLE_ROWS)
        return;
    const EntryKind kind = at(model_, s).entry.kind;
    if (kind == EntryKind::Race) {
        set_entry_commands(false);
        model_.state.window_level = 1;
        open_race_editor(s, false);
    } else if (kind == EntryKind::Meeting) {
        NameField* field = panel_->name_field();
        field->move(field->x(), EntriesPanel::field_y(r));
        field->open_with(to_qt(at(model_, s).entry.caption));
        // The row is unhighlighted so the field does not sit over the selection colours.
        unhighlight_row(r);
        set_entry_commands(false);
    }
}

void MainWindow::delete_selected() {
    AppState& state = model_.state;
    const int16_t s = first_selected(model_);
    const int r = bring_into_view(s);
    if (r > VISIBLE_ROWS)
        return;
    const Entry& entry = at(model_, s).entry;
    const EntryKind kind = entry.kind;
    // races stays 0 for a race, so one entry goes; a meeting takes its races with it.
    int16_t races = 0;
    if (kind == EntryKind::Race) {
        const MessageAnswer answer = platform_.show_message(
            {MessageIcon::Question, DELETE_ITEM, "Delete selected race information,\nAre you sure?",
             MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes)
            return;
    } else if (kind == EntryKind::Meeting) {
        races = races_of_meeting(model_, s);
        const MessageAnswer answer = platform_.show_message(
            {MessageIcon::Question, DELETE_ITEM,
             "Delete the \"" + entry.caption + "\" meeting and the" + signed_num_text(races) +
                 " associated race(s),\nAre you sure?",
             MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes)
            return;
    } else {
        return;
    }

    // A meeting with 3 races removes 4 entries, so next_free drops by 4.
    state.next_free = static_cast<int16_t>(state.next_free - races - 1);
    update_scroll_range(model_, *this);
    // Entries fill 1 to next_free - 1, so a next_free above 11 means more than ten remain. The
    // scroll position is then kept, clamped to the new maximum.
    if (state.next_free > VISIBLE_ROWS + 1) {
        state.top_row = static_cast<int16_t>(std::min(scroller_->value(), scroller_->maximum()));
    } else {
        // The remaining entries fit the ten rows. Unlike the list operations, which leave a
        // scroll bar with nothing to scroll when exactly ten entries remain, Delete turns
        // it off then, and the list starts at its first entry.
        set_scroll_range(false, 1, 1);
        state.top_row = 1;
    }
    set_scroll_value(state.top_row);
    clear_rows();
    // A meeting's races follow it in the list, so deleting s through s + races removes the meeting
    // and all of them.
    if (kind == EntryKind::Race)
        delete_entry(model_, *this, s);
    else
        delete_entries(model_, *this, s, static_cast<int16_t>(s + races));
    // Afterwards nothing is selected and the commands return to their state with no selection.
    clear_selection(model_, *this);
    set_entry_commands(false);
    reset_command_controls();
}

void MainWindow::analyse() {
    // The menu item's enabled state also guards this command when it is reached some other way.
    if (!graph_actual_menu_->isEnabled())
        return;
    const int16_t s = first_selected(model_);
    // The meeting is the selected entry itself or the meeting above a selected race; 0 means there
    // is none.
    const int16_t m = at(model_, s).entry.kind == EntryKind::Meeting ? s : meeting_above(model_, s);
    if (m == 0)
        return;
    const int16_t races = races_of_meeting(model_, m);
    if (races == 0) {
        platform_.show_message({MessageIcon::Exclamation, "Graph Error",
                                "This meeting does not contain any races to analyse.",
                                MessageButtons::Ok});
        return;
    }
    set_entry_commands(false);
    model_.state.window_level = 1;
    open_graph(m, races);
}

void MainWindow::show_options() {
    exec_options_window();
}

void MainWindow::show_about() {
    exec_about_window();
}

void MainWindow::help_contents() {
    // Help opens at topic 1.
    platform_.show_help_topic(1);
}

} // namespace gallopex::ui
