// The season figures window opened from the main window's Graph menu: locking and giving
// back the main window, reading a folder in the background with the open database, the
// tables, chart and skipped files it shows, Cancel, the remembered folder, printing and
// saving.
#include "analysis/season_tables.h"
#include "files.h"
#include "kept_page.h"
#include "page_script.h"
#include "recording_page_output.h"
#include "season_days.h"
#include "storage/database_file.h"
#include "ui/main/entries_panel.h"
#include "ui/season/season_window.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace gallopex;
using namespace gallopex::testing;
using namespace gallopex::ui;

namespace {

// The three days of season_days.h saved in a folder, with notes that are not a database.
struct SeasonFolder {
    // Every file of the fixture is written under this directory, so the folder the window is given
    // is dir.path().
    TempDir dir;
    // The three days go in under three different names, so the window finds three databases to
    // read.
    SeasonFolder() {
        write_database_file(dir / "Races - 5 Jan 2025.gxd", *first_day());
        write_database_file(dir / "Races - 3 Feb 2025.gxd", *second_day());
        write_database_file(dir / "Races - 1 Mar 2025.gxd", *third_day());
        // Plain text under a .gxd name: it counts among the 4 .gxd files of the status line but is
        // skipped as not a database, so Databases read stays 3 and the Skipped Files list holds
        // exactly this one entry.
        write_bytes(dir / "notes.gxd", "Back the favourite.\n");
    }
};

// The main window on the fake platform, showing `database`.
struct SeasonFixture : WindowHarness<MainWindow> {
    // Defaults to an empty model, so with no folder setting the window has nothing to count
    // (choosingAFolderRemembersIt expects Databases read 0); pass a day from season_days.h to make
    // it the open database.
    explicit SeasonFixture(std::unique_ptr<Model> database = empty_model())
        : WindowHarness(std::move(database)) {
        // Redrawn once, before any test opens the menu bar's actions or looks up
        // graph_season_menu.
        main->menu_redraw();
    }

    // Looked up by object name on every call rather than kept, so each caller sees the action's
    // enabled state as it is after the latest aboutToShow.
    QAction* season_action() const {
        return main->findChild<QAction*>(QStringLiteral("graph_season_menu"));
    }

    // The Graph menu as the user opens it, then Season Figures.
    SeasonWindow* open() {
        // Emitting aboutToShow on the menu bar's second menu lets the Graph menu update its
        // actions before Season Figures is checked, as opening it by hand would.
        emit main->menuBar()->actions().at(1)->menu()->aboutToShow();
        // The action is off while another window is open (window_level above 0) or a season window
        // is already showing; open then returns null without triggering anything.
        if (!season_action()->isEnabled())
            return nullptr;
        season_action()->trigger();
        // The one just opened: a window closed before may wait to be deleted.
        for (SeasonWindow* season : main->findChildren<SeasonWindow*>())
            if (season->isVisible())
                return season;
        // Null when the trigger showed no season window.
        return nullptr;
    }

