// The back-tester, opened from the season figures over the season it read
// (tests/ui/season/chance_season.h), its money worked out by hand below: every rated runner,
// the top rated, the exchange's commission, value by the walk-forward chance, the suggested
// and the own bets, the hold-out (the later of the season's two days, 10 February) beside
// the rest, the warnings, filters saved by name in the book, and the CSV export.
#include "alt_letters.h"
#include "analysis/backtest_output.h"
#include "chance_season.h"
#include "import/import_text.h"
#include "season_opening.h"
#include "ui/season/backtest_window.h"
#include "ui/season/chances_window.h"
#include "ui/season/season_window.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace gallopex;
using namespace gallopex::testing;
using namespace gallopex::ui;

namespace backtest_window_test {

struct BacktestFixture : WindowHarness<MainWindow> {
    SeasonWindow* season = nullptr;
    BacktestWindow* backtest = nullptr;

    // Graph > Season Figures over `folder`, then Analyse > Back-Tester, run once.
    explicit BacktestFixture(const std::string& folder) {
        main->menu_redraw();
        season = open_season_figures(*main, platform, folder);
        if (!season)
            return;
        season->findChild<QAction*>(QStringLiteral("season_backtest"))->trigger();
        backtest = season->backtest_window();
        if (backtest && !wait())
            qWarning("the back-test was not shown");
    }
    ~BacktestFixture() {
        if (season)
            season->close();
    }

    bool wait() const {
        QSignalSpy shown(backtest, &BacktestWindow::backtest_shown);
        return shown.wait(20000);
    }
    // The controls' filters run now.
    bool run() const {
        QSignalSpy shown(backtest, &BacktestWindow::backtest_shown);
        backtest->run();
        return shown.wait(20000);
    }

    // The money of `heading` for All, Before the hold-out and Hold-out.
    QStringList money(const char* heading) const {
        QTableWidget* table = backtest->money();
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == QLatin1String(heading))
                return {table->item(row, 1)->text(), table->item(row, 2)->text(),
                        table->item(row, 3)->text()};
        return {QStringLiteral("no row ") + heading};
    }
};

} // namespace backtest_window_test

using namespace backtest_window_test;

class BacktestWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyRatedRunnerWithTheHoldOut();
    void theTopRatedAtTheCommissionGiven();
    void valueByTheWalkForwardChance();
    void theSuggestedAndTheOwnBets();
    void moreThanFiveFiltersAreWarnedOf();
    void filtersSavedByNameInTheBook();
    void theCsvIsTheCommandsCsv();
    void everyAltLetterOnce();
};

// No filter: every rated runner at 1 point. January, both runners at evens: 50 winners
// (+50) and 50 losers (-50), 0.00 on 100. February: the top rated's 9 wins at 1.5 (+4.5)
// and 1 loss, +3.50; the second's 1 win at 3.0 (+2) and 9 losses, -7.00: -3.50 on 20.
// The hold-out is the last of the 2 days (a quarter of 2, rounded up): February.
void BacktestWindowTest::everyRatedRunnerWithTheHoldOut() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    QCOMPARE(f.backtest->filters(), BacktestFilters{});
    QCOMPARE(f.money("Bets"), (QStringList{"120", "100", "20"}));
    QCOMPARE(f.money("Won"), (QStringList{"60", "50", "10"}));
    QCOMPARE(f.money("Stakes"), (QStringList{"120.00", "100.00", "20.00"}));
    QCOMPARE(f.money("P/L at SP"), (QStringList{"-3.50", "0.00", "-3.50"}));
    QCOMPARE(f.money("ROI at SP"), (QStringList{"-2.9%", "+0.0%", "-17.5%"}));
    QCOMPARE(f.backtest->summary()->text(),
             QString("60 races with a winner and a rated runner let through, on 2 days within "
                     "the dates. The hold-out is the last day of them, from 10 Feb 2026.\n"
                     "No filter: every rated runner at 1 point. (0 combined)."));
    // 60 winners expected by the prices in all, 50 before and 10 in the hold-out: no warning.
    QVERIFY(f.backtest->warnings()->isHidden());
    // The dates start at the season's first and last day, not ticked.
    QCOMPARE(f.backtest->from_date()->date(), QDate(2026, 1, 10));
    QCOMPARE(f.backtest->to_date()->date(), QDate(2026, 2, 10));
    QCOMPARE(f.backtest->course()->count(), 3); // every course, Ascot, Kempton
    QCOMPARE(f.backtest->course()->itemText(1), QString("Ascot"));

    // The bank at SP through the chart module: January's races change nothing, February's
    // top rated then win 0.5 - 0.5 = 0 in each of its first 9 races, and the last -1 + 2.
    QChartView* chart = f.backtest->bank_chart();
    QVERIFY(chart);
    QStringList names;
    for (QAbstractSeries* series : chart->chart()->series())
        if (!series->name().isEmpty()) // the line at 0 has none
            names << series->name();
    QCOMPARE(names, (QStringList{"At SP", "At the exchange's price", "At SP in the hold-out"}));
    const QList<QPointF> sp = static_cast<QLineSeries*>(chart->chart()->series()[0])->points();
    QCOMPARE(sp.size(), 61);
    QCOMPARE(sp[50], QPointF(50, 0));
    QCOMPARE(sp[51], QPointF(51, -0.5)); // 0.5 - 1
    QVERIFY(qAbs(sp.last().y() - -3.5) < 1e-9);
    // The hold-out's line starts at the last race before it.
    const QList<QPointF> hold_out =
        static_cast<QLineSeries*>(chart->chart()->series()[2])->points();
    QCOMPARE(hold_out.size(), 11); // January's last race, February's 10
    QCOMPARE(hold_out.first(), QPointF(50, 0));
    QVERIFY(qAbs(hold_out.last().y() - -3.5) < 1e-9);
}

