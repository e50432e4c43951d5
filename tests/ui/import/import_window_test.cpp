// The File menu's imports: a file dialog, the preview window, and the list after Import.
#include "../main/main_window_harness.h"
#include "window_test_main.h"

#include "ui/import/import_window.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <fstream>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

const std::string CARD = "Meeting,Date,Time,No,Horse,Form,Age,Weight,Odds,Place\n"
                         "Ascot,16/12/2026,3.05,1,Mill House,121221,7,8-8,2/1,\n"
                         "Ascot,16/12/2026,3.05,2,Kauto Star,4327,4,9-2,evs,\n"
                         "Ascot,16/12/2026,2.30,1,Desert Orchid,1,5,9-4,5/2,1\n"
                         "Ascot,16/12/2026,2.30,2,Red Rum,3F1,1,10-0,3/1,\n"
                         "Ascot,16/12/2026,2.30,3,Arkle,,7,9-0,8/1,\n";

// Whether the window is still reading its card.
bool reading(ImportWindow* window) {
    // Tests poll this while the window reads a card beside the event loop; it stays true until the
    // reading ends, is stopped or fails.
    return window->reading();
}

// The button of the window named `name`; a test without it stops there.
QPushButton* button(ImportWindow* window, const char* name) {
    // Buttons are found by object name, so a renamed button in the window makes the test stop here
    // rather than crash on a null pointer.
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the import window has no button %s", name);
    return found;
}

// Adds file writing, window finding and dialog scripting to the scratch harness; each test builds
// its own harness, so no state carries over between tests.
struct ImportHarness : ScratchHarness {
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string file = path(name);
        // Binary mode keeps the bytes exactly as given, so line endings and the UTF-8 bytes of a
        // card reach the reader unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The import window on screen (a window closed before may wait to be deleted).
    ImportWindow* open_window() const {
        // findChildren also returns windows that were closed but not yet deleted; only a visible
        // one counts as open.
        for (ImportWindow* open : main->findChildren<ImportWindow*>()) {
            if (open->isVisible())
                return open;
        }
        // Null when the menu item opened no window, for example while another window keeps the
        // import items disabled.
        return nullptr;
    }
    // Waits until `window` has read its card (or given up); false when it takes too long.
    static bool read(ImportWindow* window) {
        // qWaitFor runs the event loop while it polls, so the reading can progress and finish
        // during the wait; 30000 ms is the limit before it gives up.
        return QTest::qWaitFor([window] { return !reading(window); }, 30000);
    }
    // Chooses `path` in the file dialog the menu item opens, and waits for the window to
    // read it.
    ImportWindow* import(const char* action, const std::string& path) {
        ImportWindow* window = start_import(action, path);
        // A null window skips the wait; a reading that is still going after the limit only warns,
        // and the caller still gets the window.
        if (window && !read(window))
            qWarning("the card was still being read");
        return window;
    }
    // The same, without waiting: the window is reading the file.
    ImportWindow* start_import(const char* action, const std::string& path) {
        // The platform stub answers each file dialog from this queue. Pushing an accepted outcome
        // before the trigger makes the dialog choose `path`; a test that queues nothing gets a
        // cancelled dialog.
        platform.open_results.push_back({DialogOutcome::Accepted, path, {}});
        this->action(action)->trigger();
        // The window is looked up after the trigger, so it is null when the action did nothing.
        return open_window();
    }
    ImportWindow* import_card(const std::string& bytes = CARD) {
        // Every card import goes through the same file name, card.csv, which is what the window's
        // source label then shows.
        return import("file_import_menu", write("card.csv", bytes));
    }
    // The menu as the user opens it.
    bool enabled(const char* name) {
        // findChild returns the first menu under the menu bar, the File menu that holds the import
        // items.
        QMenu* file = main->menuBar()->findChild<QMenu*>();
        // Emitting aboutToShow runs the menu's refresh as if the user opened it, so the enabled
        // state reflects the current window level and not a stale one.
        emit file->aboutToShow();
        return action(name)->isEnabled();
    }
};

// A card of three runners whose header names `ignored` columns that no field takes.
std::string card_with_ignored_columns(int ignored) {
    // Eight columns the reader takes, then `ignored` extra header names c1, c2 and so on; the rows
    // carry only the eight values, so every extra column is empty.
    std::string card = "Meeting,Time,No,Horse,Form,Age,Weight,Betting";
    for (int i = 1; i <= ignored; ++i)
        card += ",c" + std::to_string(i);
    card += "\n";
    // Three runners numbered 1 to 3, named H1 to H3, with their number as the betting value, all
    // in one race.
    for (int n = 1; n <= 3; ++n)
        card += "Ascot,2.30," + std::to_string(n) + ",H" + std::to_string(n) + ",1,5,9-0," +
                std::to_string(n) + "\n";
    return card;
}

// A card of 1800 runners with a long note each: some megabytes to read.
std::string large_card() {
    // The Notes column is one more column the reader gets, each row carrying 1000 characters of
    // it, so the file passes a megabyte and reading it takes long enough to watch.
    std::string card = "Meeting,Time,No,Horse,Form,Age,Weight,Betting,Notes\n";
    const std::string notes(1000, 'x');
    // 90 races of 20 runners give 1800 rows. Each race index gets its own hour and minute text
    // from race / 60 + 1 and 10 + race % 60, so the 90 races stay apart.
    for (int race = 0; race < 90; ++race) {
        for (int n = 1; n <= 20; ++n)
            card += "Ascot," + std::to_string(race / 60 + 1) + ":" +
                    std::to_string(10 + race % 60) + "," + std::to_string(n) + ",H,1,5,9-0," +
                    std::to_string(n) + "," + notes + "\n";
    }
    return card;
}

