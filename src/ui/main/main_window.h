// The main window `main`: the program's home. Its upper half (the Create panel) creates,
// edits and deletes entries; its lower half lists the database as ten rows of meetings and
// races that hang together like a tree. It owns the File, Graph and Help menus and leads a
// first-run user through the tutorial.
//
// The window is the EntriesView of the list operations in model/entry_list.h: the other
// windows change the list with `menu_insertitem(model, main_window, ...)` and friends,
// which redraw it. Windows it opens without blocking it (the add-race wizard, the race
// editor, the graph) find `window_level` at 1 and the entry commands off; when they close
// they say so with their `closed` signal, which comes to `child_window_closed()`.
#pragma once

#include "commands/file_commands.h"
#include "commands/unsaved_changes.h"
#include "model/entries_view.h"
#include "model/model.h"
#include "platform/platform.h"
#include "printing/evening_sheet.h"
#include "ui/import/import_kind.h"
#include "ui/main/new_choice.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QMenu;
class QLabel;
class QScrollBar;

namespace gallopex::ui {

class EntriesPanel;
class NameField;
class PictureButton;

// The tutorial's speech bubbles.
enum class Pointer { StartHere, NameField, NewRace, Go, NewHorse };

class MainWindow : public QMainWindow, public EntriesView {
    Q_OBJECT
public:
    static constexpr int NEW_MEETING = 1;
    static constexpr int NEW_RACE = 2;
    static constexpr int NEW_HORSE = 3;

