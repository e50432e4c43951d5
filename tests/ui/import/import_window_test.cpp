// The File menu's imports: a file dialog, the preview window, and the list after Import.
#include "../main/main_window_harness.h"

#include "ui/import/import_window.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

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

struct ImportHarness : Harness {
    QTemporaryDir dir;

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Chooses `path` in the next file dialog and triggers the menu item.
    ImportWindow* import(const char* action, const std::string& path) {
        platform.open_results.push_back({DialogOutcome::Accepted, path, {}});
        this->action(action)->trigger();
        // A window closed before may wait to be deleted.
        for (ImportWindow* open : main->findChildren<ImportWindow*>()) {
            if (open->isVisible())
                return open;
        }
        return nullptr;
    }
    ImportWindow* import_card(const std::string& bytes = CARD) {
        return import("file_import_menu", write("card.csv", bytes));
    }
    // The menu as the user opens it.
    bool enabled(const char* name) {
        QMenu* file = main->menuBar()->findChild<QMenu*>();
        emit file->aboutToShow();
        return action(name)->isEnabled();
    }
};

QStringList column(QTableView* table, int c) {
    QStringList texts;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        texts << table->model()->index(r, c).data().toString();
    return texts;
}

} // namespace

class ImportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theItemsFollowDownloadRaceCard();
    void theItemsWaitForOtherWindowsAndTheTutorial();
    void theFileDialogAsksForACsvFile();
    void thePreviewShowsEveryRowAndProblem();
    void theTableSortsByAnyColumn();
    void aProblemLeadsToItsRow();
    void cancelChangesNothing();
    void importShowsTheNewEntriesAndOffersToSave();
    void aFullListCannotImport();
    void pasteReadsTheClipboardAsACard();
    void aFileThatCannotBeReadIsAFileError();
    void aLargeCardShowsProgress();
    void resultsFillThePlacesOfTheOpenDatabase();
    void resultsByNameWithTheirStartingPrices();
    void closingTheMainWindowClosesTheImport();
    void helpButtonAndF1OpenTheWindowsPage_data();
    void helpButtonAndF1OpenTheWindowsPage();
};