// The display text of column `c` in every row, in the table's current order, so a sort shows in
// the result.
QStringList column(QTableView* table, int c) {
    QStringList texts;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        texts << table->model()->index(r, c).data().toString();
    return texts;
}

} // namespace

// Each slot is one Qt Test function; QTest runs them in the order declared and builds a fresh
// harness inside each one.
class ImportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theItemsFollowDownloadRaceCard();
    void theItemsWaitForOtherWindows();
    void theFileDialogAsksForACsvFile();
    void thePreviewShowsEveryRowAndProblem();
    void theTableSortsByAnyColumn();
    void aProblemLeadsToItsRow();
    void cancelChangesNothing();
    void closingGivesBackTheEntryCommandsAsTheyWere();
    void importShowsTheNewEntriesAndOffersToSave();
    void aFullListCannotImport();
    void pasteReadsTheClipboardAsACard();
    void pasteNeedsNoFile();
    void aFileThatCannotBeReadIsAFileError();
    void importingOnTheFirstStartEndsTheTutorial();
    void theDialogsOpenInTheFolderOfTheLastImport();
    void saveAsAfterAnImportOffersTheCardsFolder();
    void manyIgnoredColumnsAreNamedTenAndCounted();
    void aLargeCardIsReadBesideTheWindow();
    void stoppingTheReadingKeepsThePreview();
    void resultsFillThePlacesOfTheOpenDatabase();
    void resultsByNameWithTheirStartingPrices();
    void closingTheMainWindowClosesTheImport();
    // The _data function feeds the test below one row per import item, with the help topic number
    // that item must ask for.
    void helpButtonAndF1OpenTheWindowsPage_data();
    void helpButtonAndF1OpenTheWindowsPage();
};

