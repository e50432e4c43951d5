// A main window on the fake platform with a small database, from which the race editor
// and the horse wizard are opened the way the user opens them.
#pragma once

#include "model/text.h"
#include "ui/common/field_box.h"
#include "ui/main/entries_panel.h"
#include "ui/main/main_window.h"
#include "ui/race_editor/race_editor.h"
#include "ui/race_editor/runner_box.h"
#include "ui/wizards/horse_wizard.h"
#include "window_harness.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

namespace gallopex::ui {

struct EditorHarness : WindowHarness<MainWindow> {
    // --- The database ------------------------------------------------------------------
    // A runner whose data was entered, with the given rating (0: entered, not rated).
    void enter_runner(int16_t race, int16_t slot, const std::string& name, int16_t rating,
                      double weight = 130) {
        Runner& runner = model->list[race].runners[slot];
        runner.name = name;
        runner.weight = weight;
        runner.age = 5;
        runner.betting_pos = 1;
        runner.form = {0, 1, 2, 3, -1, 1, 2};
        runner.rating = rating;
    }

    // --- Opening -----------------------------------------------------------------------
    // Selects the race's row and chooses Edit, as a user does.
    RaceEditor* open(int16_t race) {
        main->select_row(race - model->state.top_row + 1);
        main->set_entry_commands(true);
        main->edit();
        RaceEditor* opened = editor();
        if (opened)
            activate(opened);
        return opened;
    }
    RaceEditor* editor() const { return main->findChild<RaceEditor*>(); }
    HorseWizard* wizard() const {
        RaceEditor* open_editor = editor();
        return open_editor ? open_editor->horse_wizard() : nullptr;
    }

    // --- The editor's controls ---------------------------------------------------------
    template <typename T> T* in_editor(const char* name) const {
        return find<T>(editor(), QString::fromLatin1(name));
    }
    FieldBox* field(const char* name) const { return in_editor<FieldBox>(name); }
    QAction* action(const char* name) const { return in_editor<QAction>(name); }
    RunnerBox* box(int slot) const { return editor()->runner_box(slot); }
    QLabel* hnumber(int row) const {
        return in_editor<QLabel>(QStringLiteral("hnumber%1").arg(row).toLatin1().constData());
    }
    QLabel* hresult(int row) const {
        return in_editor<QLabel>(QStringLiteral("hresult%1").arg(row).toLatin1().constData());
    }
    QComboBox* place(int k) const {
        return in_editor<QComboBox>(QStringLiteral("actualres%1").arg(k).toLatin1().constData());
    }
    QScrollBar* scroller1() const { return in_editor<QScrollBar>("scroller1"); }

    void click_box(int slot) { QTest::mouseClick(box(slot), Qt::LeftButton); }
    void double_click_box(int slot) {
        QTest::mouseClick(box(slot), Qt::LeftButton);
        QTest::mouseDClick(box(slot), Qt::LeftButton);
    }
    // Moves the focus on from `box` with Tab.
    void leave(FieldBox* box) {
        QWidget* next = box->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
    }

    // --- The wizard's controls ---------------------------------------------------------
    template <typename T> T* in_wizard(const char* name) const {
        return find<T>(wizard(), QString::fromLatin1(name));
    }
    FieldBox* wizard_box(const char* name) const { return in_wizard<FieldBox>(name); }
    FieldBox* form_box(int k) const {
        return in_wizard<FieldBox>(QStringLiteral("hform%1").arg(k).toLatin1().constData());
    }
    QPushButton* button(const char* name) const { return in_wizard<QPushButton>(name); }
    void next() { click(button("nextbut")); }
    void back() { click(button("backbut")); }
    void set_text(const char* name, const QString& text) { wizard_box(name)->setText(text); }
    // Types each form result into its box (the focus moves on by itself).
    void type_form(const QStringList& results) {
        form_box(1)->setFocus();
        for (int k = 0; k < results.size(); ++k)
            QTest::keyClicks(form_box(k + 1), results[k]);
    }
    // Fills every step of an open wizard and finishes it.
    void fill_and_finish(const QString& number, const QString& name, const QStringList& form,
                         const QString& age, const QString& stones, const QString& pounds,
                         const QString& betting) {
        set_text("horseno", number);
        set_text("horsename", name);
        next();
        for (int k = 1; k <= FORM_FIGURES; ++k)
            form_box(k)->setText(k <= form.size() ? form[k - 1] : QString());
        next();
        set_text("horseage", age);
        next();
        set_text("tw_stones", stones);
        set_text("tw_pounds", pounds);
        next();
        set_text("sp", betting);
        next();
    }

    std::vector<std::string> messages() const { return platform.message_texts(); }
    const Message& last_message() const { return platform.messages.back(); }
};

} // namespace gallopex::ui
