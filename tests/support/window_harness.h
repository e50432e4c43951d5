// What every window test starts from: a model and the fake platform (ModelHarness), and for
// all but the windows opened on their own, a shown main window (WindowHarness: `Main` is
// the main window or a test's variant of it), with the acts of a user written once: find a
// control by its object name, type into a box, click, press Enter, and let closed windows
// go. The harnesses of the single windows derive from them.
#pragma once

#include "fake_platform.h"
#include "race_entries.h"
#include "window_acts.h"

#include "model/model.h"
#include "ui/main/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace gallopex::ui {

// A model and the fake platform: what every window is made with.
struct ModelHarness {
    std::unique_ptr<Model> model;
    FakePlatform platform;

    // An empty database, or `database` as it stands.
    explicit ModelHarness(std::unique_ptr<Model> database = nullptr) : model(std::move(database)) {
        if (!model) {
            model = std::make_unique<Model>();
            reset_model(*model);
        }
    }
    // Both fresh again, as for the next test.
    void reset() {
        reset_model(*model);
        platform = FakePlatform{};
    }

    // --- A user's acts -----------------------------------------------------------------
    // The control of `window` named `name`; a test without it stops there.
    template <typename T> static T* find(const QWidget* window, const QString& name) {
        return ui::find<T>(window, name);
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

// The same with the main window shown over the model.
template <typename Main> struct WindowHarness : ModelHarness {
    std::unique_ptr<Main> main;

    // The main window over an empty database, or over `database` as it stands.
    explicit WindowHarness(std::unique_ptr<Model> database = nullptr)
        : ModelHarness(std::move(database)) {
        main = std::make_unique<Main>(*model, platform);
        show_main();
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

protected:
    // For a harness that prepares the platform first (a program folder with its options)
    // and starts the main window as the program does: start_main.
    struct NotStarted {};
    explicit WindowHarness(NotStarted) {}
    // The program's own start: the main window made, started up with `command_line` (its
    // options read, the database named opened), then shown.
    void start_main(const std::string& command_line) {
        main = std::make_unique<Main>(*model, platform);
        main->start_up(command_line);
        show_main();
    }

private:
    void show_main() {
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("the main window was not exposed");
        // Settle the main window's activation before another window takes it.
        activate(main.get());
    }
};

// The program as a user starts it after the first run: a program folder of its own
// holding an options file, the main window started from it and shown. `options` is the
// options file's text; Save Database saves under `saved_path`.
struct ProgramFolderHarness : WindowHarness<MainWindow> {
    // Imperial weights, commentary off, the built-in course list.
    static constexpr const char* IMPERIAL_OPTIONS = "GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n";

    QTemporaryDir folder;
    std::string here = folder.path().toStdString();
    std::string saved_path;

    ProgramFolderHarness(const char* options, const std::string& save_name)
        : WindowHarness(NotStarted{}), saved_path(here + "/" + save_name) {
        QFile file(folder.filePath(QStringLiteral("glpx.ini")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("no options file");
        file.write(options);
        file.close();
        platform.options_path = here + "/glpx.ini";
        platform.program_folder_path = here;
        platform.data_folder_path = here;
        platform.save_results.push_back({DialogOutcome::Accepted, saved_path, ""});
        start_main("");
    }
};

} // namespace gallopex::ui