void ImportWindowTest::theItemsFollowDownloadRaceCard() {
    ImportHarness h;
    QMenu* file = h.main->menuBar()->findChild<QMenu*>();
    QStringList items;
    for (QAction* action : file->actions())
        items << action->text();
    // The three import items are checked as a run that begins at Download Race Card, wherever that
    // run sits in the menu.
    const qsizetype download = items.indexOf(QStringLiteral("&Download Race Card..."));
    QCOMPARE(items.mid(download, 3), (QStringList{"&Download Race Card...", "&Import Race Cards...",
                                                  "Import &Results..."}));
    // Only the race-card import carries Ctrl+I; the results item has no shortcut checked here.
    QCOMPARE(h.action("file_import_menu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(!h.action("file_download_menu")->isEnabled());
}

void ImportWindowTest::theItemsWaitForOtherWindows() {
    ImportHarness h;
    QVERIFY(h.enabled("file_import_menu"));
    QVERIFY(h.enabled("file_import_results_menu"));

    // A window level of 1 stands for another window already open, which must keep both import
    // items off.
    h.model->state.window_level = 1;
    QVERIFY(!h.enabled("file_import_menu"));
    QVERIFY(!h.enabled("file_import_results_menu"));
    // Triggering the action directly, as a shortcut pressed before any menu refresh would, must
    // still do nothing: no file dialog asked for and no window opened.
    h.action("file_import_menu")->trigger(); // the shortcut, say, before the menu was seen
    QVERIFY(h.platform.open_requests.empty());
    QVERIFY(h.open_window() == nullptr);
    // Closing the child window re-enables the item at once, checked without a menu refresh.
    h.main->child_window_closed();
    QVERIFY(h.action("file_import_menu")->isEnabled());
}

void ImportWindowTest::theFileDialogAsksForACsvFile() {
    ImportHarness h;
    // Nothing is queued in open_results, so the dialog is cancelled; the window opens anyway,
    // empty, and close() returning true shows it accepts the close.
    h.action("file_import_menu")->trigger(); // cancelled
    QVERIFY(h.open_window()->close());
    h.action("file_import_results_menu")->trigger();
    QVERIFY(h.open_window()->close());
    // One request per item; the first one, from the race-card item, has its title, filter and
    // starting name checked.
    QCOMPARE(h.platform.open_requests.size(), size_t(2));
    const FileDialogRequest& request = h.platform.open_requests[0];
    QCOMPARE(request.title, std::string("Import Race Cards..."));
    QCOMPARE(request.filter,
             std::string("Race Cards and Results (*.csv;*.txt)|*.csv;*.txt|All Files (*.*)|*.*"));
    // The starting name is a *.csv pattern in the harness's own folder, since nothing has been
    // imported yet.
    QCOMPARE(request.initial_name, h.path("*.csv"));
    QCOMPARE(h.platform.open_requests[1].title, std::string("Import Results..."));
    // Both windows closed, so the level is back at 0; no message was shown for a cancelled dialog.
    QCOMPARE(h.model->state.window_level, int16_t(0));
    QVERIFY(h.platform.messages.empty());
}

void ImportWindowTest::thePreviewShowsEveryRowAndProblem() {
    ImportHarness h;
    ImportWindow* import = h.import_card();
    QVERIFY(import);
    QVERIFY(import->isVisible());
    QCOMPARE(import->windowTitle(), QStringLiteral("Import Race Cards"));
    QCOMPARE(import->findChild<QLabel*>("source")->text(), QStringLiteral("card.csv"));
    // The open preview raises the window level to 1 and turns the entry commands off until it
    // closes.
    QCOMPARE(h.model->state.window_level, int16_t(1));
    QVERIFY(!h.main->entry_commands_on());

    QTableView* table = import->table();
    // All five card rows appear, the one left out included; column 5 holds the horse names in file
    // order.
    QCOMPARE(table->model()->rowCount(), 5);
    QCOMPARE(column(table, 5),
             (QStringList{"Mill House", "Kauto Star", "Desert Orchid", "Red Rum", "Arkle"}));
    QCOMPARE(column(table, 6).first(), QStringLiteral("121221"));
    // Weights are shown converted, so 8-8 reads as 8st 8lb.
    QCOMPARE(column(table, 8).first(), QStringLiteral("8st 8lb"));
    // Odds as the table shows them: 2/1 becomes "2" and evs becomes "1".
    QCOMPARE(column(table, 9).mid(0, 2), (QStringList{"2", "1"}));
    // Row 4 is Arkle, whose empty form gives "not rated" in the rating column.
    QCOMPARE(column(table, 10).at(4), QStringLiteral("not rated"));
    QCOMPARE(column(table, 11).at(2), QStringLiteral("1st"));
    // Column 12 carries a row's problem as its tooltip; row 3 is Red Rum, the runner whose age of
    // 1 breaks the rule.
    QCOMPARE(table->model()->index(3, 12).data(Qt::ToolTipRole).toString(),
             QStringLiteral("The minimum Horse Age is 2 years old."));

    QListWidget* problems = import->problems();
    QCOMPARE(problems->count(), 2);
    QCOMPARE(problems->item(0)->text(),
             QStringLiteral("line 5: The minimum Horse Age is 2 years old."));
    QCOMPARE(problems->item(1)->text(),
             QStringLiteral("line 6: Imported without a rating: the card gives no form."));
    QCOMPARE(import->totals()->text(),
             QStringLiteral("1 meeting, 2 races, 4 runners, 1 row left out, 1 not rated"));
    QVERIFY(import->import_button()->isEnabled());
    // Import is the default button, so Enter in the window imports unless a child such as the
    // problem list takes the key.
    QVERIFY(import->import_button()->isDefault());
    // The refusal label shows only when the list cannot take the card; see aFullListCannotImport.
    QVERIFY(!import->refusal()->isVisible());
    import->reject();
}

void ImportWindowTest::theTableSortsByAnyColumn() {
    ImportHarness h;
    ImportWindow* import = h.import_card();
    QTableView* table = import->table();
    QVERIFY(table->isSortingEnabled());
    // Ratings sort as numbers, and the two texts, an empty one and "not rated", come after all of
    // them.
    table->sortByColumn(10, Qt::AscendingOrder); // the rating, as numbers, before the texts
    const QStringList ratings = column(table, 10);
    // After an ascending sort the last two of the five rows are the texts; the first three must be
    // in numeric order.
    QCOMPARE(ratings.mid(3), (QStringList{"", "not rated"}));
    QVERIFY(ratings.at(0).toInt() <= ratings.at(1).toInt());
    QVERIFY(ratings.at(1).toInt() <= ratings.at(2).toInt());
    table->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(column(table, 5).first(), QStringLiteral("Arkle"));
    table->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(column(table, 0), (QStringList{"2", "3", "4", "5", "6"}));
    import->reject();
}

void ImportWindowTest::aProblemLeadsToItsRow() {
    ImportHarness h;
    ImportWindow* import = h.import_card();
    import->table()->sortByColumn(5, Qt::AscendingOrder);
    QListWidget* problems = import->problems();
    // Enter on the first problem (line 5, Red Rum) shows its row, and imports nothing.
    problems->setCurrentRow(0);
    // Return on the problem list selects the problem's row instead of pressing the default Import
    // button.
    QTest::keyClick(problems, Qt::Key_Return);
    QVERIFY(import->isVisible());
    // Next free entry is still 1: nothing was imported.
    QCOMPARE(h.next_free(), int16_t(1));
    const QModelIndexList selected = import->table()->selectionModel()->selectedRows(5);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0].data().toString(), QStringLiteral("Red Rum"));
    import->reject();
}

void ImportWindowTest::cancelChangesNothing() {
    ImportHarness h;
    h.add_meeting("York");
    const EntryList before = h.model->list;
    ImportWindow* import = h.import_card();
    QTest::keyClick(import, Qt::Key_Escape);
    // qWait(0) lets the deferred deletion run, so the closed window is gone from the main window's
    // children.
    QTest::qWait(0);
    QVERIFY(h.main->findChild<ImportWindow*>() == nullptr);
    // The list compares equal to its copy taken before the import, York meeting included.
    QVERIFY(h.model->list == before);
    QCOMPARE(h.model->state.window_level, int16_t(0));
}

