// The import window and the book: a card's odds kept as forecast prices, a results sheet's
// starting and exchange prices and outcome codes kept beside its places, "Keep the prices in
// the book" ticked when the folder of saved evenings holds a book (and reading the sheet
// again when it changes), a sheet that brings only prices, and a book that cannot be written
// stopping the import before anything changes.
#include "book_windows_fixture.h"
#include "window_test_main.h"

#include "ui/import/import_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace gallopex;
using namespace gallopex::book_windows;
using namespace gallopex::ui;

namespace import_book_test {

const std::string ODDS_CARD = "Meeting,Date,Time,No,Horse,Form,Age,Weight,Odds\n"
                              "Ascot,16/12/2026,3.05,1,Mill House,121221,7,8-8,2/1\n"
                              "Ascot,16/12/2026,3.05,2,Kauto Star,4327,4,9-2,evs\n";

// The main window over `model`, the folder of saved evenings set (when given).
struct ImportFixture : WindowHarness<MainWindow> {
    explicit ImportFixture(const std::string& folder, std::unique_ptr<Model> model = nullptr)
        : WindowHarness(std::move(model)) {
        if (!folder.empty())
            platform.settings[EVENINGS_FOLDER_SETTING] = folder;
        main->menu_redraw();
    }
    // The menu item `name` with `path` chosen in its file dialog; the window once read.
    ImportWindow* import(const char* name, const std::string& path) {
        platform.open_results.push_back({DialogOutcome::Accepted, path, {}});
        emit main->menuBar()->actions().at(0)->menu()->aboutToShow();
        main->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        ImportWindow* window = nullptr;
        for (ImportWindow* open : main->findChildren<ImportWindow*>())
            if (open->isVisible())
                window = open;
        if (window && !wait_for(window))
            qWarning("still reading");
        return window;
    }
    static bool wait_for(ImportWindow* window) {
        return QTest::qWaitFor([window] { return !window->reading(); }, 30000);
    }
};

std::vector<PriceRecord> prices_in(const std::string& folder) {
    std::vector<PriceRecord> prices;
    const BookOpening opening = open_book(folder, {BookAccess::ReadOnly, false});
    if (opening.book)
        opening.book->read_prices(prices);
    return prices;
}

void make_empty_book(const std::string& folder) {
    if (!open_book(folder).book)
        qFatal("no book");
}

QStringList problem_texts(ImportWindow* window) {
    QStringList texts;
    for (int row = 0; row < window->problems()->count(); ++row)
        texts << window->problems()->item(row)->text();
    return texts;
}

void keep_fit_in(const std::string& folder, double beta) {
    KeptFit fit;
    fit.status = "fitted";
    fit.beta_rating = beta;
    fit.races = 75;
    fit.fitted_at = "2026-12-17T08:00:00Z";
    const BookOpening opening = open_book(folder);
    if (!opening.book || opening.book->keep_fit(fit))
        qFatal("no fit kept");
}

// The preview's cells of `column` (by its heading), row by row; none when no such column.
QStringList preview_column(ImportWindow* window, const std::string& heading) {
    const ImportPreview& preview = window->preview();
    const auto at = std::find(preview.headings.begin(), preview.headings.end(), heading);
    QStringList cells;
    if (at == preview.headings.end())
        return cells;
    const auto column = static_cast<std::size_t>(at - preview.headings.begin());
    for (const PreviewRow& row : preview.rows)
        cells << QString::fromStdString(row.cells[column].text);
    return cells;
}

} // namespace import_book_test

using namespace import_book_test;

class ImportBookTest : public QObject {
    Q_OBJECT

private slots:
    void aCardsOddsBecomeForecastPrices();
    void withoutABookTheBoxStartsUntickedAndNoneIsMade();
    void withoutAFolderTheWindowIsAsItWas();
    void resultsWithPricesAndOutcomes();
    void aSheetThatBringsOnlyPrices();
    void aBookThatCannotBeWrittenStopsTheImport();
    void aKeptFitPutsTheFairPriceBesideTheRating();
};

