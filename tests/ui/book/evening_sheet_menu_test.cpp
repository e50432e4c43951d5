// The evening sheet from the main window's File menu: its two items after the specified
// ones, printed on the printer chosen or saved as PDF, the book's forecast prices on it,
// a runner without a rating as "no form", and a database without a race.
#include "book_windows_fixture.h"
#include "window_test_main.h"

#include "kept_page.h"
#include "page_script.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <algorithm>

using namespace gallopex;
using namespace gallopex::book_windows;
using namespace gallopex::ui;

namespace evening_sheet_menu_test {

bool printed_line(const RecordingPageOutput& page, const std::string& line) {
    const std::vector<std::string> script = page_script(page);
    return std::find(script.begin(), script.end(), line) != script.end();
}

// Writes a forecast for See More Business (5:10) into the book: it becomes the forecast
// favourite, unrated.
void unrated_favourite(const EveningWithBook& evening) {
    const BookOpening opening = open_book(evening.dir.path());
    const PriceRecord forecast{RunnerKey{{"kempton", "2026-12-16", "17:10"}, 4},
                               "Kempton",
                               "See More Business",
                               PriceKind::Forecast,
                               3.0,
                               "2/1",
                               {"card.csv", 5}};
    if (opening.book->write({{forecast}, {}}).error)
        qFatal("no forecast");
}

} // namespace evening_sheet_menu_test

using namespace evening_sheet_menu_test;

class EveningSheetMenuTest : public QObject {
    Q_OBJECT

private slots:
    void fileMenuItemsAfterTheSpecifiedOnes();
    void printsTheSheetWithTheBooksForecasts();
    void savesItAsPdf();
    void aDatabaseWithoutARace();
};

void EveningSheetMenuTest::fileMenuItemsAfterTheSpecifiedOnes() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    QStringList names;
    for (QAction* action : f.main->menuBar()->actions().at(0)->menu()->actions())
        if (!action->isSeparator())
            names << action->objectName();
    QCOMPARE(names, (QStringList{"file_new_menu", "file_open_database", "file_save_menu",
                                 "file_saveas_menu", "file_download_menu", "file_import_menu",
                                 "file_import_results_menu", "file_import_exchange_menu",
                                 "file_sheet_menu", "file_sheet_pdf_menu", "file_options_menu",
                                 "file_exit_menu"}));
    QCOMPARE(f.main->findChild<QAction*>("file_sheet_menu")->text(),
             QString("Print Evening S&heet..."));
}

void EveningSheetMenuTest::printsTheSheetWithTheBooksForecasts() {
    EveningWithBook evening;
    unrated_favourite(evening);
    BookWindowsFixture f(evening.dir.path());
    RecordingPageOutput printed;
    f.platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };
    f.platform.printer_outcomes = {DialogOutcome::Accepted};
    f.main->findChild<QAction*>("file_sheet_menu")->trigger();
    QCOMPARE(f.platform.printer_dialogs, 1);
    QVERIFY(f.platform.messages.empty());
    QVERIFY(printed_line(printed, "Evening Sheet"));
    QVERIFY(printed_line(printed, "Suggested bet:4 points win on Desert Orchid (1)."));
    // The forecast from the book, "no form" for the unrated runner, and the race marked.
    QVERIFY(printed_line(printed, "-4See More Business10st 0lbno form2/1"));
    QVERIFY(printed_line(printed, "! Kempton 5:1010 runners, top weight 10st 0lb"));

    // Cancelled: nothing printed, nothing said.
    RecordingPageOutput again;
    f.platform.make_page = [&] { return std::make_unique<KeptPage>(again); };
    f.platform.printer_outcomes = {DialogOutcome::Cancelled};
    f.main->findChild<QAction*>("file_sheet_menu")->trigger();
    QVERIFY(again.operations.empty());
    QVERIFY(f.platform.messages.empty());
}

void EveningSheetMenuTest::savesItAsPdf() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    RecordingPageOutput printed;
    f.platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };
    const std::string path = evening.dir / "sheet.pdf";
    f.platform.save_results.push_back({DialogOutcome::Accepted, path, ""});
    f.main->findChild<QAction*>("file_sheet_pdf_menu")->trigger();
    QCOMPARE(f.platform.save_requests.size(), size_t(1));
    QCOMPARE(f.platform.save_requests[0].default_extension, std::string(".pdf"));
    QVERIFY(f.platform.save_requests[0].overwrite_prompt);
    QCOMPARE(f.platform.pdf_paths, std::vector<std::string>{path});
    QVERIFY(printed_line(printed, "Evening Sheet"));
    QCOMPARE(page_script(printed).back(), std::string("<end>"));
}

void EveningSheetMenuTest::aDatabaseWithoutARace() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    reset_model(*f.model);
    f.main->findChild<QAction*>("file_sheet_menu")->trigger();
    QCOMPARE(f.platform.printer_dialogs, 0);
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].text, std::string("The database holds no race to print."));
}

WINDOW_TEST_MAIN(EveningSheetMenuTest)
#include "evening_sheet_menu_test.moc"