void ImportWindowTest::closingGivesBackTheEntryCommandsAsTheyWere() {
    struct Case {
        const char* what;
        const char* item;
        bool selected;       // a meeting selected before the import
        bool import;         // Import, or Cancel
        bool entry_commands; // Edit, Delete and Analyse after the window
    };
    // The five cases cover Cancel and Import for both items, plus Cancel with a meeting already
    // selected; only that case and the imported card leave the entry commands on afterwards.
    const Case cases[] = {
        {.what = "card cancelled",
         .item = "file_import_menu",
         .selected = false,
         .import = false,
         .entry_commands = false},
        {.what = "results cancelled",
         .item = "file_import_results_menu",
         .selected = false,
         .import = false,
         .entry_commands = false},
        {.what = "card cancelled with a meeting selected",
         .item = "file_import_menu",
         .selected = true,
         .import = false,
         .entry_commands = true},
        {.what = "results imported",
         .item = "file_import_results_menu",
         .selected = false,
         .import = true,
         .entry_commands = false},
        {.what = "card imported: its first meeting selected",
         .item = "file_import_menu",
         .selected = false,
         .import = true,
         .entry_commands = true},
    };
    for (const Case& c : cases) {
        ImportHarness h;
        h.ascot();
        // The race-card item gets CARD; the results item gets a one-row sheet that gives Ascot
        // 2:30 runner 1 a place.
        const std::string sheet =
            h.write("sheet.csv", std::string(c.item) == "file_import_menu"
                                     ? CARD
                                     : "Meeting,Time,No,Place\nAscot,2.30,1,1\n");
        if (c.selected)
            h.click_row(1);
        QCOMPARE(h.main->entry_commands_on(), c.selected);
        ImportWindow* import = h.import(c.item, sheet);
        QVERIFY2(import, c.what);
        if (c.import)
            import->import_now();
        else
            QTest::mouseClick(import->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        // Settling lets the closed window be deleted and the main window update its commands
        // before they are checked.
        h.settle();
        QVERIFY2(h.open_window() == nullptr, c.what);
        QVERIFY2(h.main->entry_commands_on() == c.entry_commands, c.what);
        QVERIFY2(h.edit()->isEnabled() == c.entry_commands, c.what);
        QVERIFY2(h.del()->isEnabled() == c.entry_commands, c.what);
        // Ctrl+R: the graph of the selected meeting, and of nothing when none is.
        h.action("graph_actual_menu")->trigger();
        QVERIFY2(h.main->opened.size() == (c.entry_commands ? 1u : 0u), c.what);
    }
}

void ImportWindowTest::importShowsTheNewEntriesAndOffersToSave() {
    ImportHarness h;
    // Twelve entries fill more than the ten visible rows, so the list already scrolls before the
    // import.
    h.add_entries(12, 2); // the list already scrolls
    ImportWindow* import = h.import_card();
    QTest::mouseClick(import->import_button(), Qt::LeftButton);
    QTest::qWait(0);
    QVERIFY(h.main->findChild<ImportWindow*>() == nullptr);
    // The card needs 3 entries, a meeting and its two races, placed after the twelve already there
    // at 13, 14 and 15, which leaves 16 as the next free one.
    QCOMPARE(h.next_free(), int16_t(16));
    QCOMPARE(h.caption_at(13), std::string("Ascot"));
    // Races are ordered by time, so 2:30 comes before 3:05, although 3:05 comes first in the file.
    QCOMPARE(h.caption_at(14), std::string("2:30 (Runners: 3 - Top Weight: 10st 0lb)"));
    QCOMPARE(h.caption_at(15), std::string("3:05 (Runners: 2 - Top Weight: 9st 2lb)"));
    // Entry 14 is the 2:30 race; Desert Orchid, runner 1, was given 1st on the card and keeps it.
    QCOMPARE(h.model->list[14].actuals.place[1], int16_t(1));
    // The new meeting is in view and selected, as if its row had been clicked.
    const int row = 13 - h.top_row() + 1;
    QVERIFY(row >= 1 && row <= 10);
    QCOMPARE(h.caption(row)->text(), QStringLiteral("Ascot"));
    QVERIFY(h.highlighted(row));
    QCOMPARE(h.main->choice_state(MainWindow::NEW_RACE), ChoiceState::Available);
    QVERIFY(h.main->entry_commands_on());
    QCOMPARE(h.scroller()->value(), int(h.top_row()));
    // 16 entries with 10 rows visible leave the scroller a maximum of 6.
    QCOMPARE(h.scroller()->maximum(), 16 - 10);

    // Cancel in the save question leaves the main window open; the one message asked with Yes, No
    // and Cancel shows that the import left the work unsaved.
    h.platform.three_way_default = MessageAnswer::Cancel;
    h.main->close();
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].buttons, MessageButtons::YesNoCancel);
}

void ImportWindowTest::aFullListCannotImport() {
    ImportHarness h;
    // Entries fill the list up to two free places, MAX_ENTRIES - 1 and MAX_ENTRIES, while the card
    // needs three.
    h.add_entries(MAX_ENTRIES - 2);
    ImportWindow* import = h.import_card();
    QVERIFY(!import->import_button()->isEnabled());
    QVERIFY(import->refusal()->isVisible());
    QVERIFY(import->refusal()->text().contains(
        "The card needs 3 entries in the list, one for each meeting and each race, but the "
        "database has room for only 2 more"));
    import->import_now();
    QCOMPARE(h.next_free(), int16_t(MAX_ENTRIES - 1));
    import->reject();
}

