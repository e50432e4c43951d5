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

// Flattens the recorded page into lines with page_script and looks for one that equals `line`
// exactly, so a line that only contains `line` does not count.
bool printed_line(const RecordingPageOutput& page, const std::string& line) {
    const std::vector<std::string> script = page_script(page);
    return std::find(script.begin(), script.end(), line) != script.end();
}

// Writes a forecast for See More Business (5:10) into the book: it becomes the forecast
// favourite, unrated.
void unrated_favourite(const EveningWithBook& evening) {
    // Opens the book a second time in the folder where EveningWithBook already wrote it, so this
    // forecast is added to the results sheet's prices.
    const BookOpening opening = open_book(evening.dir.path());
    // 17:10 is the 5:10 on the 24-hour clock; decimal odds 3.0 are the fractional 2/1 plus the
    // stake of one.
    const PriceRecord forecast{RunnerKey{{"kempton", "2026-12-16", "17:10"}, 4},
                               "Kempton",
                               "See More Business",
                               PriceKind::Forecast,
                               3.0,
                               "2/1",
                               {"card.csv", 5}};
    // The write carries this one price and no outcomes; a failure stops the whole test run through
    // qFatal rather than failing one test.
    if (opening.book->write({{forecast}, {}}).error)
        qFatal("no forecast");
}

// The 4:10's forecasts, the chance model's fit at beta = 1 and a value threshold of 20 %: the
// chances of Desert Orchid (300), Red Rum (180) and Arkle (150) are 0.6560290, 0.1975929 and
// 0.1463781, so Desert Orchid's 6/4 is worth +64.0 %, Red Rum's 4/1 -1.2 % and Arkle's 7/1
// +17.1 %, short of 20 %.
void value_at_four_ten(const EveningWithBook& evening) {
    const BookOpening opening = open_book(evening.dir.path());
    const auto forecast = [](int16_t horse, const char* name, double odds, const char* text) {
        return PriceRecord{RunnerKey{{"kempton", "2026-12-16", "16:10"}, horse},
                           "Kempton",
                           name,
                           PriceKind::Forecast,
                           odds,
                           text,
                           {"card.csv", horse + 1}};
    };
    // Value is the chance times the decimal odds, less one: 0.6560290 × 2.5 = 1.640, so +64.0 %;
    // 0.1463781 × 8.0 = 1.171, so +17.1 %.
    KeptFit fit;
    fit.status = "fitted";
    fit.beta_rating = 1;
    fit.races = 60;
    fit.fitted_at = "2026-12-17T08:00:00Z";
    // keep_fit and set_stake_settings give a true value on failure; the first stake setting is the
    // 20 % threshold. The || chain stops at the first step that fails, so later steps are not
    // tried.
    if (opening.book
            ->write({{forecast(1, "Desert Orchid", 2.5, "6/4"), forecast(2, "Red Rum", 5.0, "4/1"),
                      forecast(3, "Arkle", 8.0, "7/1")},
                     {}})
            .error ||
        opening.book->keep_fit(fit) || opening.book->set_stake_settings({0.20, 0.25, 100}))
        qFatal("no fit");
}

} // namespace evening_sheet_menu_test

using namespace evening_sheet_menu_test;

// Each slot builds its own EveningWithBook and fixture, so no test sees another's book or window.
class EveningSheetMenuTest : public QObject {
    Q_OBJECT

private slots:
    void fileMenuItemsAfterTheSpecifiedOnes();
    void printsTheSheetWithTheBooksForecasts();
    void savesItAsPdf();
    void aDatabaseWithoutARace();
    void valueRunnersMarkedByTheBooksFitAndThreshold();
};

void EveningSheetMenuTest::fileMenuItemsAfterTheSpecifiedOnes() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    QStringList names;
    // The File menu is the menu bar's first action; separators have no object name and are
    // skipped, so the list is the items in menu order.
    for (QAction* action : f.main->menuBar()->actions().at(0)->menu()->actions())
        if (!action->isSeparator())
            names << action->objectName();
    QCOMPARE(names, (QStringList{"file_new_menu", "file_open_database", "file_save_menu",
                                 "file_saveas_menu", "file_download_menu", "file_import_menu",
                                 "file_import_results_menu", "file_import_exchange_menu",
                                 "file_sheet_menu", "file_sheet_pdf_menu", "file_options_menu",
                                 "file_exit_menu"}));
    // The ampersand makes H the item's keyboard mnemonic.
    QCOMPARE(f.main->findChild<QAction*>("file_sheet_menu")->text(),
             QString("Print Evening S&heet..."));
}