void ImportWindowTest::theItemsFollowDownloadRaceCard() {
    ImportHarness h;
    QMenu* file = h.main->menuBar()->findChild<QMenu*>();
    QStringList items;
    for (QAction* action : file->actions())
        items << action->text();
    const qsizetype download = items.indexOf(QStringLiteral("&Download Race Card..."));
    QCOMPARE(items.mid(download, 3), (QStringList{"&Download Race Card...", "&Import Race Cards...",
                                                  "Import &Results..."}));
    QCOMPARE(h.action("file_import_menu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(!h.action("file_download_menu")->isEnabled());
}

void ImportWindowTest::theItemsWaitForOtherWindowsAndTheTutorial() {
    ImportHarness h;
    QVERIFY(h.enabled("file_import_menu"));
    QVERIFY(h.enabled("file_import_results_menu"));

    h.model->state.window_level = 1;
    QVERIFY(!h.enabled("file_import_menu"));
    QVERIFY(!h.enabled("file_import_results_menu"));
    h.action("file_import_menu")->trigger(); // the shortcut, say, before the menu was seen
    QVERIFY(h.platform.open_requests.empty());
    h.main->child_window_closed();
    QVERIFY(h.action("file_import_menu")->isEnabled());

    h.model->state.tutorial_mode = 1;
    QVERIFY(!h.enabled("file_import_menu"));
    h.platform.open_results.push_back({DialogOutcome::Accepted, "/nowhere.csv", {}});
    h.main->import_race_cards();
    QVERIFY(h.platform.open_requests.empty());
}

void ImportWindowTest::theFileDialogAsksForACsvFile() {
    ImportHarness h;
    h.action("file_import_menu")->trigger(); // cancelled
    h.action("file_import_results_menu")->trigger();
    QCOMPARE(h.platform.open_requests.size(), size_t(2));
    const FileDialogRequest& request = h.platform.open_requests[0];
    QCOMPARE(request.title, std::string("Import Race Cards..."));
    QCOMPARE(request.filter,
             std::string("Race Cards and Results (*.csv;*.txt)|*.csv;*.txt|All Files (*.*)|*.*"));
    QCOMPARE(request.initial_name, std::string("/tmp/gallopex-test/*.csv"));
    QCOMPARE(h.platform.open_requests[1].title, std::string("Import Results..."));
    QVERIFY(h.main->findChild<ImportWindow*>() == nullptr);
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
    QCOMPARE(h.model->state.window_level, int16_t(1));
    QVERIFY(!h.main->entry_commands_on());

    QTableView* table = import->table();
    QCOMPARE(table->model()->rowCount(), 5);
    QCOMPARE(column(table, 5),
             (QStringList{"Mill House", "Kauto Star", "Desert Orchid", "Red Rum", "Arkle"}));
    QCOMPARE(column(table, 6).first(), QStringLiteral("121221"));
    QCOMPARE(column(table, 8).first(), QStringLiteral("8st 8lb"));
    QCOMPARE(column(table, 9).mid(0, 2), (QStringList{"2", "1"}));
    QCOMPARE(column(table, 10).at(4), QStringLiteral("not rated"));
    QCOMPARE(column(table, 11).at(2), QStringLiteral("1st"));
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
    QVERIFY(import->import_button()->isDefault());
    QVERIFY(!import->refusal()->isVisible());
    import->reject();
}

void ImportWindowTest::theTableSortsByAnyColumn() {
    ImportHarness h;
    ImportWindow* import = h.import_card();
    QTableView* table = import->table();
    QVERIFY(table->isSortingEnabled());
    table->sortByColumn(10, Qt::AscendingOrder); // the rating, as numbers, before the texts
    const QStringList ratings = column(table, 10);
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
    QTest::keyClick(problems, Qt::Key_Return);
    QVERIFY(import->isVisible());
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
    QTest::qWait(0);
    QVERIFY(h.main->findChild<ImportWindow*>() == nullptr);
    QVERIFY(h.model->list == before);
    QCOMPARE(h.model->state.window_level, int16_t(0));
    QVERIFY(h.main->entry_commands_on());
}

void ImportWindowTest::importShowsTheNewEntriesAndOffersToSave() {
    ImportHarness h;
    h.add_entries(12, 2); // the list already scrolls
    ImportWindow* import = h.import_card();
    QTest::mouseClick(import->import_button(), Qt::LeftButton);
    QTest::qWait(0);
    QVERIFY(h.main->findChild<ImportWindow*>() == nullptr);
    QCOMPARE(h.next_free(), int16_t(16));
    QCOMPARE(h.caption_at(13), std::string("Ascot"));
    QCOMPARE(h.caption_at(14), std::string("2:30 (Runners: 3 - Top Weight: 10st 0lb)"));
    QCOMPARE(h.caption_at(15), std::string("3:05 (Runners: 2 - Top Weight: 9st 2lb)"));
    QCOMPARE(h.model->list[14].actuals.place[1], int16_t(1));
    // The new meeting is in view and selected, as if its row had been clicked.
    const int row = 13 - h.top_row() + 1;
    QVERIFY(row >= 1 && row <= 10);
    QCOMPARE(h.caption(row)->text(), QStringLiteral("Ascot"));
    QVERIFY(h.highlighted(row));
    QCOMPARE(h.main->choice_state(MainWindow::NEW_RACE), ChoiceState::Available);
    QVERIFY(h.main->entry_commands_on());
    QCOMPARE(h.scroller()->value(), int(h.top_row()));
    QCOMPARE(h.scroller()->maximum(), 16 - 10);

    h.platform.three_way_default = MessageAnswer::Cancel;
    h.main->close();
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].buttons, MessageButtons::YesNoCancel);
}

void ImportWindowTest::aFullListCannotImport() {
    ImportHarness h;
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
    ImportWindow* import = h.import_card("Horse\nnothing\n");
    QVERIFY(!import->import_button()->isEnabled());
    // Copied from a spreadsheet: tab-separated, and one name the database cannot store.
    h.platform.clipboard = "Course\tOff\tNo\tHorse\tForm\tAge\tWgt\tSP\n"
                           "York\t1.15\t1\tCaf\xC3\xA9\t11\t4\t9-0\t2/1\n"
                           "York\t1.15\t2\tStar \xE2\x9C\x93\t12\t4\t9-0\t3/1\n"
                           "York\t1.15\t3\tPluto\t21\t4\t9-0\t4/1\n";
    QTest::mouseClick(import->paste_button(), Qt::LeftButton);
    QCOMPARE(import->table()->model()->rowCount(), 3);
    QCOMPARE(column(import->table(), 5).first(), QStringLiteral("Caf\u00e9"));
    QCOMPARE(import->problems()->count(), 1);
    // The problem shows the character refused; the table, what the database would keep.
    QCOMPARE(import->problems()->item(0)->text(),
             QStringLiteral("line 3: The horse name \"Star \u2713\" holds \u2713 (U+2713), a "
                            "character the database cannot store."));
    QCOMPARE(column(import->table(), 5).at(1), QStringLiteral("Star ?"));
    QCOMPARE(import->table()->model()->index(1, 12).data(Qt::ToolTipRole).toString(),
             QStringLiteral("The horse name \"Star \u2713\" holds \u2713 (U+2713), a character "
                            "the database cannot store."));
    QVERIFY(import->import_button()->isEnabled());
    import->import_now();
    QCOMPARE(h.caption_at(1), std::string("York"));
    QCOMPARE(h.model->list[2].runners[1].name, std::string("Caf\xE9"));
    QCOMPARE(h.model->list[2].runners[2].name, std::string(NO_NAME));
}