// Rank 1: January +40 - 10 = +30.00, February +3.50: +33.50 on 60. At the exchange only
// February's top rated has a price, 1.6: 9 x 0.6 x 0.95 - 1 = +4.13 at 5 %, the book's;
// 9 x 0.6 x 0.98 - 1 = +4.29 at 2 %.
void BacktestWindowTest::theTopRatedAtTheCommissionGiven() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    QCOMPARE(f.backtest->commission()->value(), 5.0);
    // Typed as a user types: the back-test runs again by itself once the typing pauses.
    activate(f.backtest);
    QSpinBox* rank = f.backtest->rank_from();
    rank->setFocus();
    rank->selectAll();
    QTest::keyClicks(rank, "1");
    QCOMPARE(f.backtest->rank_to()->text(), QString("Any"));
    f.backtest->rank_to()->setValue(1);
    QVERIFY(f.wait());
    QCOMPARE(f.backtest->filters().rank, (WholeRange{1, 1}));
    QCOMPARE(f.money("Bets"), (QStringList{"60", "50", "10"}));
    QCOMPARE(f.money("P/L at SP"), (QStringList{"+33.50", "+30.00", "+3.50"}));
    QCOMPARE(f.money("ROI at SP"), (QStringList{"+55.8%", "+60.0%", "+35.0%"}));
    QCOMPARE(f.money("Exch. bets"), (QStringList{"10", "0", "10"}));
    QCOMPARE(f.money("P/L at exch."), (QStringList{"+4.13", "-", "+4.13"}));
    QVERIFY(f.backtest->summary()->text().endsWith("\nRank: 1 (1 combined)."));

    f.backtest->commission()->setValue(2);
    QVERIFY(f.wait());
    QCOMPARE(f.money("P/L at exch."), (QStringList{"+4.29", "-", "+4.29"}));
    // The rank's ends never cross: a lower "to" takes the "from" with it.
    f.backtest->rank_from()->setValue(3);
    QCOMPARE(f.backtest->rank_to()->value(), 3);
    f.backtest->rank_to()->setValue(2);
    QCOMPARE(f.backtest->rank_from()->value(), 2);
}

// February is predicted by January's fit, ln 4: 0.8 for the top rated, whose value at 1.5 is
// 0.8 x 1.5 - 1 = +20 %; the second's 0.2 x 3.0 - 1 = -40 %. January has no fit behind it
// and is never value. At least 10 %: February's 10 top rated, 9 winners, +3.50; at least
// 25 %: nothing.
void BacktestWindowTest::valueByTheWalkForwardChance() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    f.backtest->value_box()->setChecked(true);
    QCOMPARE(f.backtest->value_percent()->value(), 10.0);
    QVERIFY(f.run());
    QCOMPARE(f.backtest->filters().value_at_least, std::optional<double>(0.1));
    QCOMPARE(f.money("Bets"), (QStringList{"10", "0", "10"}));
    QCOMPARE(f.money("Won"), (QStringList{"9", "0", "9"}));
    QCOMPARE(f.money("P/L at SP"), (QStringList{"+3.50", "-", "+3.50"}));
    // A/E: 9 winners of 10 / 1.5 = 6.67 expected.
    QCOMPARE(f.money("A/E"), (QStringList{"1.35", "-", "1.35"}));

    f.backtest->value_percent()->setValue(25);
    QVERIFY(f.run());
    QCOMPARE(f.money("Bets"), (QStringList{"0", "0", "0"}));
}