void ImportWindowTest::pasteReadsTheClipboardAsACard() {
    ImportHarness h;
    // A card with only a horse column and one row gives nothing to import, so Import starts
    // disabled.
    ImportWindow* import = h.import_card("Horse\nnothing\n");
    QVERIFY(!import->import_button()->isEnabled());
    // Copied from a spreadsheet: tab-separated, and one name the database cannot store.
    h.platform.clipboard = "Course\tOff\tNo\tHorse\tForm\tAge\tWgt\tSP\n"
                           "York\t1.15\t1\tCaf\xC3\xA9\t11\t4\t9-0\t2/1\n"
                           "York\t1.15\t2\tStar \xE2\x9C\x93\t12\t4\t9-0\t3/1\n"
                           "York\t1.15\t3\tPluto\t21\t4\t9-0\t4/1\n";
    // The paste replaces the preview with the clipboard's card and reads it like a file.
    QTest::mouseClick(import->paste_button(), Qt::LeftButton);
    QVERIFY(h.read(import));
    QCOMPARE(import->findChild<QLabel*>("source")->text(), QStringLiteral("From the clipboard"));
    QCOMPARE(import->table()->model()->rowCount(), 3);
    // The first name, given as UTF-8 bytes on the clipboard, shows decoded in the table.
    QCOMPARE(column(import->table(), 5).first(), QStringLiteral("Caf\u00e9"));
    // Only the name the database cannot store is a problem; it stays in the import, with its name
    // changed.
    QCOMPARE(import->problems()->count(), 1);
    // The problem shows the character refused; the table, what the database would keep.
    QCOMPARE(import->problems()->item(0)->text(),
             QStringLiteral("line 3: The horse name \"Star \u2713\" holds \u2713 (U+2713), a "
                            "character the database cannot store."));
    // The table shows the name as it would be stored, with the refused character replaced by a
    // question mark.
    QCOMPARE(column(import->table(), 5).at(1), QStringLiteral("Star ?"));
    QCOMPARE(import->table()->model()->index(1, 12).data(Qt::ToolTipRole).toString(),
             QStringLiteral("The horse name \"Star \u2713\" holds \u2713 (U+2713), a character "
                            "the database cannot store."));
    QVERIFY(import->import_button()->isEnabled());
    import->import_now();
    // The York meeting takes entry 1 and its race entry 2 in the empty list.
    QCOMPARE(h.caption_at(1), std::string("York"));
    // The database keeps the first name in the single-byte form the comparison expects, while the
    // refused name is stored as NO_NAME.
    QCOMPARE(h.model->list[2].runners[1].name, std::string("Caf\xE9"));
    QCOMPARE(h.model->list[2].runners[2].name, std::string(NO_NAME));
}

void ImportWindowTest::pasteNeedsNoFile() {
    ImportHarness h;
    // The file dialog cancelled: the window waits, empty, saying what it takes.
    h.action("file_import_menu")->trigger();
    // No outcome queued, so this request is cancelled and the window opens empty, waiting for a
    // paste.
    QCOMPARE(h.platform.open_requests.size(), size_t(1));
    ImportWindow* import = h.open_window();
    QVERIFY(import);
    QCOMPARE(h.model->state.window_level, int16_t(1));
    QCOMPARE(import->table()->model()->rowCount(), 0);
    QVERIFY(!import->import_button()->isEnabled());
    QVERIFY(import->findChild<QLabel*>("hint")->isVisible());
    QVERIFY(import->findChild<QLabel*>("hint")->text().contains("Paste from the Clipboard"));
    QVERIFY(import->paste_button()->isEnabled());

    h.platform.clipboard = "Course\tOff\tNo\tHorse\tForm\tAge\tWgt\tSP\n"
                           "York\t1.15\t1\tPluto\t11\t4\t9-0\t2/1\n"
                           "York\t1.15\t2\tMars\t12\t4\t9-0\t3/1\n";
    h.activate(import);
    // The standard paste key works in the window as the Paste button does; activating the window
    // first lets the key reach it.
    QTest::keySequence(import, QKeySequence::Paste);
    QVERIFY(h.read(import));
    QCOMPARE(import->table()->model()->rowCount(), 2);
    QVERIFY(!import->findChild<QLabel*>("hint")->isVisible());
    QCOMPARE(import->totals()->text(),
             QStringLiteral("1 meeting, 1 race, 2 runners, 0 rows left out"));
    QTest::mouseClick(import->import_button(), Qt::LeftButton);
    // Clicking Import stores the card at once, so York is entry 1 when this check runs.
    QCOMPARE(h.caption_at(1), std::string("York"));

    // Choose File... (Ctrl+O) in the window opens the dialog again.
    h.action("file_import_menu")->trigger();
    import = h.open_window();
    QCOMPARE(h.platform.open_requests.size(), size_t(2));
    h.activate(import);
    // The Open key sequence in the window asks for the file dialog again, as its Choose File
    // button does: a third request.
    QTest::keySequence(import, QKeySequence::Open);
    QCOMPARE(h.platform.open_requests.size(), size_t(3));
    import->reject();
}

void ImportWindowTest::aFileThatCannotBeReadIsAFileError() {
    ImportHarness h;
    ImportWindow* import = h.import_card();
    const std::string missing = h.path("missing.csv");
    // The queued outcome names a file that does not exist, so the reading fails.
    h.platform.open_results.push_back({DialogOutcome::Accepted, missing, {}});
    QTest::mouseClick(button(import, "choose_file"), Qt::LeftButton);
    QVERIFY(h.read(import));
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].title, std::string("File Error"));
    // The error text names the file with the number and the reason the message shows.
    QCOMPARE(h.platform.messages[0].text,
             "Gallopex incurred a File Error (53)\nwhile opening the file \"" + missing +
                 "\".\n\nFile not found");
    // The card read before stays, ready to import.
    QCOMPARE(import->findChild<QLabel*>("source")->text(), QStringLiteral("card.csv"));
    QCOMPARE(import->table()->model()->rowCount(), 5);
    QVERIFY(import->import_button()->isEnabled());
    QCOMPARE(h.model->state.window_level, int16_t(1));
    import->reject();
}

