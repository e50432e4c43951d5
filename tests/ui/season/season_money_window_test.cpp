// The season figures window with the book in the folder of saved evenings: the money
// columns beside the tables, the money's own tables at the book's commission, changing the
// commission (the book keeps it), the bank chart of the suggested bets and the own bets,
// the CSV with the money, and a folder without a book or with a damaged one. The evening
// is tests/support/book_evening.h; every sum is worked out by hand below.
#include "analysis/money_tables.h"
#include "book/book.h"
#include "book_evening.h"
#include "commands/book_reading.h"
#include "files.h"
#include "import/csv_reader.h"
#include "import/results_plan.h"
#include "season_opening.h"
#include "storage/database_file.h"
#include "ui/season/season_window.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <string>

using namespace gallopex;
using namespace gallopex::testing;
using namespace gallopex::ui;

namespace season_money_window {

BetRecord own_bet(const char* time, int16_t horse, const char* name, BetTerms terms) {
    BetRecord record;
    record.key = RunnerKey{RaceKey{"kempton", "2026-12-16", time}, horse};
    record.meeting_name = "Kempton";
    record.horse_name = name;
    record.terms = terms;
    record.origin = BetOrigin::Own;
    return record;
}

// The Kempton evening saved in a folder, with its book: the results sheet's prices and
// outcomes, and two own bets: Red Rum (4:10) at a taken 7/1, lost; Kicking King (5:10),
// 2 points at the exchange's price of 3.4 less 5 %, won.
struct EveningFolder {
    TempDir dir;
    explicit EveningFolder(bool with_book = true) {
        const auto model = book_evening();
        write_database_file(dir / "Kempton 16 Dec 2026.gxd", *model);
        if (!with_book)
            return;
        const ResultsPlan plan =
            plan_results(read_csv(BOOK_EVENING_RESULTS), *model, {true, "results.csv"});
        const BookOpening opening = open_book(dir.path());
        if (!opening.book)
            qFatal("no book");
        if (opening.book->write({plan.prices, plan.outcomes, plan.finished}).error)
            qFatal("the book was not written");
        for (BetRecord bet :
             {own_bet("16:10", 2, "Red Rum", {1, BetPrice::Taken, 8.0, 0}),
              own_bet("17:10", 3, "Kicking King", {2, BetPrice::Exchange, std::nullopt, 0.05})})
            if (opening.book->add_bet(bet))
                qFatal("no bet");
    }
    std::string book() const { return book_path(dir.path()); }
};

struct Fixture : WindowHarness<MainWindow> {
    Fixture() { main->menu_redraw(); }

    SeasonWindow* open_and_read(const std::string& folder) {
        return open_season_figures(*main, platform, folder);
    }
};

QString text_at(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// The cells of the row labelled `label` after the title `title`, from the first column on.
QStringList row_of(QTableWidget* table, const QString& title, const QString& label) {
    int row = 0;
    while (row < table->rowCount() && text_at(table, row, 0) != title)
        ++row;
    for (++row; row < table->rowCount(); ++row) {
        if (text_at(table, row, 0) != label)
            continue;
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << text_at(table, row, column);
        return cells;
    }
    return {};
}

// A money column of a row, by its heading.
QString money_cell(const QStringList& cells, const char* heading, int first_money_column) {
    for (std::size_t h = 0; h < MONEY_HEADINGS.size(); ++h)
        if (MONEY_HEADINGS[h] == heading)
            return cells.value(first_money_column + static_cast<int>(h));
    return QStringLiteral("no such heading");
}

// The points of the bank chart's line `name`.
QList<QPointF> bank_line(SeasonWindow* season, const QString& name) {
    for (QAbstractSeries* series : season->bank_chart()->chart()->series())
        if (series->name() == name)
            return static_cast<QLineSeries*>(series)->points();
    return {};
}

bool tab_shown(SeasonWindow* season, QWidget* page) {
    return season->tabs()->isTabVisible(season->tabs()->indexOf(page));
}

} // namespace season_money_window

using namespace season_money_window;

class SeasonMoneyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theMoneyTablesAtTheBooksCommission();
    void theSeasonTablesGainTheMoneyColumns();
    void theBankChartRaceByRace();
    void changingTheCommissionFiguresAgainAndTheBookKeepsIt();
    void theCsvCarriesTheMoney();
    void withoutABookTheWindowIsAsItWas();
    void aDamagedBookIsNamedAndTheFiguresStillCome();
};