    // Opens the window and waits for its first reading.
    SeasonWindow* open_and_read() {
        // open_and_read waits up to 20 seconds for figures_shown; on timeout it only warns and
        // still returns the window, so the test's own checks report what is missing.
        SeasonWindow* season = open();
        if (!season)
            return nullptr;
        QSignalSpy shown(season, &SeasonWindow::figures_shown);
        if (!shown.wait(20000))
            qWarning("the figures were not shown");
        return season;
    }
};

// A missing item reads as an empty string, so sparse rows compare without null checks.
QString cell_text(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// The row of `table` whose first cell reads `label` after the row reading `title`.
QStringList row_after(QTableWidget* table, const QString& title, const QString& label) {
    // The search for `label` starts at the title row itself; if no row reads `title`, row ends at
    // rowCount and the result is empty. A later section can still match when this one lacks the
    // label.
    int row = 0;
    while (row < table->rowCount() && cell_text(table, row, 0) != title)
        ++row;
    for (; row < table->rowCount(); ++row) {
        if (cell_text(table, row, 0) == label) {
            QStringList cells;
            // Every column is taken, empty ones too, so the five-item lists compared below hold
            // only while the table has five columns, as it has without a book.
            for (int column = 0; column < table->columnCount(); ++column)
                cells << cell_text(table, row, column);
            return cells;
        }
    }
    return {};
}

// The label is matched in column 0 of the summary and its value is taken from column 1; an empty
// string when no row has the label.
QString summary_value(SeasonWindow* season, const QString& label) {
    for (int row = 0; row < season->summary()->rowCount(); ++row)
        if (cell_text(season->summary(), row, 0) == label)
            return cell_text(season->summary(), row, 1);
    return {};
}

// Read as binary so the comparison with season_csv is byte for byte, line endings included; a file
// that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// QtTest runs each private slot as a test case, in the order declared.
class SeasonWindowTest : public QObject {
    Q_OBJECT

private slots:
    void graphMenuOffersItWhileNoOtherWindowIsOpen();
    void readsTheRememberedFolderInTheBackground();
    void theOpenDatabaseCountsInPlaceOfItsFile();
    void withoutAFolderOnlyTheOpenDatabase();
    void aFileUnderTwoNamesCountsOnce();
    void choosingAFolderRemembersIt();
    void cancelShowsWhatWasRead();
    void closingGivesTheMainWindowBackAsItWas();
    void closingWhileReadingStopsTheReading();
    void printsAndSavesPdfAndCsv();
    void keysAreThoseOfTheOtherWindows();
    void helpButtonAndF1OpenTheWindowsPage();
};

void SeasonWindowTest::graphMenuOffersItWhileNoOtherWindowIsOpen() {
    SeasonFixture f;
    QCOMPARE(f.season_action()->text(), QString("&Season Figures..."));
    // Setting window_level by hand is how these tests make another window count as open; the menu
    // then turns the action off.
    f.model->state.window_level = 1; // the race editor, say, is open
    QVERIFY(!f.open());
    QVERIFY(!f.main->findChild<SeasonWindow*>());
    // A disabled QAction ignores trigger(), so this shows the action was really disabled.
    f.season_action()->trigger(); // even if it were triggered
    QVERIFY(!f.main->findChild<SeasonWindow*>());

    f.model->state.window_level = 0;
    SeasonWindow* season = f.open();
    QVERIFY(season);
    QCOMPARE(season->windowTitle(), QString("Season Figures"));
    // Opening raises window_level from 0 to 1 and turns the main window's entry commands off.
    QCOMPARE(f.model->state.window_level, 1);
    QVERIFY(!f.main->entry_commands_on());
    // A window of today: it can be resized, and every command has a key.
    QVERIFY(season->minimumSize() != season->maximumSize());
    // Accepts either an explicit maximize hint or the plain Qt::Window flags, which carry the
    // default title bar buttons.
    QVERIFY(season->windowFlags().testFlag(Qt::WindowMaximizeButtonHint) ||
            season->windowFlags() == Qt::Window);
    // QVERIFY2 names whichever action has no shortcut.
    for (const char* name : {"season_choose_folder", "season_read_again", "season_print",
                             "season_save_pdf", "season_save_csv", "season_close"})
        QVERIFY2(!season->findChild<QAction*>(name)->shortcut().isEmpty(), name);
    // While it is open the menu offers it no more.
    QVERIFY(!f.open());
    season->close();
}

void SeasonWindowTest::readsTheRememberedFolderInTheBackground() {
    SeasonFolder folder;
    SeasonFixture f;
    // The folder reaches the window through the fake platform's settings under FOLDER_SETTING.
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = folder.dir.path();
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    // Once figures_shown has fired, the reading has ended and its progress bar is hidden.
    QVERIFY(!season->reading());
    QVERIFY(!season->progress()->isVisible());
    QCOMPARE(season->folder(), folder.dir.path());

    // The figures of the three days, worked out in season_days.h.
    QCOMPARE(summary_value(season, "Databases read"), QString("3"));
    QCOMPARE(summary_value(season, "Counted (winner entered, a runner rated)"), QString("6"));
    QCOMPARE(summary_value(season, "Longest losing run of the top rated"),
             QString("4 races, Ascot 2:00, 5 Jan, 2025 to ascot 1:45, 3 Feb, 2025"));
    // The cells are the label, races counted, winners, winning rate and a range; 2 winners of 6
    // races gives 33.3%.
    QCOMPARE(row_after(season->tables(), "Winners by rank", "1"),
             (QStringList{"1", "6", "2", "33.3%", "9.7-70.0%"}));
    // 1 winner of 1 race gives 100.0%.
    QCOMPARE(row_after(season->tables(), "Winners by rank", "6 or worse"),
             (QStringList{"6 or worse", "1", "1", "100.0%", "20.7-100.0%"}));
    QCOMPARE(row_after(season->tables(), "Top rated by course", "Ascot"),
             (QStringList{"Ascot", "4", "0", "0.0%", "0.0-49.0%"}));
    QCOMPARE(row_after(season->tables(), "Top rated by month", "Mar 2025"),
             (QStringList{"Mar 2025", "1", "1", "100.0%", "20.7-100.0%"}));

    // The chart: a bar per rank and a whisker for each rank with a race.
    QChart* chart = season->chart()->chart();
    QVERIFY(chart);
    // One bar series plus six whisker series, one for each rank with a race.
    QCOMPARE(chart->series().size(), 1 + 6);

    // The tab title carries the count of skipped files and keeps its accelerator ampersand.
    QCOMPARE(season->skipped()->count(), 1);
    QCOMPARE(season->skipped()->item(0)->text(), QString("notes.gxd: not a Gallopex database"));
    QCOMPARE(season->tabs()->tabText(season->tabs()->indexOf(season->skipped())),
             QString("S&kipped Files (1)"));
    // Four .gxd files were found but only three were read, the fourth being notes.gxd.
    QVERIFY(season->status()->text().startsWith(
        QString("Read 3 databases: 4 .gxd files in %1. 1 file skipped")
            .arg(QString::fromStdString(folder.dir.path()))));
    season->close();
}

void SeasonWindowTest::theOpenDatabaseCountsInPlaceOfItsFile() {
    SeasonFolder folder;
    // 5 Jan is open, with a Kempton race added since it was saved, which the top rated won.
    auto open = first_day();
    // The file name ties the open copy to its saved file, which the window then reads from memory
    // instead.
    open->state.db_file_name = folder.dir / "Races - 5 Jan 2025.gxd";
    add_meeting(*open, "Kempton", "5 Jan, 2025");
    // The added race makes the open copy differ from its file: Counted rises from 6 to 7 while
    // Databases read stays 3, which shows the open copy was used and the file was not counted
    // again.
    add_race(*open, {"5:30", 20, {150, 100}, 1});
    SeasonFixture f(std::move(open));
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = folder.dir.path();
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    QCOMPARE(summary_value(season, "Databases read"), QString("3"));
    QCOMPARE(summary_value(season, "Counted (winner entered, a runner rated)"), QString("7"));
    QVERIFY(season->status()->text().contains(
        "the open database (Races - 5 Jan 2025.gxd) and 3 .gxd files in"));
    QVERIFY(season->status()->text().contains("counted once"));
    season->close();
}

// Links in the folder name a database twice: it counts once, and the second name is listed
// as named twice. The open database's file counts once under all its names.
void SeasonWindowTest::aFileUnderTwoNamesCountsOnce() {
    SeasonFolder folder;
    const std::string jan = folder.dir / "Races - 5 Jan 2025.gxd";
    const std::string feb = folder.dir / "Races - 3 Feb 2025.gxd";
    // Three more names for 5 Jan and one for 3 Feb, whose file is the open database's.
    std::filesystem::create_hard_link(jan, folder.dir / "copy of 5 Jan.gxd");
    std::filesystem::create_symlink(jan, folder.dir / "link to 5 Jan.gxd");
    std::filesystem::create_hard_link(feb, folder.dir / "copy of 3 Feb.gxd");
    auto open = second_day();
    // The open database's file is 3 Feb, so its hard link is not listed at all: only the two extra
    // names of 5 Jan and notes.gxd appear, three skipped in all.
    open->state.db_file_name = feb;
    SeasonFixture f(std::move(open));
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = folder.dir.path();
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    QCOMPARE(summary_value(season, "Databases read"), QString("3"));
    QCOMPARE(summary_value(season, "Counted (winner entered, a runner rated)"), QString("6"));
    QStringList skipped;
    for (int row = 0; row < season->skipped()->count(); ++row)
        skipped << season->skipped()->item(row)->text();
    const QString twice =
        QStringLiteral(": named twice: the same file as Races - 5 Jan 2025.gxd, counted once");
    // The comparison fixes the order of the list as well as its items.
    QCOMPARE(skipped, (QStringList{"copy of 5 Jan.gxd" + twice, "link to 5 Jan.gxd" + twice,
                                   "notes.gxd: not a Gallopex database"}));
    QVERIFY(season->status()->text().contains("3 files skipped (see Skipped Files)"));
    season->close();
}

void SeasonWindowTest::withoutAFolderOnlyTheOpenDatabase() {
    // No folder setting: only the open database counts, and as third_day has no file name the
    // status says it is not saved.
    SeasonFixture f(third_day());
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    QCOMPARE(summary_value(season, "Databases read"), QString("1"));
    // Its one counted race was won by the top rated, so 1 of 1 gives 100.0%.
    QCOMPARE(row_after(season->tables(), "Winners by rank", "1"),
             (QStringList{"1", "1", "1", "100.0%", "20.7-100.0%"}));
    QVERIFY(season->status()->text().contains("the open database (not saved)"));
    QVERIFY(season->status()->text().contains("Choose a folder"));
    season->close();
}

void SeasonWindowTest::choosingAFolderRemembersIt() {
    SeasonFolder folder;
    SeasonFixture f; // nothing remembered yet
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    QCOMPARE(summary_value(season, "Databases read"), QString("0"));

    // No result is queued, so the fake dialog records the request and nothing is accepted; the
    // request's starting folder is not empty even with nothing remembered, and settings stay
    // empty.
    season->choose_folder(); // cancelled: nothing changes
    QCOMPARE(f.platform.folder_requests.size(), size_t(1));
    QVERIFY(!f.platform.folder_requests[0].second.empty());
    QVERIFY(f.platform.settings.empty());
    QVERIFY(!season->reading());

    // The queued Accepted result answers the next folder dialog.
    f.platform.folder_results.push_back({DialogOutcome::Accepted, folder.dir.path(), ""});
    // The spy is made before the trigger so the new reading's figures_shown cannot be missed.
    QSignalSpy shown(season, &SeasonWindow::figures_shown);
    season->findChild<QAction*>("season_choose_folder")->trigger();
    // The setting is written as soon as the folder is accepted, before the reading ends.
    QCOMPARE(f.platform.settings[SeasonWindow::FOLDER_SETTING], folder.dir.path());
    QVERIFY(shown.wait(20000));
    QCOMPARE(summary_value(season, "Databases read"), QString("3"));
    // The next dialog starts in the folder chosen.
    season->choose_folder();
    QCOMPARE(f.platform.folder_requests.back().second, folder.dir.path());
    season->close();
}

void SeasonWindowTest::cancelShowsWhatWasRead() {
    TempDir dir;
    // Forty copies keep the reading going long enough to be caught while it runs.
    for (int n = 0; n < 40; ++n)
        write_database_file(dir / ("day " + std::to_string(100 + n) + ".gxd"), *third_day());
    SeasonFixture f;
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = dir.path();
    SeasonWindow* season = f.open();
    QVERIFY(season);
    QSignalSpy shown(season, &SeasonWindow::figures_shown);
    // QTRY_VERIFY polls until the background reading has started.
    QTRY_VERIFY(season->reading());
    QVERIFY(season->progress()->isVisible());
    // Printing is off while a reading runs and comes back once partial figures are shown.
    QVERIFY(!season->findChild<QAction*>("season_print")->isEnabled());
    // Escape acts as Cancel for the reading.
    QTest::keyClick(season, Qt::Key_Escape);
    QVERIFY(shown.wait(20000));
    QVERIFY2(season->status()->text().startsWith("Reading cancelled after"),
             qPrintable(season->status()->text()));
    // Fewer than 40 databases read shows the reading stopped early and what had been read was
    // still shown.
    QVERIFY(season->figures()->databases < 40);
    QVERIFY(season->findChild<QAction*>("season_print")->isEnabled());
    season->close();
}

void SeasonWindowTest::closingGivesTheMainWindowBackAsItWas() {
    // Nothing selected: the entry commands are off before and after.
    SeasonFixture f(first_day());
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    season->findChild<QAction*>("season_close")->trigger();
    QCOMPARE(f.model->state.window_level, 0);
    QVERIFY(!f.main->entry_commands_on());

    // A row selected: they come back on.
    QTest::mouseClick(f.main->panel()->caption_label(1), Qt::LeftButton);
    QVERIFY(f.main->entry_commands_on());
    season = f.open_and_read();
    QVERIFY(season);
    QVERIFY(!f.main->entry_commands_on());
    season->close();
    QCOMPARE(f.model->state.window_level, 0);
    // Closing puts the entry commands back as they were before opening, on here and off in the
    // first half.
    QVERIFY(f.main->entry_commands_on());
}

void SeasonWindowTest::closingWhileReadingStopsTheReading() {
    TempDir dir;
    for (int n = 0; n < 40; ++n)
        write_database_file(dir / ("day " + std::to_string(100 + n) + ".gxd"), *third_day());
    SeasonFixture f;
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = dir.path();
    // A QPointer turns null when the window is deleted, which is what the wait below relies on.
    QPointer<SeasonWindow> season = f.open();
    QVERIFY(season);
    QTRY_VERIFY(season->reading());
    season->close();
    QTRY_VERIFY(!season); // deleted, its thread stopped and waited for
    QCOMPARE(f.model->state.window_level, 0);
}

void SeasonWindowTest::printsAndSavesPdfAndCsv() {
    SeasonFolder folder;
    SeasonFixture f;
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = folder.dir.path();
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    // Each page the platform makes writes into `printed`, captured by reference, so the script can
    // be read after printing.
    RecordingPageOutput printed;
    f.platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };

    // One accepted printer dialog is queued for the print action.
    f.platform.printer_outcomes = {DialogOutcome::Accepted};
    season->findChild<QAction*>("season_print")->trigger();
    // Each count of exactly 1 means that item was printed once: the title, the chart as one
    // 1280x640 image, the folder line and the skipped file with its full path.
    const std::vector<std::string> script = page_script(printed);
    QVERIFY(std::count(script.begin(), script.end(), "Season Figures") == 1);
    QVERIFY(std::count(script.begin(), script.end(), "<image 1280x640>") == 1);
    QVERIFY(std::count(script.begin(), script.end(),
                       "Read: 4 .gxd files in " + folder.dir.path()) == 1);
    QVERIFY(std::count(script.begin(), script.end(),
                       folder.dir / "notes.gxd" + ": not a Gallopex database") == 1);

    // PDF: the save dialog, then the page into the file chosen.
    printed = RecordingPageOutput();
    f.platform.save_results.push_back({DialogOutcome::Accepted, folder.dir / "season.pdf", ""});
    season->findChild<QAction*>("season_save_pdf")->trigger();
    // The filter is a description and a pattern separated by a bar.
    QCOMPARE(f.platform.save_requests.back().filter, std::string("PDF Document (*.pdf)|*.pdf"));
    QVERIFY(f.platform.save_requests.back().overwrite_prompt);
    QCOMPARE(f.platform.pdf_paths, (std::vector<std::string>{folder.dir / "season.pdf"}));
    QVERIFY(printed.ended);

    // CSV: the tables as the core writes them.
    f.platform.save_results.push_back({DialogOutcome::Accepted, folder.dir / "season.csv", ""});
    season->findChild<QAction*>("season_save_csv")->trigger();
    QCOMPARE(f.platform.save_requests.back().default_extension, std::string(".csv"));
    // Compared with season_csv over the window's own figures, so the file must be exactly what the
    // core writes.
    QCOMPARE(file_bytes(folder.dir / "season.csv"), season_csv(*season->figures()));

    // A file that cannot be written: the File Error, and nothing else is touched.
    f.platform.save_results.push_back(
        {DialogOutcome::Accepted, folder.dir / "no such folder/season.csv", ""});
    season->save_csv();
    // Exactly one message: the failed save raises the File Error and nothing more.
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].title, std::string("File Error"));
    season->close();
}