// The suggested bets: a lead of 100 is not more than 100, so 2 points on each runner. January
// 0 each race; February -1 in each of 9 races and +2 in the last: -7.00 on 240.
// The own bets, at their stakes and settled at SP like every selection here (the price taken
// is the ledger's business): +1.00 in January (1 point on a winner at evens), +1.00 in
// February (2 points at 1.5): +2.00 on 3.
void BacktestWindowTest::theSuggestedAndTheOwnBets() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    f.backtest->bets()->setCurrentIndex(1);
    QVERIFY(f.run());
    QCOMPARE(f.backtest->filters().bets, std::optional<BetOrigin>(BetOrigin::Suggested));
    QCOMPARE(f.money("Stakes"), (QStringList{"240.00", "200.00", "40.00"}));
    QCOMPARE(f.money("P/L at SP"), (QStringList{"-7.00", "0.00", "-7.00"}));

    f.backtest->bets()->setCurrentIndex(2);
    QVERIFY(f.run());
    QCOMPARE(f.backtest->filters().bets, std::optional<BetOrigin>(BetOrigin::Own));
    QCOMPARE(f.money("Bets"), (QStringList{"2", "1", "1"}));
    QCOMPARE(f.money("Stakes"), (QStringList{"3.00", "1.00", "2.00"}));
    QCOMPARE(f.money("P/L at SP"), (QStringList{"+2.00", "+1.00", "+1.00"}));
    // Two bets expect far fewer than 5 winners: each part is marked and warned of.
    QCOMPARE(f.money("Note"), (QStringList{"*", "*", "*"}));
    QVERIFY(!f.backtest->warnings()->isHidden());
    QCOMPARE(f.backtest->warnings()->text().count("Fewer than 5 winners were expected"), 3);
}

// Course, dates (one filter), runners, rank, lead and SP band: six filters, a warning. Only
// Kempton's top rated pass: +30.00 on 50, all before the hold-out, whose days the other
// filters do not move.
void BacktestWindowTest::moreThanFiveFiltersAreWarnedOf() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    BacktestFilters filters;
    filters.course = "kempton ";
    filters.from_day = 20260101;
    filters.to_day = 20261231;
    filters.field_size = {2, 2};
    filters.rank = {1, 1};
    filters.lead = {0, 200};
    filters.sp_band = {1, 3};
    f.backtest->set_filters(filters);
    QVERIFY(f.run());
    QCOMPARE(f.backtest->course()->currentText(), QString("Kempton"));
    BacktestFilters expected = filters;
    expected.course = "Kempton";
    QCOMPARE(f.backtest->filters(), expected);
    QCOMPARE(f.money("Bets"), (QStringList{"50", "50", "0"}));
    QCOMPARE(f.money("P/L at SP"), (QStringList{"+30.00", "+30.00", "-"}));
    QVERIFY(f.backtest->warnings()->text().startsWith("More than 5 filters are combined"));
    QVERIFY(f.backtest->summary()->text().contains("(6 combined)"));
}

