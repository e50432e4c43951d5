// What every window test starts from: a model, the fake platform and a shown main window
// (`Main` is the main window or a test's variant of it), with the acts of a user written
// once: find a control by its object name, type into a box, click, press Enter, and let
// closed windows go. The harnesses of the single windows derive from it.
#pragma once

#include "fake_platform.h"
#include "race_entries.h"
#include "window_acts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

namespace gallopex::ui {

template <typename Main> struct WindowHarness {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    FakePlatform platform;
    std::unique_ptr<Main> main;

    WindowHarness() {
        reset_model(*model);
        main = std::make_unique<Main>(*model, platform);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("the main window was not exposed");
        // Settle the main window's activation before another window takes it.
        activate(main.get());
    }

    // --- The database ------------------------------------------------------------------
    // A meeting appended and a race of it inserted, as the program makes them.
    int16_t add_meeting(const std::string& name, const std::string& date = "5 Jan, 2003") {
        return add_meeting_entry(*model, *main, name, date);
    }
    int16_t add_race(const std::string& meeting, const std::string& time, int16_t runners = 12,
                     double top_weight = 140) {
        return add_race_entry(*model, *main, meeting, time, runners, top_weight);
    }
    // Ascot at 1 with one race at 2:30 at 2; returns the race's position.
    int16_t ascot(int16_t runners = 12, double top_weight = 140) {
        return add_ascot_race(*model, *main, runners, top_weight);
    }
    std::string caption_at(int position) const { return model->list[position].entry.caption; }

    // --- A user's acts -----------------------------------------------------------------
    // The control of `window` named `name`; a test without it stops there.
    template <typename T> static T* find(const QWidget* window, const QString& name) {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("%s has no %s", qPrintable(window->objectName()), qPrintable(name));
        return found;
    }
    // Replaces a box's text by typing, as a user who selected it all would.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    static void click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton);
        settle();
    }
    static void press_enter(QWidget* box) {
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    static void settle() { ui::settle(); }
    // True when `box` is where `window`'s keyboard focus is.
    static bool focused(const QWidget* window, const QWidget* box) {
        return window->focusWidget() == box;
    }
    static bool all_selected(const QLineEdit* box) {
        return !box->text().isEmpty() && box->selectedText() == box->text();
    }
    static void activate(QWidget* window) { ui::activate(window); }
};

} // namespace gallopex::ui
