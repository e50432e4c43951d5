// A main window on the fake platform, with the windows it opens replaced by records, and
// helpers that build a list the way the program does.
#pragma once

#include "fake_platform.h"
#include "model/entry_list.h"
#include "ui/main/entries_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace gallopex::ui {

// The whole file, byte for byte (empty when it cannot be read).
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TestMainWindow : public MainWindow {
public:
    struct Opened {
        std::string window; // "addrace", "editrace", "graph"
        int16_t position = 0;
        int16_t count = 0; // races for the graph
        bool new_horse = false;
        int16_t window_level = 0; // as the window found it
        bool entry_commands = false;
    };
    std::vector<Opened> opened;
    int welcomes = 0;
    int options_opened = 0;
    int abouts = 0;
    bool starthere_during_welcome = false;

    using MainWindow::MainWindow;

protected:
    void open_add_race_wizard(int16_t meeting) override { record("addrace", meeting, 0, false); }
    void open_race_editor(int16_t race, bool new_horse) override {
        record("editrace", race, 0, new_horse);
    }
    void open_graph(int16_t meeting, int16_t races) override {
        record("graph", meeting, races, false);
    }
    void exec_welcome_window() override {
        ++welcomes;
        starthere_during_welcome = pointer_shown(Pointer::StartHere);
    }
    void exec_about_window() override { ++abouts; }

private:
    void record(const char* window, int16_t position, int16_t count, bool new_horse) {
        opened.push_back(
            {window, position, count, new_horse, model().state.window_level, entry_commands_on()});
    }
};

// Owns a model, a fake platform and a shown window.
struct Harness {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    FakePlatform platform;
    std::unique_ptr<TestMainWindow> window;

    Harness() {
        window = std::make_unique<TestMainWindow>(*model, platform);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the main window was not exposed");
    }

    template <typename T> T* find(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no child named %s", qPrintable(name));
        return found;
    }
    QLabel* caption(int row) const { return find<QLabel>(QStringLiteral("mrlabel%1").arg(row)); }
    QLabel* date(int row) const { return find<QLabel>(QStringLiteral("datemade%1").arg(row)); }
    QString icon(int row) const { return window->panel()->icon_picture(row); }
    QString race_icon(int row) const { return window->panel()->race_icon_picture(row); }
    bool highlighted(int row) const { return window->panel()->is_highlighted(row); }
    PictureButton* go() const { return find<PictureButton>(QStringLiteral("gobut")); }
    PictureButton* edit() const { return find<PictureButton>(QStringLiteral("openbut")); }
    PictureButton* del() const { return find<PictureButton>(QStringLiteral("delbut")); }
    QAction* action(const char* name) const { return find<QAction>(QString::fromLatin1(name)); }
    NameField* field() const { return window->name_field(); }
    QScrollBar* scroller() const { return window->scroller(); }

    // A meeting and races appended as the list operations do.
    void add_meeting(const std::string& name, const std::string& date = "5 Jan, 2003") {
        menu_additem(*model, *window, EntryKind::Meeting, name, date, "", 0, 0);
    }
    void add_race(const std::string& meeting, const std::string& time, int16_t runners = 12) {
        menu_additem(*model, *window, EntryKind::Race, meeting, "5 Jan, 2003", time, runners, 140);
    }
    // `count` entries: meetings "M1", "M2"... each followed by `races_each` races.
    void add_entries(int count, int races_each = 0) {
        int made = 0;
        int meeting = 0;
        while (made < count) {
            const std::string name = "M" + std::to_string(++meeting);
            add_meeting(name);
            ++made;
            for (int r = 0; r < races_each && made < count; ++r, ++made)
                add_race(name, std::to_string(1 + r) + ":30");
        }
    }

    void click_row(int row) { QTest::mouseClick(caption(row), Qt::LeftButton); }
    // The events of a real double-click: a click, then the double-click and its release.
    void double_click_row(int row) {
        QTest::mouseClick(caption(row), Qt::LeftButton);
        QTest::mouseDClick(caption(row), Qt::LeftButton);
        QTest::mouseRelease(caption(row), Qt::LeftButton);
    }
    void choose(int choice) {
        QTest::mouseClick(find<QLabel>(QStringLiteral("newitem%1").arg(choice)), Qt::LeftButton);
    }
    void click_go() { QTest::mouseClick(go(), Qt::LeftButton); }

    std::string caption_at(int position) const { return model->list[position].entry.caption; }
    int16_t next_free() const { return model->state.next_free; }
    int16_t top_row() const { return model->state.top_row; }
};

} // namespace gallopex::ui