void EveningSheetMenuTest::printsTheSheetWithTheBooksForecasts() {
    EveningWithBook evening;
    unrated_favourite(evening);
    // The fixture is built after the forecast is written, so the window opens over a book that
    // already holds it.
    BookWindowsFixture f(evening.dir.path());
    RecordingPageOutput printed;
    // Each page the platform makes records into `printed`; the one Accepted outcome answers the
    // one printer dialog expected.
    f.platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };
    f.platform.printer_outcomes = {DialogOutcome::Accepted};
    f.main->findChild<QAction*>("file_sheet_menu")->trigger();
    QCOMPARE(f.platform.printer_dialogs, 1);
    QVERIFY(f.platform.messages.empty());
    QVERIFY(printed_line(printed, "Evening Sheet"));
    // A printed line is its cells run together with no separator, as in the runner line below.
    QVERIFY(printed_line(printed, "Suggested bet:4 points win on Desert Orchid (1)."));
    // The forecast from the book, "no form" for the unrated runner, and the race marked.
    QVERIFY(printed_line(printed, "-4See More Business10st 0lbno form2/1"));
    QVERIFY(printed_line(printed, "! Kempton 5:1010 runners, top weight 10st 0lb"));

    // Cancelled: nothing printed, nothing said.
    RecordingPageOutput again;
    // A fresh recording, so what the first print left does not count; the Cancelled outcome means
    // no page operation may follow.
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
    // The queued save result answers the save dialog with `path`; the checks then prove the
    // request asked for .pdf and for an overwrite prompt.
    f.platform.save_results.push_back({DialogOutcome::Accepted, path, ""});
    f.main->findChild<QAction*>("file_sheet_pdf_menu")->trigger();
    QCOMPARE(f.platform.save_requests.size(), size_t(1));
    QCOMPARE(f.platform.save_requests[0].default_extension, std::string(".pdf"));
    QVERIFY(f.platform.save_requests[0].overwrite_prompt);
    QCOMPARE(f.platform.pdf_paths, std::vector<std::string>{path});
    QVERIFY(printed_line(printed, "Evening Sheet"));
    // The last script line marks a finished page output.
    QCOMPARE(page_script(printed).back(), std::string("<end>"));
}

void EveningSheetMenuTest::aDatabaseWithoutARace() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    // The model is emptied after the window was built, so the sheet finds no race and shows a
    // message instead of opening a printer dialog.
    reset_model(*f.model);
    f.main->findChild<QAction*>("file_sheet_menu")->trigger();
    QCOMPARE(f.platform.printer_dialogs, 0);
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].text, std::string("The database holds no race to print."));
}

void EveningSheetMenuTest::valueRunnersMarkedByTheBooksFitAndThreshold() {
    EveningWithBook evening;
    value_at_four_ten(evening);
    BookWindowsFixture f(evening.dir.path());
    RecordingPageOutput printed;
    f.platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };
    f.platform.printer_outcomes = {DialogOutcome::Accepted};
    f.main->findChild<QAction*>("file_sheet_menu")->trigger();
    QVERIFY(f.platform.messages.empty());
    // The trailing V marks Desert Orchid's +64.0 % as at or above the 20 % threshold; Red Rum at
    // -1.2 % and Arkle at +17.1 % get none.
    QVERIFY(printed_line(printed, "11Desert Orchid10st 0lb3006/4V"));
    QVERIFY(printed_line(printed, "22Red Rum10st 0lb1804/1"));
    QVERIFY(printed_line(printed, "33Arkle10st 0lb1507/1"));
    QVERIFY(printed_line(printed, "Key"));
    const std::vector<std::string> script = page_script(printed);
    QVERIFY(std::any_of(script.begin(), script.end(), [](const std::string& line) {
        // rfind with position 0 is a starts-with test; the key line's wording in between is left
        // free.
        return line.rfind("VValue at the forecast price:", 0) == 0 &&
               line.find("is 20 % or more.") != std::string::npos;
    }));
}

WINDOW_TEST_MAIN(EveningSheetMenuTest)
#include "evening_sheet_menu_test.moc"
