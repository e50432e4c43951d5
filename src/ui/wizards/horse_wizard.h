// The horse wizard `addhorse`: five steps in which the user types or corrects one runner
// of the race open in the race editor: horse number and name, up to six form results,
// age, weight carried and position in the betting. Each step is checked when the user
// moves on; Finish decides the runner slot, stores the runner with its rating, and
// refreshes the race editor's runner box, ranking and place selectors.
//
// The race editor opens it without blocking (`window_level` 2) and keeps its runner boxes
// from taking clicks until the wizard closes.
#pragma once

#include "analysis/rating.h"
#include "model/entry_checks.h"
#include "model/model.h"
#include "platform/platform.h"
#include "ui/common/field_box.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace gallopex::ui {

class RaceEditor;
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

class HorseWizard : public QDialog {
    Q_OBJECT
public:
    static constexpr int STEPS = 5;

    HorseWizard(Model& model, Platform& platform, RaceEditor& editor);
    ~HorseWizard() override;

    // Fills the wizard for runner slot 1..20 (0: a new runner) of the editor's race and
    // shows step 1.
    void open_for(int16_t slot);

    // Brings the window in line with the current step; from 6 on performs Finish.
    void check_position();
    // Checks the current step and moves on.
    void next();
    // Back one step, unchecked.
    void back();
    // Closes without storing anything.
    void cancel();

    int16_t position() const { return position_; }
    int16_t horsepos() const { return horsepos_; }
    int16_t insertpos() const { return insertpos_; }
    int16_t entries() const { return entries_; }
    int16_t formback() const { return formback_; }
    double weight() const { return weight_; }
    // The hidden labels filled by the race editor.
    const std::string& tot_runners_text() const { return tot_runners_; }
    const std::string& tw_label_text() const { return tw_label_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* build_step(int step, const QString& instruction, const QString& title);
    void build_buttons();
    void on_form_key(int box);
    void on_form_enter(int box);
    void on_top_weight_ticked(bool ticked);

    // The checks of each step; false after a message.
    bool step_accepted();
    bool check_number();
    bool check_form();
    bool check_weight();
    // True for an accepted check; otherwise shows its "Wizard Error" message and gives its
    // box the keyboard.
    bool passes(const EntryCheck& check);
    FieldBox* box_for(EntryBox box) const;
    void play_step_sound(const char* name);

    void finish();
    // Finish and Cancel: hands the editor back its runner boxes and `window_level` 1.
    void close_wizard();

    Model& model_;
    Platform& platform_;
    RaceEditor& editor_;

    int16_t position_ = 1;
    int16_t insertpos_ = 0;
    int16_t horsepos_ = 0;
    double weight_ = 0;
    int16_t entries_ = 0;
    int16_t formback_ = 0;
    std::string tot_runners_;
    std::string tw_label_;
    bool done_ = false;

    QLabel* meetname_ = nullptr;
    std::array<QWidget*, STEPS + 1> steppic_{};
    FieldBox* horseno_ = nullptr;
    FieldBox* horsename_ = nullptr;
    std::array<FormBox*, FORM_FIGURES + 1> hform_{};
    FieldBox* horseage_ = nullptr;
    WeightFields* weights_ = nullptr;
    QCheckBox* tw_check_ = nullptr;
    FieldBox* sp_ = nullptr;
    QPushButton* backbut_ = nullptr;
    QPushButton* nextbut_ = nullptr;
    QPushButton* cancelbut_ = nullptr;
    QPushButton* ctxthelpbut_ = nullptr;
};

} // namespace gallopex::ui