void ImportBookTest::aCardsOddsBecomeForecastPrices() {
    testing::TempDir folder;
    make_empty_book(folder.path());
    ImportFixture f(folder.path());
    testing::write_bytes(folder / "card.csv", ODDS_CARD);
    ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
    QVERIFY(window);
    QVERIFY(window->keep_prices()->isVisible());
    QVERIFY(window->keep_prices()->isChecked());
    QVERIFY(window->totals()->text().endsWith("\nFor the book: 2 forecast prices"));
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QCOMPARE(f.model->list[1].details.meetname, std::string("Ascot"));

    const std::vector<PriceRecord> prices = prices_in(folder.path());
    QCOMPARE(prices.size(), size_t(2));
    // 2/1 is 3.0 in decimal odds, evens 2.0; the card's file and line kept with each.
    QCOMPARE(prices[0].key, (RunnerKey{{"ascot", "2026-12-16", "15:05"}, 1}));
    QCOMPARE(prices[0].kind, PriceKind::Forecast);
    QCOMPARE(prices[0].odds, 3.0);
    QCOMPARE(prices[0].text, std::string("2/1"));
    QCOMPARE(prices[0].horse_name, std::string("Mill House"));
    QCOMPARE(prices[0].source, (SourceLine{folder / "card.csv", 2}));
    QCOMPARE(prices[1].odds, 2.0);
    QVERIFY(f.platform.messages.empty());
}

void ImportBookTest::withoutABookTheBoxStartsUntickedAndNoneIsMade() {
    testing::TempDir folder;
    ImportFixture f(folder.path());
    testing::write_bytes(folder / "card.csv", ODDS_CARD);
    ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
    QVERIFY(window->keep_prices()->isVisible());
    QVERIFY(!window->keep_prices()->isChecked());
    QVERIFY(!window->totals()->text().contains("For the book"));
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QVERIFY(!book_in_folder(folder.path()));

    // Ticked: the book is made, and keeps the prices.
    window = f.import("file_import_menu", folder / "card.csv");
    window->keep_prices()->setChecked(true);
    QVERIFY(ImportFixture::wait_for(window));
    QVERIFY(window->totals()->text().contains("For the book: 2 forecast prices"));
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QCOMPARE(prices_in(folder.path()).size(), size_t(2));
}

void ImportBookTest::withoutAFolderTheWindowIsAsItWas() {
    testing::TempDir folder;
    ImportFixture f("");
    testing::write_bytes(folder / "card.csv", ODDS_CARD);
    ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
    QVERIFY(!window->keep_prices()->isVisible());
    QVERIFY(!window->keeps_prices());
    QVERIFY(!window->totals()->text().contains("book"));
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QVERIFY(f.platform.folder_requests.empty());
    QVERIFY(!book_in_folder(folder.path()));
}

// The evening's sheet: 11 SPs (the non-runner has none), 9 exchange prices, NR and two
// VOIDs.
void ImportBookTest::resultsWithPricesAndOutcomes() {
    EveningWithBook evening(false);
    make_empty_book(evening.dir.path());
    auto model = entered_evening();
    for (Position& position : model->list)
        position.actuals = ActualResults{};
    ImportFixture f(evening.dir.path(), std::move(model));
    testing::write_bytes(evening.dir / "results.csv", testing::BOOK_EVENING_RESULTS);
    ImportWindow* window = f.import("file_import_results_menu", evening.dir / "results.csv");
    QVERIFY(window);
    QVERIFY(window->keep_prices()->isChecked());
    QVERIFY(window->totals()->text().contains(
        "\nFor the book: 11 SPs, 9 exchange prices, 3 outcomes, 0 rows' prices not kept"));
    QVERIFY(!window->findChild<QLabel*>("ignored")->isVisible());

    // Unticked, the sheet is read again without the book: its price columns are ignored.
    window->keep_prices()->setChecked(false);
    QVERIFY(ImportFixture::wait_for(window));
    QVERIFY(!window->totals()->text().contains("For the book"));
    QVERIFY(window->findChild<QLabel*>("ignored")->text().contains("SP"));
    window->keep_prices()->setChecked(true);
    QVERIFY(ImportFixture::wait_for(window));

    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QCOMPARE(f.model->list[RACE_410].actuals.place[1], int16_t(1));
    const std::vector<PriceRecord> prices = prices_in(evening.dir.path());
    QCOMPARE(prices.size(), size_t(20));
    const auto sp = std::find_if(prices.begin(), prices.end(), [](const PriceRecord& price) {
        return price.key.race.time == "16:10" && price.key.horseno == 1 &&
               price.kind == PriceKind::Sp;
    });
    QVERIFY(sp != prices.end());
    QCOMPARE(sp->odds, 3.75); // 11/4F
    QCOMPARE(sp->text, std::string("11/4F"));
    std::vector<OutcomeRecord> outcomes;
    QVERIFY(!open_book(evening.dir.path(), {BookAccess::ReadOnly, false})
                 .book->read_outcomes(outcomes));
    QCOMPARE(outcomes.size(), size_t(3));
}

