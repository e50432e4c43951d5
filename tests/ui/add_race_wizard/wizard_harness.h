// The real main window on the fake platform, with a meeting list built the way the
// program builds it, and helpers that open the add-race wizard with New Race and Go and
// drive its boxes and buttons as a user does.
#pragma once

#include "ui/main/entries_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/picture_button.h"
#include "ui/wizards/add_race_wizard.h"
#include "window_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

namespace gallopex::ui {

struct WizardHarness : WindowHarness<MainWindow> {
    QPointer<AddRaceWizard> wizard;

    void click_row(int row) {
        QTest::mouseClick(main->panel()->caption_label(row), Qt::LeftButton);
    }
    // Selects the row, chooses New Race and clicks Go; returns the wizard that opened.
    AddRaceWizard* open_from_row(int row) {
        click_row(row);
        QTest::mouseClick(main->findChild<QLabel*>(QStringLiteral("newitem2")), Qt::LeftButton);
        QTest::mouseClick(main->findChild<PictureButton*>(QStringLiteral("gobut")), Qt::LeftButton);
        settle();
        wizard = nullptr;
        for (AddRaceWizard* open : main->findChildren<AddRaceWizard*>()) {
            if (open->isVisible())
                wizard = open;
        }
        // The wizard takes the keyboard by itself when it opens.
        if (wizard && !QTest::qWaitForWindowActive(wizard))
            qWarning("the wizard did not become active");
        return wizard;
    }

    template <typename T> T* part(const char* name) const {
        return find<T>(wizard, QString::fromLatin1(name));
    }
    QLineEdit* box(const char* name) const { return part<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return part<QPushButton>(name); }

    // The user's acts on the wizard's boxes and buttons, by their names.
    void type(const char* name, const QString& text) { WindowHarness::type(box(name), text); }
    void click(const char* name) { WindowHarness::click(button(name)); }
    void next() { click("nextbut"); }
    void press_enter(const char* name) { WindowHarness::press_enter(box(name)); }

    // Types the three steps and clicks Finish.
    void add_race_through_wizard(int row, const QString& time, const QString& runners,
                                 const QString& stones, const QString& pounds) {
        open_from_row(row);
        type("racetime", time);
        next();
        type("tot_runners", runners);
        next();
        type("tw_stones", stones);
        type("tw_pounds", pounds);
        next();
    }

    // True when `name` is the box the wizard's keyboard focus is in.
    bool focused(const char* name) const { return WindowHarness::focused(wizard, box(name)); }
    bool all_selected(const char* name) const { return WindowHarness::all_selected(box(name)); }
    int visible_step() const {
        int shown = 0;
        for (int step = 1; step <= 3; ++step) {
            if (part<QWidget>(qPrintable(QStringLiteral("steppic%1").arg(step)))->isVisible())
                shown = shown == 0 ? step : -1;
        }
        return shown;
    }
};

} // namespace gallopex::ui