void SeasonWindowTest::keysAreThoseOfTheOtherWindows() {
    SeasonFolder folder;
    SeasonFixture f;
    f.platform.settings[SeasonWindow::FOLDER_SETTING] = folder.dir.path();
    QPointer<SeasonWindow> season = f.open_and_read();
    QVERIFY(season);
    // The expected key of each action, found by object name; Refresh is the platform's standard
    // key for reloading.
    const std::pair<const char*, QKeySequence> keys[] = {
        {"season_choose_folder", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"season_read_again", QKeySequence::Refresh},
        {"season_print", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"season_save_pdf", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"season_save_csv", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"season_close", QKeySequence(Qt::CTRL | Qt::Key_C)},
    };
    for (const auto& [name, key] : keys)
        QCOMPARE(season->findChild<QAction*>(name)->shortcut(), key);

    // Activated so that key events sent to the table reach the window's shortcuts.
    activate(season);
    QTableWidget* tables = season->tables();
    tables->setFocus();
    // A current cell gives the table its keyboard focus, as a user working in the table would
    // have.
    tables->setCurrentCell(1, 1);
    // Ctrl+S is Save Database elsewhere: here it saves nothing.
    QTest::keySequence(tables, QKeySequence(Qt::CTRL | Qt::Key_S));
    // No save dialog was requested and the window stays open.
    QVERIFY(f.platform.save_requests.empty());
    QVERIFY(season->isVisible());
    // Ctrl+C is Close, with the keyboard in a table too.
    QTest::keySequence(tables, QKeySequence(Qt::CTRL | Qt::Key_C));
    // settle lets the deferred deletion run, after which the QPointer is null.
    settle();
    QVERIFY(!season);
    QCOMPARE(f.model->state.window_level, 0);
}

void SeasonWindowTest::helpButtonAndF1OpenTheWindowsPage() {
    SeasonFixture f(first_day());
    SeasonWindow* season = f.open_and_read();
    QVERIFY(season);
    activate(season);
    // The help button is found by its object name.
    auto* help = season->findChild<QPushButton*>(QStringLiteral("helpbut"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton);
    // The button asks once for topic 19; F1 from inside the table asks for the same topic, so
    // focus in a child widget does not change it.
    QCOMPARE(f.platform.help_topics, std::vector<int>{19});
    season->tables()->setFocus();
    QTest::keyClick(season->tables(), Qt::Key_F1);
    QCOMPARE(f.platform.help_topics, (std::vector<int>{19, 19}));
    season->close();
}

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
WINDOW_TEST_MAIN(SeasonWindowTest)
#include "season_window_test.moc"
