// What the add-race wizard and the horse wizard share: the picture strip, the title, the
// introduction, the meeting and a rule above the step panels; the "?", Back, Next (Finish
// on the last step) and Cancel buttons below them; moving between the steps, each forward
// move guarded by the step's checks; the "Wizard Error" refusal; the step's commentary
// clip and its help pop-up. A wizard adds its steps, its checks and its Finish.
//
// The wizard runs beside the window that opened it and tells it with `closed` when it has
// ended, by Finish, Cancel, Escape or any other close.
#pragma once

#include "model/entry_checks.h"
#include "model/model.h"
#include "platform/platform.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;

namespace gallopex::ui {

class FieldBox;

class WizardFrame : public QDialog {
    Q_OBJECT
public:
    int position() const { return position_; }

    // Brings the window in line with the current step; past the last step, Finish.
    void show_step();
    // Checks the current step and moves on when it passes.
    void next();
    // Back one step, unchecked.
    void back();
    // Ends the wizard; nothing is stored.
    void cancel();

signals:
    void closed();

protected:
    struct Texts {
        const char* object_name; // "addrace"
        QString title;           // "Add New Race"
        QString introduction;
        QString caption; // with %1 for the step: "Add New Race (Step %1 of 3)"
        int steps;
    };
    WizardFrame(Model& model, Platform& platform, const Texts& texts, QWidget* parent);

    // --- Building, in this order: the steps, then the buttons ---------------------------
    // The panel of step `step` with its instruction and its "Step n - " number.
    QWidget* add_step(int step, const QString& instruction);
    // A bold field title in a step, at the height of a row of boxes.
    QLabel* add_title(QWidget* step, const QString& text, int row_y);
    // A box of a step, `max_length` characters at most (0: no limit).
    FieldBox* add_box(QWidget* step, const char* name, QRect where, int max_length);
    void add_buttons();

    void set_meetname(const QString& name);
    QPushButton* next_button() const { return nextbut_; }

    // --- What each wizard adds -----------------------------------------------------------
    // The step's checks: false after a refusal.
    virtual bool step_accepted(int step) = 0;
    // The step is shown: the keyboard to its first box, its commentary.
    virtual void enter_step(int step) = 0;
    // Back from `step` (before the move).
    virtual void leaving_back(int step) { (void)step; }
    virtual void finish() = 0;
    // The help pop-up of the "?" button on `step`; 0 when the button is off there.
    virtual int help_topic(int step) const = 0;
    virtual FieldBox* box_for(EntryBox box) const = 0;

    // True for an accepted check; otherwise its "Wizard Error" message, and the keyboard to
    // its box.
    bool passes(const EntryCheck& check);
    // The commentary clip `name` 1 or 2, when sounds are on.
    void play_step_sound(const char* name);
    // Ends the wizard (after Finish or Cancel): `closed` once, then the window closes.
    void end_wizard();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel.
    void reject() override;

    Model& model_;
    Platform& platform_;
    int position_ = 1;

private:
    void say_closed();

    int steps_;
    QString caption_;
    bool closed_ = false;
    QWidget* body_ = nullptr; // below the caption bar: every control of the wizard
    QLabel* meetname_ = nullptr;
    std::vector<QWidget*> steppic_; // 1..steps
    QPushButton* backbut_ = nullptr;
    QPushButton* nextbut_ = nullptr;
    QPushButton* cancelbut_ = nullptr;
    QPushButton* ctxthelpbut_ = nullptr;
};

} // namespace gallopex::ui