// The places are in already: only the book has anything to take.
void ImportBookTest::aSheetThatBringsOnlyPrices() {
    EveningWithBook evening(false);
    make_empty_book(evening.dir.path());
    auto model = entered_evening();
    import_results(*model, plan_results(read_csv(testing::BOOK_EVENING_RESULTS), *model));
    ImportFixture f(evening.dir.path(), std::move(model));
    testing::write_bytes(evening.dir / "results.csv", testing::BOOK_EVENING_RESULTS);
    ImportWindow* window = f.import("file_import_results_menu", evening.dir / "results.csv");
    QVERIFY(!window->preview().can_import);
    QVERIFY(window->import_button()->isEnabled());
    window->keep_prices()->setChecked(false);
    QVERIFY(ImportFixture::wait_for(window));
    QVERIFY(!window->import_button()->isEnabled());
    window->keep_prices()->setChecked(true);
    QVERIFY(ImportFixture::wait_for(window));
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QCOMPARE(prices_in(evening.dir.path()).size(), size_t(20));
}

void ImportBookTest::aBookThatCannotBeWrittenStopsTheImport() {
    testing::TempDir folder;
    const std::string damaged = "A shopping list, not a book.\n";
    testing::write_bytes(book_path(folder.path()), damaged);
    ImportFixture f(folder.path());
    testing::write_bytes(folder / "card.csv", ODDS_CARD);
    ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
    QVERIFY(window->keep_prices()->isChecked());
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].title, std::string("Book Error"));
    // Nothing changed: the list is empty, the window still open, the file as it was.
    QCOMPARE(f.model->state.next_free, int16_t(1));
    QVERIFY(window->isVisible());
    QCOMPARE(testing::read_bytes(book_path(folder.path())), damaged);
    window->close();
}

void ImportBookTest::aKeptFitPutsTheFairPriceBesideTheRating() {
    testing::TempDir folder;
    make_empty_book(folder.path());
    testing::write_bytes(folder / "card.csv", ODDS_CARD);
    {
        // No fit in the book: the preview as it always was.
        ImportFixture f(folder.path());
        ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
        QVERIFY(window);
        QVERIFY(preview_column(window, "Fair price").isEmpty());
        QCOMPARE(window->preview().headings.size(), size_t(13));
        QVERIFY(!window->totals()->text().contains("Fair prices"));
        window->reject();
        settle();
    }
    // At beta = 0 the ratings say nothing: each of the two has an even chance, fair at 2.00.
    keep_fit_in(folder.path(), 0);
    {
        ImportFixture f(folder.path());
        ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
        QVERIFY(window);
        const std::vector<std::string>& headings = window->preview().headings;
        QCOMPARE(headings[10], std::string("Rating"));
        QCOMPARE(headings[11], std::string("Fair price"));
        QCOMPARE(preview_column(window, "Fair price"),
                 (QStringList{"2.00 (Evens)", "2.00 (Evens)"}));
        QVERIFY(window->totals()->text().contains(
            "\nFair prices from the ratings fitted on 75 races on 2026-12-17 (beta 0.000)."));
        // The column is the table's too.
        QCOMPARE(window->table()->model()->headerData(11, Qt::Horizontal).toString(),
                 QString("Fair price"));
        window->reject();
        settle();
    }
    // At beta = 2 the higher rated is the shorter: chances exp(2 x r / 100) over their sum.
    keep_fit_in(folder.path(), 2);
    ImportFixture f(folder.path());
    ImportWindow* window = f.import("file_import_menu", folder / "card.csv");
    QVERIFY(window);
    const QStringList ratings = preview_column(window, "Rating");
    const double mill_house = ratings[0].toDouble();
    const double kauto_star = ratings[1].toDouble();
    QVERIFY(mill_house != kauto_star);
    const double chance = 1 / (1 + std::exp(2 * (kauto_star - mill_house) / 100));
    const QStringList fair = preview_column(window, "Fair price");
    QVERIFY2(fair[0].startsWith(QString::number(1 / chance, 'f', 2) + " ("), qPrintable(fair[0]));
    QVERIFY2(fair[1].startsWith(QString::number(1 / (1 - chance), 'f', 2) + " ("),
             qPrintable(fair[1]));
    // Importing is as it was: the database and the forecast prices.
    QTest::mouseClick(window->import_button(), Qt::LeftButton);
    settle();
    QCOMPARE(f.model->list[1].details.meetname, std::string("Ascot"));
    QCOMPARE(prices_in(folder.path()).size(), size_t(2));
}

WINDOW_TEST_MAIN(ImportBookTest)
#include "import_book_test.moc"