void ImportWindowTest::importingOnTheFirstStartEndsTheTutorial() {
    ImportHarness h;
    // An empty start-up argument is the first start, which turns the tutorial on.
    h.main->start_up("");
    QCOMPARE(h.model->state.tutorial_mode, int16_t(1));
    // The tutorial's first step leaves the name field shown with its pointer, and the import item
    // must still be on.
    h.click_go(); // the tutorial's first step: a new meeting, its name being typed
    QVERIFY(h.main->pointer_shown(Pointer::NameField));
    QVERIFY(h.enabled("file_import_menu"));

    ImportWindow* import = h.import_card();
    QVERIFY(import);
    // Opening the import turns the tutorial off and hides every tutorial pointer and the name
    // field.
    QCOMPARE(h.model->state.tutorial_mode, int16_t(0));
    for (const Pointer pointer :
         {Pointer::StartHere, Pointer::NameField, Pointer::NewRace, Pointer::Go, Pointer::NewHorse})
        QVERIFY(!h.main->pointer_shown(pointer));
    QVERIFY(h.field()->isHidden());
    import->import_now();
    QCOMPARE(h.caption_at(2), std::string("Ascot"));
    QVERIFY(h.main->entry_commands_on());
    // Nothing of the tutorial comes back; Open Database works again.
    h.choose(MainWindow::NEW_RACE);
    QVERIFY(!h.main->pointer_shown(Pointer::Go));
    h.action("file_open_database")->trigger();
    // Open Database asks for its dialog; the import asked for the first one, so the count is 2.
    QCOMPARE(h.platform.open_requests.size(), size_t(2));
}

void ImportWindowTest::theDialogsOpenInTheFolderOfTheLastImport() {
    ImportHarness h;
    QTemporaryDir cards;
    const std::string card = cards.filePath("card.csv").toStdString();
    std::ofstream(card, std::ios::binary) << CARD;
    h.import("file_import_menu", card)->import_now();
    // The first import starts in the harness's own folder; only after it does the settings hold
    // the card's folder.
    QCOMPARE(h.platform.open_requests.back().initial_name, h.path("*.csv"));
    QCOMPARE(h.platform.settings.at("import/folder"), cards.path().toStdString());

    const std::string in_cards = cards.path().toStdString() + "/*.csv";
    // The results dialog opens there.
    h.action("file_import_results_menu")->trigger();
    // The results item uses the same kept folder as the race-card item.
    QCOMPARE(h.platform.open_requests.back().initial_name, in_cards);
    h.open_window()->reject();
    // In a later run too: the folder is kept in the settings; a pasted card leaves it.
    ImportHarness later;
    // A new harness with the settings copied stands for a later run of the program.
    later.platform.settings = h.platform.settings;
    later.action("file_import_menu")->trigger();
    QCOMPARE(later.platform.open_requests.back().initial_name, in_cards);
    later.platform.clipboard = CARD;
    // A pasted card has no file or folder, so importing it must leave the settings as they were.
    later.open_window()->paste();
    QVERIFY(later.read(later.open_window()));
    later.open_window()->import_now();
    QCOMPARE(later.platform.settings, h.platform.settings);
    later.action("file_import_menu")->trigger();
    QCOMPARE(later.platform.open_requests.back().initial_name, in_cards);
    later.open_window()->reject();
}

void ImportWindowTest::saveAsAfterAnImportOffersTheCardsFolder() {
    ImportHarness h;
    QTemporaryDir cards;
    const std::string card = cards.filePath("card.csv").toStdString();
    std::ofstream(card, std::ios::binary) << CARD;
    // The name offered for saving after an import is in the card's folder and is made from the
    // card.
    const std::string offered = cards.path().toStdString() + "/Races - 16 Dec 2026.gxd";
    const std::string program_folder = h.path("Races - 16 Dec 2026.gxd");

    h.action("file_saveas_menu")->trigger(); // before: the program's folder
    h.import("file_import_menu", card)->import_now();
    h.action("file_saveas_menu")->trigger();
    // With no database name yet, Save goes through Save As and asks with the same offer.
    h.action("file_save_menu")->trigger(); // no name yet: Save As
    // New Database: save the work first? Yes, but its Save As is cancelled; then No.
    h.platform.message_answers = {MessageAnswer::Yes, MessageAnswer::No};
    h.action("file_new_menu")->trigger();
    QCOMPARE(h.caption_at(1), std::string("Ascot"));
    h.action("file_new_menu")->trigger();
    QCOMPARE(h.next_free(), int16_t(1));
    h.action("file_saveas_menu")->trigger(); // a new database: the program's folder again
    std::vector<std::string> initial;
    for (const FileDialogRequest& request : h.platform.save_requests)
        initial.push_back(request.initial_name);
    QCOMPARE(initial,
             (std::vector<std::string>{program_folder, offered, offered, offered, program_folder}));
}

