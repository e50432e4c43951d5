// A main window on the fake platform with a small database, from which the race editor
// and the horse wizard are opened the way the user opens them.
#pragma once

#include "fake_platform.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "ui/common/field_box.h"
#include "ui/main/entries_panel.h"
#include "ui/main/main_window.h"
#include "ui/race_editor/race_editor.h"
#include "ui/race_editor/runner_box.h"
#include "ui/wizards/horse_wizard.h"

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

struct EditorHarness {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    FakePlatform platform;
    std::unique_ptr<MainWindow> main;

    EditorHarness() {
        reset_model(*model);
        main = std::make_unique<MainWindow>(*model, platform);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("the main window was not exposed");
        // Settle the main window's activation before another window takes it.
        activate(main.get());
    }

    // --- The database ------------------------------------------------------------------
    int16_t add_meeting(const std::string& name) {
        menu_additem(*model, *main, EntryKind::Meeting, name, "5 Jan, 2003", "", 0, 0);
        return static_cast<int16_t>(model->state.next_free - 1);
    }
    int16_t add_race(const std::string& meeting, const std::string& time, int16_t runners,
                     double top_weight = 140) {
        menu_additem(*model, *main, EntryKind::Race, meeting, "5 Jan, 2003", time, runners, 0);
        const auto p = static_cast<int16_t>(model->state.next_free - 1);
        model->list[p].details.top_weight = top_weight;
        model->list[p].entry.caption = race_caption(model->settings, time, runners, top_weight);
        return p;
    }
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
    // Ascot with one race at 2:30 and `runners` runners; returns the race's position.
    int16_t ascot(int16_t runners = 12, double top_weight = 140) {
        add_meeting("Ascot");
        return add_race("Ascot", "2:30", runners, top_weight);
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
    // The window becomes the active one, as a click on it makes it; the application
    // learns of it an event later than the window itself.
    static void activate(QWidget* window) {
        window->activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i)
            QTest::qWait(10);
        if (QApplication::activeWindow() != window)
            qWarning("the window did not become active");
    }

    // --- The editor's controls ---------------------------------------------------------
    template <typename T> T* in_editor(const char* name) const {
        T* found = editor()->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the race editor has no %s", name);
        return found;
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
    // Types `text` over the whole text of `box`, then moves the focus on with Tab.
    void retype(FieldBox* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
    void leave(FieldBox* box) {
        QWidget* next = box->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
    }

    // --- The wizard's controls ---------------------------------------------------------
    template <typename T> T* in_wizard(const char* name) const {
        T* found = wizard()->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the horse wizard has no %s", name);
        return found;
    }
    FieldBox* wizard_box(const char* name) const { return in_wizard<FieldBox>(name); }
    FieldBox* form_box(int k) const {
        return in_wizard<FieldBox>(QStringLiteral("hform%1").arg(k).toLatin1().constData());
    }
    QPushButton* button(const char* name) const { return in_wizard<QPushButton>(name); }
    void press_next() { QTest::mouseClick(button("nextbut"), Qt::LeftButton); }
    void press_back() { QTest::mouseClick(button("backbut"), Qt::LeftButton); }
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
        press_next();
        for (int k = 1; k <= FORM_FIGURES; ++k)
            form_box(k)->setText(k <= form.size() ? form[k - 1] : QString());
        press_next();
        set_text("horseage", age);
        press_next();
        set_text("tw_stones", stones);
        set_text("tw_pounds", pounds);
        press_next();
        set_text("sp", betting);
        press_next();
    }

    std::vector<std::string> messages() const { return platform.message_texts(); }
    const Message& last_message() const { return platform.messages.back(); }
};

} // namespace gallopex::ui
