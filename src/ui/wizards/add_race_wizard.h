// The add-race wizard `addrace`: three steps that take a new race's time, its number of
// runners and its top weight, check each on Next, and at Finish insert the race under its
// meeting, sorted by time, with 20 fresh runner slots.
//
// The main window opens it (New Race) with `window_level` at 1 and its entry commands off;
// the wizard runs beside the main window and tells it when it has closed, by Finish,
// Cancel, Escape or any other close.
#pragma once

#include "model/entries_view.h"
#include "model/entry_checks.h"
#include "model/model.h"
#include "platform/platform.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace gallopex::ui {

class FieldBox;
class WeightFields;

class AddRaceWizard : public QDialog {
    Q_OBJECT
public:
    // A wizard for a race of the meeting at list position `insertpos`, whose caption is
    // `meetname`; `entries` shows the list it adds to. Plays the first step's commentary
    // when sounds are on.
    AddRaceWizard(Model& model, Platform& platform, EntriesView& entries, int16_t insertpos,
                  const std::string& meetname, QWidget* parent);
    ~AddRaceWizard() override;

    int position() const { return position_; }
    int16_t insertpos() const { return insertpos_; }
    // How the top weight is typed, from the weight settings when step 3 is shown.
    WeightUnits weight_units() const;

    // Brings the window in line with `position` (1..3); 4 finishes.
    void show_step();
    // The Next button: checks the current step and moves on when it passes.
    void next();
    void back();
    void cancel();

signals:
    // Finish added the race (and the wizard closes).
    void race_added();
    // The wizard has closed, by Finish, Cancel or any other way: once.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    // Cancel, Escape and any other close that is not Finish.
    void reject() override;

private:
    QWidget* build_step(int step, const char* instruction);
    void build_step_1();
    void build_step_2();
    void build_step_3();
    void build_buttons();

    bool check_top_weight();
    void arrange_weight_boxes();
    void finish();

    // True for an accepted check; otherwise shows its "Wizard Error" message and gives its
    // box the keyboard.
    bool passes(const EntryCheck& check);
    FieldBox* box_for(EntryBox box) const;
    void play_commentary(const char* base_name);
    void on_race_time_changed();
    // Says `closed` once, however the wizard ends.
    void hand_back();

    Model& model_;
    Platform& platform_;
    EntriesView& entries_;
    int position_ = 1;
    int16_t insertpos_;
    std::string meetname_;
    bool handed_back_ = false;

    QLabel* meetname_label_ = nullptr;
    std::array<QWidget*, 4> steppic_{}; // 1..3
    FieldBox* racetime_ = nullptr;
    FieldBox* tot_runners_ = nullptr;
    WeightFields* weights_ = nullptr;
    QPushButton* backbut_ = nullptr;
    QPushButton* nextbut_ = nullptr;
    QPushButton* cancelbut_ = nullptr;
    QPushButton* ctxthelpbut_ = nullptr;
};

} // namespace gallopex::ui
