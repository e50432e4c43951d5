// The real main window on the fake platform, with a meeting list built the way the
// program builds it, and helpers that open the add-race wizard with New Race and Go and
// drive its boxes and buttons as a user does.
#pragma once

#include "fake_platform.h"
#include "model/entry_list.h"
#include "ui/main/entries_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/picture_button.h"
#include "ui/wizards/add_race_wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

namespace gallopex::ui {

struct WizardHarness {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    FakePlatform platform;
    std::unique_ptr<MainWindow> window;
    QPointer<AddRaceWizard> wizard;

    WizardHarness() {
        reset_model(*model);
        window = std::make_unique<MainWindow>(*model, platform);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
    }

    void add_meeting(const std::string& name) {
        menu_additem(*model, *window, EntryKind::Meeting, name, "5 Jan, 2003", "", 0, 0);
    }
    void add_race(const std::string& meeting, const std::string& time, int16_t runners = 12,
                  int16_t top_weight = 140) {
        menu_additem(*model, *window, EntryKind::Race, meeting, "5 Jan, 2003", time, runners,
                     top_weight);
    }

    void click_row(int row) {
        QTest::mouseClick(window->panel()->caption_label(row), Qt::LeftButton);
    }
    // Selects the row, chooses New Race and clicks Go; returns the wizard that opened.
    AddRaceWizard* open_from_row(int row) {
        click_row(row);
        QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("newitem2")), Qt::LeftButton);
        QTest::mouseClick(window->findChild<PictureButton*>(QStringLiteral("gobut")),
                          Qt::LeftButton);
        settle();
        wizard = nullptr;
        for (AddRaceWizard* open : window->findChildren<AddRaceWizard*>()) {
            if (open->isVisible())
                wizard = open;
        }
        // The wizard takes the keyboard by itself when it opens.
        if (wizard && !QTest::qWaitForWindowActive(wizard))
            qWarning("the wizard did not become active");
        return wizard;
    }

    template <typename T> T* part(const char* name) const {
        T* found = wizard->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the wizard has no %s", name);
        return found;
    }
    QLineEdit* box(const char* name) const { return part<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return part<QPushButton>(name); }

    // Replaces a box's text by typing, as a user who selected it all would.
    void type(const char* name, const QString& text) {
        QLineEdit* target = box(name);
        target->setFocus();
        target->selectAll();
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClicks(target, text);
    }
    void click(const char* name) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        settle();
    }
    void next() { click("nextbut"); }
    void press_enter(const char* name) {
        QTest::keyClick(box(name), Qt::Key_Return);
        settle();
    }
    // A closed wizard deletes itself once the events are handled.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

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
    bool focused(const char* name) const { return wizard->focusWidget() == box(name); }
    bool all_selected(const char* name) const {
        QLineEdit* target = box(name);
        return !target->text().isEmpty() && target->selectedText() == target->text();
    }
    int visible_step() const {
        int shown = 0;
        for (int step = 1; step <= 3; ++step) {
            if (part<QWidget>(qPrintable(QStringLiteral("steppic%1").arg(step)))->isVisible())
                shown = shown == 0 ? step : -1;
        }
        return shown;
    }

    std::string caption_at(int position) const { return model->list[position].entry.caption; }
};

} // namespace gallopex::ui