void ImportWindowTest::manyIgnoredColumnsAreNamedTenAndCounted() {
    ImportHarness h;
    // 400000 ignored columns build a header of megabytes; the label still names only ten of them.
    ImportWindow* import = h.import_card(card_with_ignored_columns(400000));
    QCOMPARE(import->table()->model()->rowCount(), 3);
    QCOMPARE(import->findChild<QLabel*>("ignored")->text(),
             QStringLiteral("Columns ignored: \"c1\", \"c2\", \"c3\", \"c4\", \"c5\", \"c6\", "
                            "\"c7\", \"c8\", \"c9\", \"c10\" ... and 399,990 more"));
    QVERIFY(import->import_button()->isEnabled());
    import->reject();
}

void ImportWindowTest::aLargeCardIsReadBesideTheWindow() {
    ImportHarness h;
    const std::string card = large_card();
    QVERIFY(card.size() > 1000000);
    // start_import does not wait, so the window is still reading when the checks below run.
    ImportWindow* import = h.start_import("file_import_menu", h.write("large.csv", card));
    // The menu item came back while the card is read: the window shows how far it got
    // and takes nothing else meanwhile.
    QVERIFY(reading(import));
    QVERIFY(import->findChild<QProgressBar*>("progress")->isVisible());
    QVERIFY(button(import, "stop_reading")->isVisible());
    // While reading, only the progress bar and Stop Reading are on: totals are hidden, and Import,
    // Paste and Choose File are off, so nothing else starts meanwhile.
    QVERIFY(!import->totals()->isVisible());
    QVERIFY(!import->import_button()->isEnabled());
    QVERIFY(!import->paste_button()->isEnabled());
    QVERIFY(!button(import, "choose_file")->isEnabled());
    QVERIFY(h.read(import));
    QVERIFY(!import->findChild<QProgressBar*>("progress")->isVisible());
    // After the reading, all 1800 rows are in the table and the 90 race times count as 90 races of
    // one meeting.
    QCOMPARE(import->table()->model()->rowCount(), 1800);
    QCOMPARE(import->totals()->text(),
             QStringLiteral("1 meeting, 90 races, 1800 runners, 0 rows left out"));
    QVERIFY(import->import_button()->isEnabled());
    import->reject();
}

void ImportWindowTest::stoppingTheReadingKeepsThePreview() {
    ImportHarness h;
    ImportWindow* import = h.import_card();
    const std::string large = h.write("large.csv", large_card());
    // Stop Reading, then Escape: each leaves the card read before, and the window open.
    for (const bool by_escape : {false, true}) {
        h.platform.open_results.push_back({DialogOutcome::Accepted, large, {}});
        button(import, "choose_file")->click();
        QVERIFY(reading(import));
        if (by_escape)
            QTest::keyClick(import, Qt::Key_Escape);
        else
            button(import, "stop_reading")->click();
        QVERIFY(h.read(import));
        QVERIFY(import->isVisible());
        // The stopped reading drops everything it read; the previous card, its source and its
        // enabled Import all remain, with no message.
        QCOMPARE(import->findChild<QLabel*>("source")->text(), QStringLiteral("card.csv"));
        QCOMPARE(import->table()->model()->rowCount(), 5);
        QVERIFY(import->import_button()->isEnabled());
        QVERIFY(h.platform.messages.empty());
    }
    // Closing the window while it reads ends the reading with it.
    h.platform.open_results.push_back({DialogOutcome::Accepted, large, {}});
    button(import, "choose_file")->click();
    QVERIFY(reading(import));
    // QPointer becomes null when the window is deleted, which shows that closing during a reading
    // destroys the window.
    QPointer<ImportWindow> closing = import;
    QVERIFY(import->close());
    h.settle();
    QVERIFY(closing.isNull());
    // Closing brings the window level back to 0 and imports nothing, so the next free entry is
    // still 1.
    QCOMPARE(h.model->state.window_level, int16_t(0));
    QCOMPARE(h.next_free(), int16_t(1));
}

void ImportWindowTest::resultsFillThePlacesOfTheOpenDatabase() {
    ImportHarness h;
    // After the card import into an empty list, entry 1 is Ascot, entry 2 the 2:30 race and entry
    // 3 the 3:05 race.
    h.import_card()->import_now();
    // Rows match runners by meeting, time and number: Kauto Star 1st and Mill House 2nd at 3:05,
    // Arkle 1st at 2:30, and a York race the database does not have.
    const std::string sheet = h.write("results.csv", "Meeting,Time,No,Place\n"
                                                     "Ascot,3.05,2,1\nAscot,3.05,1,2\n"
                                                     "Ascot,2.30,3,1\nYork,2.30,1,1\n");
    ImportWindow* import = h.import("file_import_results_menu", sheet);
    QVERIFY(import);
    QCOMPARE(import->windowTitle(), QStringLiteral("Import Results"));
    // Column 5 shows the name of the runner each row matched.
    QCOMPARE(column(import->table(), 5).mid(0, 3),
             (QStringList{"Kauto Star", "Mill House", "Arkle"}));
    // Two runners open the 1st place only.
    QCOMPARE(import->problems()->count(), 3);
    QCOMPARE(import->problems()->item(0)->text(),
             QStringLiteral("line 3: The place 2nd is not stored: a race of 2 runners takes "
                            "places up to 1st."));
    QCOMPARE(import->problems()->item(1)->text(),
             QStringLiteral("line 4: Replaces horse 1 as 1st."));
    QCOMPARE(import->problems()->item(2)->text(),
             QStringLiteral("line 5: The database has no race York 2:30."));
    // Only the York row is left out; the 2nd place at 3:05 is noted but still counts as a row
    // taken.
    QCOMPARE(import->totals()->text(), QStringLiteral("2 races, 2 places, 1 row left out"));
    import->import_now();
    // place[n] holds the number of the runner in place n: Kauto Star, number 2, is 1st at 3:05 and
    // place 2 stays 0.
    QCOMPARE(h.model->list[3].actuals.place[1], int16_t(2));
    QCOMPARE(h.model->list[3].actuals.place[2], int16_t(0));
    // At 2:30 Arkle, number 3, replaces Desert Orchid as 1st.
    QCOMPARE(h.model->list[2].actuals.place[1], int16_t(3));
    QCOMPARE(h.model->state.window_level, int16_t(0));
}

