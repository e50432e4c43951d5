// The ledger of bets: opened from the main window's Graph menu (which it locks as the season
// figures do), every bet of the book settled against the saved evenings, the filters, the
// totals and the bank of the bets shown, changing and deleting after a question, the CSV
// export, and a folder without a book. The money is worked out by hand beside each case.
#include "book_windows_fixture.h"
#include "window_test_main.h"

#include "ui/book/bet_dialog.h"
#include "ui/book/ledger_window.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace gallopex;
using namespace gallopex::book_windows;
using namespace gallopex::ui;

namespace ledger_window_test {

BetRecord bet_on(const char* time, int16_t horse, const char* name, BetTerms terms,
                 BetOrigin origin = BetOrigin::Own) {
    BetRecord bet;
    bet.key = RunnerKey{RaceKey{"kempton", "2026-12-16", time}, horse};
    bet.meeting_name = "Kempton";
    bet.horse_name = name;
    bet.terms = terms;
    bet.origin = origin;
    return bet;
}

// The evening's book with four bets, and one on a race of another day that no saved
// evening has:
//   16:10 Red Rum, own, 1 point at a taken 7/1: lost, -1.00
//   16:10 Desert Orchid, suggested, 4 points at SP 11/4: won, +11.00
//   16:40 Kauto Star, own, 1 point at SP: a non-runner, void
//   17:10 Kicking King, own, 2 points at the exchange's 3.4 less 5 %: 2 x 2.4 x 0.95 = +4.56
//   Ascot 2026-12-20 14:00, own, 1 point at SP: open, no saved evening has the race
struct LedgerEvening : EveningWithBook {
    LedgerEvening() {
        const BookOpening opening = open_book(dir.path());
        BetRecord other = bet_on("14:00", 5, "Frankel", {1, BetPrice::Sp, std::nullopt, 0});
        other.key.race = {"ascot", "2026-12-20", "14:00"};
        other.meeting_name = "Ascot";
        BetRecord red_rum = bet_on("16:10", 2, "Red Rum", {1, BetPrice::Taken, 8.0, 0});
        red_rum.taken_text = "7/1";
        for (BetRecord bet :
             {red_rum,
              bet_on("16:10", 1, "Desert Orchid", {4, BetPrice::Sp, std::nullopt, 0},
                     BetOrigin::Suggested),
              bet_on("16:40", 2, "Kauto Star", {1, BetPrice::Sp, std::nullopt, 0}),
              bet_on("17:10", 3, "Kicking King", {2, BetPrice::Exchange, std::nullopt, 0.05}),
              other})
            if (opening.book->add_bet(bet))
                qFatal("no bet");
    }
};

LedgerWindow* open_ledger(BookWindowsFixture& f) {
    if (!f.graph_item("graph_ledger_menu"))
        return nullptr;
    LedgerWindow* ledger = nullptr;
    for (LedgerWindow* window : f.main->findChildren<LedgerWindow*>())
        if (window->isVisible())
            ledger = window;
    if (!ledger)
        return nullptr;
    QSignalSpy shown(ledger, &LedgerWindow::ledger_shown);
    if (!shown.wait(20000))
        qWarning("the ledger was not shown");
    return ledger;
}

QStringList ledger_row(LedgerWindow* ledger, int row) {
    QStringList cells;
    for (int column = 0; column < ledger->bets()->columnCount(); ++column) {
        QTableWidgetItem* item = ledger->bets()->item(row, column);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

QStringList horses_shown(LedgerWindow* ledger) {
    QStringList horses;
    for (int row = 0; row < ledger->bets()->rowCount(); ++row)
        horses << ledger->bets()->item(row, 4)->text();
    return horses;
}

} // namespace ledger_window_test

using namespace ledger_window_test;

class LedgerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void graphMenuOpensItAndItLocksTheMainWindow();
    void everyBetSettledInRunningOrder();
    void theFiltersChooseTheBetsTheTotalsAndTheBank();
    void changingAndDeletingAskFirst();
    void exportsTheBetsShownAsCsv();
    void aFolderWithoutABook();
};

void LedgerWindowTest::graphMenuOpensItAndItLocksTheMainWindow() {
    LedgerEvening evening;
    BookWindowsFixture f(evening.dir.path());
    LedgerWindow* ledger = open_ledger(f);
    QVERIFY(ledger);
    QCOMPARE(ledger->windowTitle(), QString("Ledger of Bets"));
    QCOMPARE(f.model->state.window_level, 1);
    QVERIFY(!f.main->entry_commands_on());
    QVERIFY(!f.graph_item("graph_ledger_menu")); // once only
    for (const char* name : {"ledger_choose_folder", "ledger_read_again", "ledger_export",
                             "ledger_close", "ledger_delete"})
        QVERIFY2(!ledger->findChild<QAction*>(name)->shortcut().isEmpty(), name);
    ledger->close();
    settle();
    QCOMPARE(f.model->state.window_level, 0);
}

void LedgerWindowTest::everyBetSettledInRunningOrder() {
    LedgerEvening evening;
    BookWindowsFixture f(evening.dir.path());
    LedgerWindow* ledger = open_ledger(f);
    QVERIFY(ledger);
    QCOMPARE(ledger->bets()->rowCount(), 5);
    QCOMPARE(ledger_row(ledger, 0).mid(0, 11),
             (QStringList{"2026-12-16", "16:10", "Kempton", "2", "Red Rum", "Own", "1.00", "7/1",
                          "Lost", "8.00", "-1.00"}));
    QCOMPARE(ledger_row(ledger, 1).mid(4, 7),
             (QStringList{"Desert Orchid", "Suggested", "4.00", "SP", "Won", "3.75", "+11.00"}));
    QCOMPARE(ledger_row(ledger, 2).mid(4, 7),
             (QStringList{"Kauto Star", "Own", "1.00", "SP", "Void", "-", "-"}));
    QCOMPARE(
        ledger_row(ledger, 3).mid(4, 7),
        (QStringList{"Kicking King", "Own", "2.00", "exchange less 5%", "Won", "3.40", "+4.56"}));
    // The race no saved evening has comes last, open, saying why.
    QCOMPARE(ledger_row(ledger, 4).mid(4, 5),
             (QStringList{"Frankel", "Own", "1.00", "SP", "Open"}));
    QVERIFY(ledger_row(ledger, 4).last().contains("No saved evening has this race."));
    // 4 settled, 7 points staked on the three decided: -1 + 11 + 4.56 = +14.56, ROI 208.0 %.
    QCOMPARE(ledger->totals()->text(),
             QString("5 bets: 2 won, 1 lost, 1 void, 1 open. Staked 7.00 points, P/L +14.56, "
                     "ROI +208.0%."));
    QVERIFY(ledger->status()->text().startsWith("5 bets in the book, settled against 1 "
                                                "database."));
    ledger->close();
}

void LedgerWindowTest::theFiltersChooseTheBetsTheTotalsAndTheBank() {
    LedgerEvening evening;
    BookWindowsFixture f(evening.dir.path());
    LedgerWindow* ledger = open_ledger(f);
    QVERIFY(ledger);

    // Own bets: Red Rum -1, Kauto Star void, Kicking King +4.56, Frankel open: +3.56 on 3.
    ledger->origin()->setCurrentIndex(1);
    QCOMPARE(horses_shown(ledger),
             (QStringList{"Red Rum", "Kauto Star", "Kicking King", "Frankel"}));
    QCOMPARE(ledger->totals()->text(),
             QString("4 bets: 1 won, 1 lost, 1 void, 1 open. Staked 3.00 points, P/L +3.56, "
                     "ROI +118.7%."));
    // Their bank, race by race: -1 at 16:10, nothing at 16:40 (void), +4.56 at 17:10.
    QList<QPointF> bank;
    for (QAbstractSeries* series : ledger->bank_chart()->chart()->series())
        if (series->name() == "The bets shown")
            bank = static_cast<QLineSeries*>(series)->points();
    QVERIFY(bank.size() >= 3);
    QCOMPARE(bank.first(), QPointF(0, 0));
    QCOMPARE(bank[1].y(), -1.0);
    QVERIFY(qAbs(bank.last().y() - 3.56) < 1e-9);

    // Suggested only.
    ledger->origin()->setCurrentIndex(2);
    QCOMPARE(horses_shown(ledger), (QStringList{"Desert Orchid"}));
    // Every bet, but only the open ones; then only the settled.
    ledger->origin()->setCurrentIndex(0);
    ledger->state()->setCurrentIndex(2);
    QCOMPARE(horses_shown(ledger), (QStringList{"Frankel"}));
    ledger->state()->setCurrentIndex(1);
    QCOMPARE(horses_shown(ledger).size(), 4);
    ledger->state()->setCurrentIndex(0);

    // By course: the list holds each course once.
    QCOMPARE(ledger->course()->count(), 3);
    ledger->course()->setCurrentIndex(ledger->course()->findText("Ascot"));
    QCOMPARE(horses_shown(ledger), (QStringList{"Frankel"}));
    ledger->course()->setCurrentIndex(0);

    // By dates: from 17 Dec, only the Ascot bet; up to 16 Dec, the Kempton four.
    ledger->from_box()->setChecked(true);
    ledger->from_date()->setDate(QDate(2026, 12, 17));
    QCOMPARE(horses_shown(ledger), (QStringList{"Frankel"}));
    ledger->from_box()->setChecked(false);
    ledger->to_box()->setChecked(true);
    ledger->to_date()->setDate(QDate(2026, 12, 16));
    QCOMPARE(horses_shown(ledger).size(), 4);
    QVERIFY(!horses_shown(ledger).contains("Frankel"));
    ledger->close();
}

void LedgerWindowTest::changingAndDeletingAskFirst() {
    LedgerEvening evening;
    BookWindowsFixture f(evening.dir.path());
    LedgerWindow* ledger = open_ledger(f);
    QVERIFY(ledger);
    ledger->bets()->selectRow(0); // Red Rum at a taken 7/1
    // 3 points at the taken 7/1: lost, -3.00.
    bool seen = false;
    answer_dialog(
        "bet_dialog",
        [](QDialog* dialog) {
            auto* bet = static_cast<BetDialog*>(dialog);
            QCOMPARE(bet->horse()->count(), 1);
            bet->stake()->setValue(3);
            dialog->accept();
        },
        seen);
    f.platform.message_answers = {MessageAnswer::Yes};
    ledger->change_bet();
    QVERIFY(seen);
    QCOMPARE(f.platform.messages.back().title, std::string("Change Bet"));
    QCOMPARE(ledger_row(ledger, 0)[10], QString("-3.00"));
    std::vector<BetRecord> bets;
    QVERIFY(!evening.open().book->read_bets(bets));
    QCOMPARE(bets[0].terms.stake, 3.0);

    // Deleting: No keeps it; Yes takes it out of the book and the table.
    ledger->bets()->selectRow(0);
    f.platform.message_answers = {MessageAnswer::No};
    ledger->delete_bet();
    QCOMPARE(ledger->bets()->rowCount(), 5);
    f.platform.message_answers = {MessageAnswer::Yes};
    ledger->delete_bet();
    QCOMPARE(ledger->bets()->rowCount(), 4);
    QVERIFY(!evening.open().book->read_bets(bets));
    QCOMPARE(bets.size(), size_t(4));
    QCOMPARE(bets[0].horse_name, std::string("Desert Orchid"));
    ledger->close();
}

void LedgerWindowTest::exportsTheBetsShownAsCsv() {
    LedgerEvening evening;
    BookWindowsFixture f(evening.dir.path());
    LedgerWindow* ledger = open_ledger(f);
    QVERIFY(ledger);
    ledger->origin()->setCurrentIndex(2); // the suggested bet only
    const std::string path = evening.dir / "ledger.csv";
    f.platform.save_results.push_back({DialogOutcome::Accepted, path, ""});
    ledger->export_csv();
    QVERIFY(f.platform.messages.empty());
    const std::string csv = testing::read_bytes(path);
    QVERIFY(csv.rfind("id,date,meeting,time,horse_no,horse,origin,stake,price,", 0) == 0);
    QVERIFY(csv.find("Desert Orchid,suggested,4,sp,,0,won,3.75,11,") != std::string::npos);
    QVERIFY(csv.find("Red Rum") == std::string::npos);
    // A file that cannot be written: the File Error.
    f.platform.save_results.push_back({DialogOutcome::Accepted, evening.dir / "no/ledger.csv", ""});
    ledger->export_csv();
    QCOMPARE(f.platform.messages.back().title, std::string("File Error"));
    ledger->close();
}

void LedgerWindowTest::aFolderWithoutABook() {
    EveningWithBook evening(false);
    BookWindowsFixture f(evening.dir.path());
    LedgerWindow* ledger = open_ledger(f);
    QVERIFY(ledger);
    QCOMPARE(ledger->bets()->rowCount(), 0);
    QVERIFY(ledger->status()->text().startsWith("No book in this folder yet"));
    QVERIFY(!book_in_folder(evening.dir.path()));
    ledger->close();
}

WINDOW_TEST_MAIN(LedgerWindowTest)
#include "ledger_window_test.moc"
