// The horse wizard `addhorse`: five steps in which the user types or corrects one runner
// of the race open in the race editor: horse number and name, up to six form results,
// age, weight carried and position in the betting. Each step is checked when the user
// moves on; Finish decides the runner slot, stores the runner with its rating, and tells
// the race editor, which redraws the runner's box, the ranking and the place selectors.
//
// The race editor opens it without blocking (`window_level` 2) and keeps its runner boxes
// from taking clicks until the wizard says it has closed.
#pragma once

#include "ui/common/field_box.h"
#include "ui/wizards/wizard_frame.h"

#include <array>
#include <string>

class QCheckBox;

namespace gallopex::ui {

class WeightFields;

// A form box: a typed character moves the focus on to the next box (or, from the last
// box, to the Next button), so a run of results is typed without Tab. "." and Backspace
// stay in the box.
class FormBox : public FieldBox {
    Q_OBJECT
public:
    using FieldBox::FieldBox;

signals:
    void typed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// What the race editor tells the wizard of its race, its fields as they stand.
struct HorseWizardRace {
    int16_t insertpos = 0;
    std::string meetname;    // the meeting, " @ " and the race time
    std::string tot_runners; // the runners box
    double top_weight = 0;   // pounds, as the weight boxes show it
};

class HorseWizard : public WizardFrame {
    Q_OBJECT
public:
    static constexpr int STEPS = 5;

    HorseWizard(Model& model, Platform& platform, QWidget* parent);

    // Fills the wizard for runner slot 1..20 (0: a new runner) of `race` and shows step 1.
    void open_for(const HorseWizardRace& race, int16_t slot);

    int16_t horsepos() const { return horsepos_; }
    int16_t insertpos() const { return insertpos_; }
    int16_t entries() const { return entries_; }
    int16_t formback() const { return formback_; }
    // What the race editor said of its race: its runners and its top weight, as text.
    const std::string& tot_runners_text() const { return tot_runners_; }
    const std::string& tw_label_text() const { return tw_label_; }

signals:
    // Finish moves the data to slot `slot`, over another runner's: the race editor deletes
    // the runner it has selected (after its own question) and selects `slot`.
    void overwriting(int16_t slot);
    // Finish stored the runner of slot `slot`.
    void runner_stored(int16_t slot);

protected:
    bool step_accepted(int step) override;
    void enter_step(int step) override;
    void leaving_back(int step) override;
    void finish() override;
    int help_topic(int step) const override;
    FieldBox* box_for(EntryBox box) const override;

private:
    void on_form_key(int box);
    void on_form_enter(int box);
    void on_top_weight_ticked(bool ticked);
    bool check_number();
    bool check_form();
    bool check_weight();

    int16_t insertpos_ = 0;
    int16_t horsepos_ = 0;
    int16_t entries_ = 0;
    int16_t formback_ = 0;
    std::string tot_runners_;
    std::string tw_label_;

    FieldBox* horseno_ = nullptr;
    FieldBox* horsename_ = nullptr;
    std::array<FormBox*, FORM_FIGURES + 1> hform_{};
    FieldBox* horseage_ = nullptr;
    WeightFields* weights_ = nullptr;
    QCheckBox* tw_check_ = nullptr;
    FieldBox* sp_ = nullptr;
};

} // namespace gallopex::ui
