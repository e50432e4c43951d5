// A main window on the fake platform, with the windows it opens replaced by records, and
// helpers that build a list the way the program does.
#pragma once

#include "ui/main/entries_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"
#include "window_harness.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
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

// The main window with the windows it opens replaced by records.
struct Harness : WindowHarness<TestMainWindow> {
    template <typename T> T* find(const QString& name) const {
        return WindowHarness::find<T>(main.get(), name);
    }
    QLabel* caption(int row) const { return find<QLabel>(QStringLiteral("mrlabel%1").arg(row)); }
    QLabel* date(int row) const { return find<QLabel>(QStringLiteral("datemade%1").arg(row)); }
    QString icon(int row) const { return main->panel()->icon_picture(row); }
    QString race_icon(int row) const { return main->panel()->race_icon_picture(row); }
    bool highlighted(int row) const { return main->panel()->is_highlighted(row); }
    PictureButton* go() const { return find<PictureButton>(QStringLiteral("gobut")); }
    PictureButton* edit() const { return find<PictureButton>(QStringLiteral("openbut")); }
    PictureButton* del() const { return find<PictureButton>(QStringLiteral("delbut")); }
    QAction* action(const char* name) const { return find<QAction>(QString::fromLatin1(name)); }
    NameField* field() const { return main->name_field(); }
    QScrollBar* scroller() const { return main->scroller(); }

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

    int16_t next_free() const { return model->state.next_free; }
    int16_t top_row() const { return model->state.top_row; }
};

// A harness whose program folder is a fresh scratch folder holding no options file.
struct ScratchHarness : Harness {
    QTemporaryDir dir;
    ScratchHarness() {
        platform.program_folder_path = dir.path().toStdString();
        platform.data_folder_path = dir.path().toStdString();
        platform.options_path = dir.filePath("glpx.ini").toStdString();
    }
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // File > Open Database, choosing `file` in the dialog; File > Save Database As likewise.
    void open(const std::string& file) {
        platform.open_results.push_back({DialogOutcome::Accepted, file, {}});
        action("file_open_database")->trigger();
    }
    void save_as(const std::string& file) {
        platform.save_results.push_back({DialogOutcome::Accepted, file, {}});
        action("file_saveas_menu")->trigger();
    }
};

} // namespace gallopex::ui