void ImportWindowTest::aFileThatCannotBeReadIsAFileError() {
    ImportHarness h;
    const std::string missing = h.dir.filePath("missing.csv").toStdString();
    QVERIFY(h.import("file_import_menu", missing) == nullptr);
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].title, std::string("File Error"));
    QCOMPARE(h.platform.messages[0].text,
             "Gallopex incurred a File Error (53)\nwhile opening the file \"" + missing +
                 "\".\n\nFile not found");
    QCOMPARE(h.model->state.window_level, int16_t(0));
}

void ImportWindowTest::aLargeCardShowsProgress() {
    ImportHarness h;
    std::string card = "Meeting,Time,No,Horse,Form,Age,Weight,Betting,Notes\n";
    const std::string notes(200, 'x');
    for (int race = 0; race < 90; ++race) {
        for (int n = 1; n <= 20; ++n)
            card += "Ascot," + std::to_string(race / 60 + 1) + ":" +
                    std::to_string(10 + race % 60) + "," + std::to_string(n) + ",H,1,5,9-0," +
                    std::to_string(n) + "," + notes + "\n";
    }
    QVERIFY(card.size() > ImportWindow::LARGE_TEXT);
    bool progress_seen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            progress_seen = progress_seen || qobject_cast<QProgressDialog*>(widget) != nullptr;
    });
    watch.start(0);
    ImportWindow* import = h.import_card(card);
    watch.stop();
    QVERIFY(progress_seen);
    QCOMPARE(import->table()->model()->rowCount(), 1800);
    QCOMPARE(import->totals()->text(),
             QStringLiteral("1 meeting, 90 races, 1800 runners, 0 rows left out"));
    QVERIFY(import->import_button()->isEnabled());
    import->reject();
}

void ImportWindowTest::resultsFillThePlacesOfTheOpenDatabase() {
    ImportHarness h;
    h.import_card()->import_now();
    const std::string sheet = h.write("results.csv", "Meeting,Time,No,Place\n"
                                                     "Ascot,3.05,2,1\nAscot,3.05,1,2\n"
                                                     "Ascot,2.30,3,1\nYork,2.30,1,1\n");
    ImportWindow* import = h.import("file_import_results_menu", sheet);
    QVERIFY(import);
    QCOMPARE(import->windowTitle(), QStringLiteral("Import Results"));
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
    QCOMPARE(import->totals()->text(), QStringLiteral("2 races, 2 places, 1 row left out"));
    import->import_now();
    QCOMPARE(h.model->list[3].actuals.place[1], int16_t(2));
    QCOMPARE(h.model->list[3].actuals.place[2], int16_t(0));
    QCOMPARE(h.model->list[2].actuals.place[1], int16_t(3));
    QCOMPARE(h.model->state.window_level, int16_t(0));
}

void ImportWindowTest::resultsByNameWithTheirStartingPrices() {
    ImportHarness h;
    h.import_card()->import_now();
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
    QCOMPARE(column(table, 4), (QStringList{"1", "2", "3", ""}));
    QCOMPARE(column(table, 5), (QStringList{"Mill House", "Kauto Star", "Arkle", "Red Rum"}));
    // The 2nd of a race of two runners is a note: the row is not tinted as left out.
    QCOMPARE(import->problems()->item(0)->text(),
             QStringLiteral("line 3: The place 2nd is not stored: a race of 2 runners takes "
                            "places up to 1st."));
    QVERIFY(!table->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(import->totals()->text(), QStringLiteral("2 races, 2 places, 0 rows left out"));
    import->import_now();
    QCOMPARE(h.model->list[3].actuals.place[1], int16_t(1));
    QCOMPARE(h.model->list[3].actuals.place[2], int16_t(0));
    QCOMPARE(h.model->list[2].actuals.place[1], int16_t(3));
}

void ImportWindowTest::closingTheMainWindowClosesTheImport() {
    ImportHarness h;
    QPointer<ImportWindow> import = h.import_card();
    h.main->close();
    QTest::qWait(0);
    QVERIFY(import.isNull() || !import->isVisible());
    QCOMPARE(h.model->state.window_level, int16_t(0));
    QCOMPARE(h.next_free(), int16_t(1));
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
    activate(window);
    auto* help = window->findChild<QPushButton*>(QStringLiteral("helpbut"));
    QVERIFY(help);
    QCOMPARE(help->text(), QStringLiteral("Help"));
    QVERIFY(help->isVisible());
    h.click(help);
    QCOMPARE(h.platform.help_topics, std::vector<int>{topic});
    // F1, wherever the keyboard is in the window.
    window->table()->setFocus();
    QTest::keyClick(window->table(), Qt::Key_F1);
    QCOMPARE(h.platform.help_topics, (std::vector<int>{topic, topic}));
    QVERIFY(window->isVisible());
    window->reject();
}

QTEST_MAIN(ImportWindowTest)
#include "import_window_test.moc"