void ImportWindowTest::resultsByNameWithTheirStartingPrices() {
    ImportHarness h;
    h.import_card()->import_now();
    // Rows name their horses instead of giving numbers: the upper-case name with a suffix and the
    // lower-case hyphenated name must still find Mill House and Kauto Star.
    const std::string sheet =
        h.write("results.csv", "Course,Date,Time,Pos,Horse,SP\n"
                               "Ascot,16/12/2026,3.05,1,MILL HOUSE (IRE),2/1\n"
                               "Ascot,16/12/2026,3.05,2,kauto-star,evs\n"
                               "Ascot,16/12/2026,2.30,1,Arkle,8/1\n"
                               "Ascot,16/12/2026,2.30,2,Red Rum,3/1\n");
    ImportWindow* import = h.import("file_import_results_menu", sheet);
    QVERIFY(import);
    QCOMPARE(import->findChild<QLabel*>("ignored")->text(),
             QStringLiteral("Columns ignored: \"SP\""));
    QTableView* table = import->table();
    // Column 4 holds the runner number each name matched; Red Rum's row gets none.
    QCOMPARE(column(table, 4), (QStringList{"1", "2", "3", ""}));
    QCOMPARE(column(table, 5), (QStringList{"Mill House", "Kauto Star", "Arkle", "Red Rum"}));
    // The 2nd of a race of two runners is a note: the row is not tinted as left out.
    QCOMPARE(import->problems()->item(0)->text(),
             QStringLiteral("line 3: The place 2nd is not stored: a race of 2 runners takes "
                            "places up to 1st."));
    // Row 1, the 2nd place that is only noted, has no background tint, which a row left out would
    // get.
    QVERIFY(!table->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(import->totals()->text(), QStringLiteral("2 races, 2 places, 0 rows left out"));
    import->import_now();
    // Mill House, number 1, is now 1st at 3:05, and the 2nd place is not stored.
    QCOMPARE(h.model->list[3].actuals.place[1], int16_t(1));
    QCOMPARE(h.model->list[3].actuals.place[2], int16_t(0));
    QCOMPARE(h.model->list[2].actuals.place[1], int16_t(3));
}

void ImportWindowTest::closingTheMainWindowClosesTheImport() {
    // Runs once with the small card read and waiting, and once while the large card is still being
    // read.
    for (const bool while_reading : {false, true}) {
        ImportHarness h;
        QPointer<ImportWindow> import =
            while_reading ? h.start_import("file_import_menu", h.write("large.csv", large_card()))
                          : h.import_card();
        QCOMPARE(reading(import), while_reading);
        h.main->close();
        QTest::qWait(0);
        // After the main window closes, the import window must be deleted or at least hidden, in
        // both cases.
        QVERIFY(import.isNull() || !import->isVisible());
        QCOMPARE(h.model->state.window_level, int16_t(0));
        // Neither case imports anything, so the next free entry is still 1.
        QCOMPARE(h.next_free(), int16_t(1));
    }
}

void ImportWindowTest::helpButtonAndF1OpenTheWindowsPage_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("topic");
    QTest::newRow("race cards") << QStringLiteral("file_import_menu") << 17;
    QTest::newRow("results") << QStringLiteral("file_import_results_menu") << 18;
}

void ImportWindowTest::helpButtonAndF1OpenTheWindowsPage() {
    QFETCH(QString, item);
    QFETCH(int, topic);
    ImportHarness h;
    ImportWindow* window = h.import(item.toLatin1().constData(), h.write("sheet.csv", CARD));
    QVERIFY(window);
    // The window is activated so that the F1 key below reaches it.
    activate(window);
    auto* help = window->findChild<QPushButton*>(QStringLiteral("helpbut"));
    QVERIFY(help);
    QCOMPARE(help->text(), QStringLiteral("Help"));
    QVERIFY(help->isVisible());
    h.click(help);
    // The click asks for exactly one help topic, the number given in this item's data row.
    QCOMPARE(h.platform.help_topics, std::vector<int>{topic});
    // F1, wherever the keyboard is in the window.
    window->table()->setFocus();
    // F1 pressed with the table focused asks for the same topic again, so the key works across the
    // whole window, and the window stays open.
    QTest::keyClick(window->table(), Qt::Key_F1);
    QCOMPARE(h.platform.help_topics, (std::vector<int>{topic, topic}));
    QVERIFY(window->isVisible());
    window->reject();
}

WINDOW_TEST_MAIN(ImportWindowTest)
#include "import_window_test.moc"