    MainWindow(Model& model, Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    Model& model() { return model_; }
    Platform& platform() { return platform_; }

    // Everything before the window is first shown: a fresh model, the options, the course
    // list, then either the welcome window and the first pointer (first run) or the
    // database named by `command_line` (all program arguments joined by blanks).
    void start_up(const std::string& command_line);

    // --- The entries window ------------------------------------------------------------
    // Rows 1..10 from list positions top_row..top_row + 9.
    void menu_redraw() override;
    void set_scroll_range(bool enabled, int16_t minimum, int16_t maximum) override;
    void set_scroll_value(int16_t value) override;
    void drop_row_highlights() override;
    // Blanks all ten rows.
    void clear_rows();
    // Makes the entry on row r (1..10) the selected one and updates the New choices.
    void select_row(int row);
    // Draws row r without its highlight; the entry stays selected.
    void unhighlight_row(int row);
    // Scrolls so that position p is on screen and returns its row; 11 when p is on screen
    // but no row shows the highlight.
    int bring_into_view(int16_t position);
    // Edit, Delete and "Analyse Actual Results" on or off together.
    void set_entry_commands(bool on);
    bool entry_commands_on() const;

    // --- For the windows this one opens -------------------------------------------------
    // A race was added: New Horse becomes available and, in the tutorial, its pointer shows.
    void make_new_horse_available();
    // Commands that add an entry ask this first: when the list already holds the most
    // entries it can, it shows the "Create Error" message and returns true.
    bool refuse_if_list_full();
    // A window opened from here has closed: `window_level` back to 0, entry commands on.
    void child_window_closed();

    // Fills the name field's course list from the settings (start-up and options Save).
    void fill_course_list();

    // --- Commands ----------------------------------------------------------------------
    void create();
    void choose_new(int choice);
    void name_meeting();
    void edit();
    void delete_selected();
    void analyse();
    // Graph > Season Figures: the season window, while no other window is open.
    void season_figures();
    // The season window has closed: the main window is free again, its entry commands as
    // they were before it opened.
    void season_figures_closed(bool entry_commands);
    // File > Import Exchange Prices: the exchange's daily file of starting prices matched to
    // the saved evenings' runners, for the book; while no other window is open.
    void import_exchange_prices();
    // File > Print Evening Sheet and Save Evening Sheet as PDF: the evening's races in
    // running order with their runners, forecast prices (from the book) and suggested bets.
    void print_evening_sheet();
    void save_evening_sheet_pdf();
    // Graph > Prices and Bets: the prices and bets of the selected race, over this window.
    void prices_and_bets();
    // Graph > Ledger of Bets: every bet of the book, while no other window is open.
    void ledger_of_bets();
    void show_options();
    void show_about();
    void help_contents();

    // --- The File menu -------------------------------------------------------------------
    void file_new();
    void file_open();
    void file_save();
    void file_save_as();
    // Opens the database named on the command line (cleaned of quotes and outer blanks);
    // nothing when it names nothing.
    void open_command_line(const std::string& command_line);
    // "&Import Race Cards..." and "Import &Results...": the import window, with its file
    // dialog over it. Only while no other window is open; in the tutorial, the tutorial
    // ends first.
    void import_race_cards();
    void import_results();
    // An import has changed the list: it shows the card's first new meeting, selected.
    // Save As then offers `card_folder`, the card file's (empty: the card was pasted).
    void show_imported(int16_t first_meeting, const std::string& card_folder);

    // --- State, for the windows that follow this one and for tests ----------------------
    ChoiceState choice_state(int choice) const;
    bool pointer_shown(Pointer pointer) const;
    EntriesPanel* panel() const { return panel_; }
    NameField* name_field() const;
    QScrollBar* scroller() const { return scroller_; }

signals:
    // The window was closed (Exit or its close box): the program ends.
    void closed();

protected:
    // Hooks that open the windows of the next steps of the work. The command has already
    // set `window_level` to 1 and turned the entry commands off; the window opened here
    // says when it has closed (its `closed` signal, connected to `child_window_closed()`).
    virtual void open_add_race_wizard(int16_t meeting);
    // `new_horse`: open the horse wizard for a new runner at once (slot 0).
    virtual void open_race_editor(int16_t race, bool new_horse);
    virtual void open_graph(int16_t meeting, int16_t races);
    // `entry_commands`: whether they were on, to be given back by season_figures_closed.
    virtual void open_season_figures(bool entry_commands);
    // The import window, which opens its file dialog; it says when it has closed.
    virtual void open_import_window(ImportKind kind);
    // The ledger; `entry_commands` as for open_season_figures.
    virtual void open_ledger(bool entry_commands);

    // The modal windows; each returns when the window is closed.
    virtual void exec_options_window();
    virtual void exec_about_window();
    virtual void exec_welcome_window();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_menus();
    void build_book_menu_items(QMenu* graph);
    // The File menu's items of the book: the exchange's prices, and the evening sheet.
    void build_book_file_items(QMenu* file);
    // The sheet's content, or nothing (with a message) when the database holds no race.
    std::optional<EveningSheet> evening_sheet_content();
    // The selected entry when it is a race and no other window is open, else 0.
    int16_t selected_race() const;
    void start_import(ImportKind kind);
    bool import_allowed() const;
    void update_import_commands();
    // The import window has closed: the main window is free again, its entry commands as
    // they were before it opened, or on when an import selected its first meeting.
    void import_window_closed();
    // The tutorial stops where it is: its pointers go, Open Database is allowed.
    void end_tutorial();
    void build_create_panel(QWidget* central);
    void build_entries(QWidget* central);
    QLabel* make_pointer(const QString& name, QWidget* parent, QPoint position);

    void on_row_clicked(int row);
    void on_row_double_clicked(int row);
    void on_scrolled(int value);
    void on_name_field_left();
    void set_pointer(Pointer pointer, bool shown);
    // The command controls as after start-up, New Database and Open Database.
    void reset_command_controls();
    // The window after the list was replaced: controls reset, rows blank, no scrolling.
    void reset_for_new_list();
    void show_open_result(const OpenResult& result);
    void report(const std::optional<Message>& message);
    // Before the database is replaced: when there is unsaved work, offer to save it. False
    // when the user cancelled or the save did not happen.
    bool settle_unsaved_changes(std::string_view before);
    // Asks whether to save the unsaved work, if there is any or `window_work` (what an
    // open window stores as it closes): Yes, No (also when there is nothing to ask) or
    // Cancel.
    MessageAnswer ask_about_unsaved_work(std::string_view before, bool window_work);
    // Saves for a Yes to that question: false when the save did not happen.
    bool save_unsaved_work();
    // True when an open race editor holds changes that its closing stores.
    bool race_editor_holds_changes() const;
    void set_choice(int choice, ChoiceState state);
    int chosen_choice() const;
    std::string today_text();
    int16_t position_of_row(int row) const;

    Model& model_;
    Platform& platform_;
    SavedDatabase saved_; // the database as last opened, saved or started

    QFrame* top_frame_ = nullptr;
    std::array<NewChoice*, 4> choices_{}; // 1..3
    PictureButton* gobut_ = nullptr;
    PictureButton* openbut_ = nullptr;
    PictureButton* delbut_ = nullptr;
    EntriesPanel* panel_ = nullptr;
    QScrollBar* scroller_ = nullptr;
    QLabel* starthere_ = nullptr;
    QLabel* starthere3_ = nullptr;
    QLabel* starthere33_ = nullptr;
    QLabel* starthere4_ = nullptr;
    QLabel* starthere5_ = nullptr;

    QAction* graph_actual_menu_ = nullptr;
    QAction* graph_season_menu_ = nullptr;
    QAction* graph_prices_menu_ = nullptr;
    QAction* graph_ledger_menu_ = nullptr;
    QAction* file_import_menu_ = nullptr;
    QAction* file_import_results_menu_ = nullptr;
    QAction* file_import_exchange_menu_ = nullptr;
    bool centred_ = false;
    bool entry_commands_after_import_ = false;
    // Where Save As opens: the folder of the card last imported into this database; the
    // program's folder when empty.
    std::string save_folder_;
};

} // namespace gallopex::ui
