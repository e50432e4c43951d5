// The add-race wizard `addrace`: three steps that take a new race's time, its number of
// runners and its top weight, check each on Next, and at Finish insert the race under its
// meeting, sorted by time, with 20 fresh runner slots.
//
// The main window opens it (New Race) with `window_level` at 1 and its entry commands off;
// the wizard runs beside the main window and tells it when it has closed.
#pragma once

#include "model/entries_view.h"
#include "ui/wizards/wizard_frame.h"

#include <string>

namespace gallopex::ui {

class WeightFields;

class AddRaceWizard : public WizardFrame {
    Q_OBJECT
public:
    // A wizard for a race of the meeting at list position `insertpos`, whose caption is
    // `meetname`; `entries` shows the list it adds to. Plays the first step's commentary
    // when sounds are on.
    AddRaceWizard(Model& model, Platform& platform, EntriesView& entries, int16_t insertpos,
                  const std::string& meetname, QWidget* parent);

    int16_t insertpos() const { return insertpos_; }
    // How the top weight is typed, from the weight settings when step 3 is shown.
    WeightUnits weight_units() const;

signals:
    // Finish added the race (and the wizard closes).
    void race_added();

protected:
    bool step_accepted(int step) override;
    void enter_step(int step) override;
    void finish() override;
    int help_topic(int step) const override;
    FieldBox* box_for(EntryBox box) const override;

private:
    bool check_top_weight();

    EntriesView& entries_;
    int16_t insertpos_;
    std::string meetname_;

    FieldBox* racetime_ = nullptr;
    FieldBox* tot_runners_ = nullptr;
    WeightFields* weights_ = nullptr;
};

} // namespace gallopex::ui