// Commission 5 %, the book's default. The suggested bets: 4 points on Desert Orchid at 11/4
// (+11; at the exchange's 4.2, 4 x 3.2 x 0.95 = +12.16); 2 on Mill House, beaten (-2 both;
// Kauto Star's leg void); 2 each on Golden Miller and Denman, beaten (-4; Denman has no
// exchange price, so -2 there); the void race's two legs. 4 bets, 10 points staked, +5.00
// at SP (+50.0%); 8 points at the exchange, 12.16 - 4 = +8.16 (+102.0%).
void SeasonMoneyWindowTest::theMoneyTablesAtTheBooksCommission() {
    EveningFolder folder;
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    QVERIFY(season->money_figures());
    QVERIFY(tab_shown(season, season->money_page()));
    QVERIFY(tab_shown(season, season->bank_chart()));
    QCOMPARE(season->commission()->value(), 5.0);
    QVERIFY(season->commission()->isEnabled());
    QVERIFY(season->book_label()->text().contains(QString::fromStdString(folder.book())));
    QVERIFY(season->status()->text().contains("In money with the book's prices and bets."));

    const QStringList bets = row_of(season->money_table(), "Suggested bets", "Suggested bets");
    QVERIFY2(!bets.isEmpty(), "no row of the suggested bets");
    QCOMPARE(money_cell(bets, "Bets", 1), QString("4"));
    QCOMPARE(money_cell(bets, "Stakes", 1), QString("10.00"));
    QCOMPARE(money_cell(bets, "P/L at SP", 1), QString("+5.00"));
    QCOMPARE(money_cell(bets, "ROI at SP", 1), QString("+50.0%"));
    QCOMPARE(money_cell(bets, "P/L at exch.", 1), QString("+8.16"));
    QCOMPARE(money_cell(bets, "ROI at exch.", 1), QString("+102.0%"));
    QCOMPARE(money_cell(bets, "Void", 1), QString("3"));
    QCOMPARE(money_cell(bets, "Note", 1), QString(FEW_WINNERS_MARK));

    // The top rated: +2.75, -1, -1 and a void race: +0.75 on 3 points.
    const QStringList top = row_of(season->money_table(), "Money by rank", "1");
    QCOMPARE(money_cell(top, "Bets", 1), QString("3"));
    QCOMPARE(money_cell(top, "Won", 1), QString("1"));
    QCOMPARE(money_cell(top, "P/L at SP", 1), QString("+0.75"));
    QCOMPARE(money_cell(top, "ROI at SP", 1), QString("+25.0%"));
    // At the exchange: 3.2 x 0.95 = 3.04, then -1 and -1.
    QCOMPARE(money_cell(top, "P/L at exch.", 1), QString("+1.04"));
    season->close();
}

void SeasonMoneyWindowTest::theSeasonTablesGainTheMoneyColumns() {
    EveningFolder folder;
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    QTableWidget* tables = season->tables();
    QCOMPARE(tables->columnCount(), 5 + static_cast<int>(MONEY_HEADINGS.size()));
    // Rank 1 in the season table: 4 races counted, 2 won (the void race's entered winner
    // counts there, as without the book); its money beside it as in the money's own table,
    // where the void race counts nowhere.
    const QStringList rank = row_of(tables, "Winners by rank", "1");
    QCOMPARE(rank.mid(0, 3), (QStringList{"1", "4", "2"}));
    QCOMPARE(money_cell(rank, "P/L at SP", 5), QString("+0.75"));
    // The headings row carries the money's headings.
    const QStringList headings = row_of(tables, "Winners by rank", "Rank");
    QCOMPARE(headings.value(5), QString("Bets"));
    season->close();
}