// Saved under a name typed in the box; chosen by name, the controls take them again; saved
// again under the same name after a question; deleted after a question.
void BacktestWindowTest::filtersSavedByNameInTheBook() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    const auto saved_in_book = [&] {
        const BookOpening opening = open_book(folder.dir.path(), {BookAccess::ReadOnly, false});
        std::vector<SavedFilters> saved;
        if (!opening.book || opening.book->read_saved_filters(saved))
            qWarning("the book's filters were not read");
        return saved;
    };
    BacktestFilters top_at_kempton;
    top_at_kempton.course = "Kempton";
    top_at_kempton.rank = {1, 1};
    f.backtest->set_filters(top_at_kempton);
    QVERIFY(!f.backtest->delete_button()->isEnabled());
    f.backtest->saved_box()->setEditText("Top rated at Kempton");
    f.click(f.backtest->save_button());
    QCOMPARE(saved_in_book(),
             (std::vector<SavedFilters>{{"Top rated at Kempton", top_at_kempton}}));
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(f.backtest->saved_box()->count(), 1);
    QVERIFY(f.backtest->delete_button()->isEnabled());

    // Back to no filter; then the saved ones chosen from the list.
    f.backtest->set_filters({});
    QVERIFY(f.run());
    QSignalSpy shown(f.backtest, &BacktestWindow::backtest_shown);
    f.backtest->saved_box()->activated(0);
    QVERIFY(shown.wait(20000));
    QCOMPARE(f.backtest->filters(), top_at_kempton);
    QCOMPARE(f.money("P/L at SP"), (QStringList{"+30.00", "+30.00", "-"}));

    // Saved again with another rank: a question first; No keeps the book as it was.
    f.backtest->rank_to()->setValue(2);
    f.platform.message_answers = {MessageAnswer::No, MessageAnswer::Yes};
    f.click(f.backtest->save_button());
    QCOMPARE(f.platform.messages.size(), 1u);
    QCOMPARE(f.platform.messages[0].text,
             std::string("Filters are saved as \"Top rated at Kempton\" already.\nReplace them "
                         "with these?"));
    QCOMPARE(saved_in_book()[0].filters, top_at_kempton);
    f.click(f.backtest->save_button());
    QCOMPARE(saved_in_book()[0].filters.rank, (WholeRange{1, 2}));

    // No name: nothing saved, and the user is told what to do.
    f.backtest->saved_box()->setEditText("  ");
    f.click(f.backtest->save_button());
    QCOMPARE(f.platform.messages.back().text,
             std::string("Type a name for these filters in the box first."));
    QCOMPARE(saved_in_book().size(), 1u);

    // Deleted after a question: No keeps them, Yes deletes them.
    f.backtest->saved_box()->setEditText("Top rated at Kempton");
    f.platform.message_answers = {MessageAnswer::No, MessageAnswer::Yes};
    f.click(f.backtest->delete_button());
    QCOMPARE(f.platform.messages.back().text,
             std::string("Delete the filters saved as \"Top rated at Kempton\" from the book?"));
    QCOMPARE(saved_in_book().size(), 1u);
    f.click(f.backtest->delete_button());
    QVERIFY(saved_in_book().empty());
    QCOMPARE(f.backtest->saved_box()->count(), 0);
    QVERIFY(!f.backtest->delete_button()->isEnabled());
}

// Export as CSV: the back-test shown, as gallopex-cli backtest --format csv prints it, in
// the file the user names.
void BacktestWindowTest::theCsvIsTheCommandsCsv() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    f.backtest->rank_from()->setValue(1);
    f.backtest->rank_to()->setValue(1);
    QVERIFY(f.run());
    const std::string path = folder.dir / "back-test.csv";
    f.platform.save_results.push_back({DialogOutcome::Accepted, path, ""});
    activate(f.backtest);
    QTest::keySequence(f.backtest, QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(f.platform.save_requests.size(), 1u);
    QCOMPARE(f.platform.save_requests[0].title, std::string("Export the Back-Test as CSV"));
    const std::string csv = read_bytes(path);
    QCOMPARE(csv, utf8_text(backtest_csv(*f.backtest->result())));
    QVERIFY(csv.find("\r\nAll,2026-02-10,60,49,") != std::string::npos);
    QVERIFY(csv.find("\r\nHold-out,2026-02-10,10,9,") != std::string::npos);
}

// The season figures with their Analyse menu and its two windows: each Alt letter reaches
// one control.
void BacktestWindowTest::everyAltLetterOnce() {
    ChanceSeasonFolder folder;
    BacktestFixture f(folder.dir.path());
    QVERIFY(f.backtest);
    f.season->open_chances();
    QVERIFY(f.season->chances_window());
    for (QMainWindow* window :
         std::initializer_list<QMainWindow*>{f.season, f.backtest, f.season->chances_window()})
        QVERIFY2(alt_letter_clashes(window).isEmpty(),
                 qPrintable(window->windowTitle() + ": " + alt_letter_clashes(window).join("; ")));
}

WINDOW_TEST_MAIN(BacktestWindowTest)
#include "backtest_window_test.moc"
