// The race editor `editrace`: one race of the database with its details, its 20 runner
// boxes, the ranking of its rated runners with the suggested bet, and the place selectors
// of its actual result.
//
// Runner data and actual results go into the model at once; the race details (time,
// runners, top weight) are edited in the window's fields and written back when the window
// closes, which also re-captions the entry and re-sorts the meeting's races. The ranking,
// the suggested bet and the place selectors are computed in analysis/ and only drawn here.
//
// The main window opens the editor (`window_level` 1, entry commands off); the editor opens
// the horse wizard for one runner slot at a time (`window_level` 2).
#pragma once

#include "analysis/prediction.h"
#include "commands/place_selectors.h"
#include "model/entries_view.h"
#include "model/entry_checks.h"
#include "model/model.h"
#include "platform/platform.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QScrollBar;

namespace gallopex::ui {

class FieldBox;
class HorseWizard;
class RunnerBox;
class WeightFields;

class RaceEditor : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int WIDTH = 639;
    static constexpr int HEIGHT = 476;

    // `entries`: where the list operations of closing redraw the entries (the main window).
    RaceEditor(Model& model, Platform& platform, EntriesView& entries, QWidget* parent = nullptr);
    ~RaceEditor() override;

    // --- Opening ---------------------------------------------------------------------------
    // Loads, once, what the window's first opening would otherwise wait for: its fonts with
    // the glyphs of their characters, its controls' code and styles, the runner boxes'
    // pictures, the memory it is drawn in. The main window calls it when it is up and has
    // nothing else to do.
    static void prepare_drawing(Model& model, Platform& platform, EntriesView& entries);
    void set_insertpos(int16_t position) { insertpos_ = position; }
    int16_t insertpos() const { return insertpos_; }
    // Loads the race at `insertpos` into the window.
    void setup_data();

    // --- Runners ---------------------------------------------------------------------------
    // Opens the horse wizard for runner slot 1..20, or 0 for a new runner whose number the
    // user types. Does nothing while the wizard is already open.
    void edithorse(int16_t slot);
    // The Amend command: the wizard for the selected box, if any.
    void ammend_selected_horse();
    // The Delete command: clears the selected runner's data after asking.
    void delete_selected_horse();
    // A single click on box k: it becomes the selected one.
    void select_runner(int16_t slot);
    // Every shown box back to its on or off picture; Amend and Delete off.
    void runners_deselect();
    // Boxes 1..N shown and filled from their runners, the others hidden.
    void show_runner_boxes();
    // Box k filled from its runner; a selected box keeps its picture.
    void show_runner(int16_t slot);
    // The first of boxes 1..N showing the selected picture, or 0.
    int16_t selected_runner() const;
    // Runner boxes ignore clicks while the horse wizard is open.
    void set_runner_boxes_accepting(bool accepting);
    void set_horse_commands(bool amend, bool remove);

    // --- Ranking and result ----------------------------------------------------------------
    void pmenu_rebuild();
    void update_actuals();
    const RankingPanel& ranking() const { return ranking_; }
    const PlaceSelectors& places() const { return places_; }

    // --- Race details ----------------------------------------------------------------------
    // Warns when the top weight in the fields differs from the one at opening while runners
    // are already rated.
    void check_topweight();
    // The runners box, as N: its number, or 20 when that is not in 1..20.
    int16_t working_runners() const;
    std::string meeting_heading() const;
    std::string racetime_text() const;
    std::string tot_runners_text() const;
    // The top weight in pounds as the fields show it now: stones x 14 + pounds, or
    // kilograms x 2.2. The horse wizard checks and rates against it.
    double top_weight_shown() const;
    // The top weight closing stores: the race's own until the user types in a top-weight
    // box (a weight that is not whole pounds shows rounded), then the one shown.
    double top_weight_in_fields() const;

    // --- Other commands --------------------------------------------------------------------
    // "&Print Results": the race's prediction on a printer of the user's choice.
    void print_results();
    // Edit > Prices and Bets: the race's prices and bets, the selected runner chosen;
    // not while the horse wizard is open.
    void prices_and_bets();
    // Closes the window without writing anything back (the program is ending); an open
    // horse wizard is cancelled first.
    void abandon();
    // True when closing would change the race's details in the model: a race time, a
    // number of runners or a top weight edited and not yet stored.
    bool holds_unstored_changes() const;

    // The open horse wizard, or null.
    HorseWizard* horse_wizard() const;
    RunnerBox* runner_box(int slot) const { return boxes_[slot]; }

signals:
    // The window has closed, its race written back: the main window is free again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The about box, shown modally.
    virtual void exec_about_window();

private:
    static void rehearse_drawing(Model& model, Platform& platform, EntriesView& entries);
    void build_menus();
    void build_heading(QWidget* central);
    void build_details(QWidget* central);
    void build_places(QWidget* central);
    void build_ranking(QWidget* central);
    void build_runners(QWidget* central);

    void draw_ranking();
    void draw_places();
    void on_runners_left();
    void on_runner_delete_key();
    void focus_after_runners();
    // Algorithm of closing: restores, warning, write-back, re-caption, re-sort.
    void store_race();
    // The race's details as closing writes them back.
    RaceDetails details_to_store() const;

    Model& model_;
    Platform& platform_;
    EntriesView& entries_;
    int16_t insertpos_ = 0;

    // The details as accepted last (hidden in the window).
    std::string def_racetime_;
    std::string def_tot_runners_;
    std::string def_tw_;
    WeightTexts opening_weight_;
    // True once the user has typed in a top-weight box: only then do the fields speak for
    // the top weight (a stored weight that is not whole pounds shows rounded).
    bool weight_edited_ = false;
    bool closing_ = false;
    bool abandoning_ = false;

    QLabel* meetname_ = nullptr;
    FieldBox* racetime_ = nullptr;
    FieldBox* tot_runners_ = nullptr;
    WeightFields* weights_ = nullptr;
    std::array<RunnerBox*, MAX_RUNNERS + 1> boxes_{};

    RankingPanel ranking_;
    std::array<QLabel*, RANKING_ROWS + 1> hnumber_{};
    std::array<QLabel*, RANKING_ROWS + 1> hresult_{};
    QScrollBar* scroller1_ = nullptr;

    PlaceSelectors places_;
    std::array<QComboBox*, PLACES + 1> actualres_{};

    QAction* file_print_menu_ = nullptr;
    QAction* file_close_menu_ = nullptr;
    QAction* edit_ammend_menu_ = nullptr;
    QAction* edit_delete_menu_ = nullptr;
    QAction* edit_prices_menu_ = nullptr;

    QPointer<HorseWizard> wizard_;
};

} // namespace gallopex::ui