// The suggested bets at SP: +11 (16:10), -2 (16:40), -4 (17:10); the void race changes
// nothing. At the exchange: +12.16, -2, -2. The own bets: -1 on Red Rum (16:10), then
// Kicking King at 3.4 less 5 %: 2 x 2.4 x 0.95 = +4.56 (17:10), a bank of 3.56.
void SeasonMoneyWindowTest::theBankChartRaceByRace() {
    EveningFolder folder;
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    const QList<QPointF> sp = bank_line(season, "Suggested bets at SP");
    QVERIFY(sp.size() >= 4);
    QCOMPARE(sp.first(), QPointF(0, 0));
    QCOMPARE(sp[1], QPointF(1, 11));
    QCOMPARE(sp[2], QPointF(2, 9));
    QCOMPARE(sp[3], QPointF(3, 5));
    QVERIFY(qFuzzyCompare(sp.last().y(), 5.0));
    const QList<QPointF> exchange = bank_line(season, "Suggested bets at the exchange's price");
    QVERIFY(exchange.size() >= 4);
    QVERIFY(qAbs(exchange[1].y() - 12.16) < 1e-9);
    QVERIFY(qAbs(exchange[3].y() - 8.16) < 1e-9);
    const QList<QPointF> own = bank_line(season, "Own bets");
    QCOMPARE(own.size(), 3);
    QCOMPARE(own[1], QPointF(1, -1));
    QCOMPARE(own[2].x(), 3.0); // 17:10, the third race of the axis
    QVERIFY(qAbs(own[2].y() - 3.56) < 1e-9);
    season->close();
}

// 2 %: the suggested bets at the exchange 4 x 3.2 x 0.98 = 12.544, less 4: +8.54.
void SeasonMoneyWindowTest::changingTheCommissionFiguresAgainAndTheBookKeepsIt() {
    EveningFolder folder;
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    activate(season);
    season->tabs()->setCurrentWidget(season->money_page());
    QDoubleSpinBox* commission = season->commission();
    commission->setFocus();
    commission->selectAll();
    QTest::keyClicks(commission, "2");
    QTest::keyClick(commission, Qt::Key_Return);
    settle();
    QCOMPARE(season->money_figures()->commission, 0.02);
    const QStringList bets = row_of(season->money_table(), "Suggested bets", "Suggested bets");
    QCOMPARE(money_cell(bets, "P/L at exch.", 1), QString("+8.54"));
    QCOMPARE(money_cell(bets, "P/L at SP", 1), QString("+5.00"));
    QVERIFY(f.platform.messages.empty());

    const BookOpening opening = open_book(folder.dir.path(), {BookAccess::ReadOnly, false});
    QVERIFY(opening.book);
    double kept = 0;
    QVERIFY(!opening.book->read_commission(kept));
    QCOMPARE(kept, 0.02);

    // The next reading starts from what the book keeps.
    season->read_again();
    QSignalSpy shown(season, &SeasonWindow::figures_shown);
    QVERIFY(shown.wait(20000));
    QCOMPARE(season->commission()->value(), 2.0);
    season->close();
}

void SeasonMoneyWindowTest::theCsvCarriesTheMoney() {
    EveningFolder folder;
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    const std::string csv = folder.dir / "season.csv";
    f.platform.save_results.push_back({DialogOutcome::Accepted, csv, ""});
    season->save_csv();
    QVERIFY(f.platform.messages.empty());
    const std::string bytes = read_bytes(csv);
    QVERIFY(bytes.find(",pl_sp,") != std::string::npos);
    QVERIFY(bytes.find("Suggested bets") != std::string::npos);
    season->close();
}

void SeasonMoneyWindowTest::withoutABookTheWindowIsAsItWas() {
    EveningFolder folder(false);
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    QVERIFY(!season->money_figures());
    QVERIFY(!tab_shown(season, season->money_page()));
    QVERIFY(!tab_shown(season, season->bank_chart()));
    QCOMPARE(season->tables()->columnCount(), 5);
    QVERIFY(!season->status()->text().contains("book"));
    // No book is made by looking.
    QVERIFY(!book_in_folder(folder.dir.path()));
    season->close();
}

void SeasonMoneyWindowTest::aDamagedBookIsNamedAndTheFiguresStillCome() {
    EveningFolder folder(false);
    write_bytes(folder.book(), "This is no database at all, just a note.\n");
    Fixture f;
    SeasonWindow* season = f.open_and_read(folder.dir.path());
    QVERIFY(season);
    QVERIFY(season->figures());
    QVERIFY(!season->money_figures());
    QCOMPARE(season->tables()->columnCount(), 5);
    QVERIFY(season->status()->text().contains("The book could not be read (see Money)."));
    QVERIFY(tab_shown(season, season->money_page()));
    QVERIFY(!tab_shown(season, season->bank_chart()));
    QVERIFY(season->book_label()->text().contains("is not a Gallopex book"));
    QVERIFY(!season->commission()->isEnabled());
    // The book is left as it was.
    QCOMPARE(read_bytes(folder.book()), std::string("This is no database at all, just a note.\n"));
    season->close();
}

WINDOW_TEST_MAIN(SeasonMoneyWindowTest)
#include "season_money_window_test.moc"
