// File > Import Exchange Prices: the exchange's daily file matched to the runners of the
// saved evenings, the rows left unmatched listed with their lines, the prices kept in the
// book in one write, and Cancel, a file that cannot be read and a file that is not the
// exchange's each keeping nothing.
#include "book_windows_fixture.h"
#include "window_test_main.h"

#include "ui/book/exchange_window.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace gallopex;
using namespace gallopex::book_windows;
using namespace gallopex::ui;

namespace exchange_window_test {

// Desert Orchid at 4:10 (16:10 on the exchange's clock), Best Mate at 4:40 with a country
// after its name; Arkle, who did not run at 4:40, and a race at 3:00 that no evening has.
const std::string EXCHANGE_FILE =
    "EVENT_ID,MENU_HINT,EVENT_NAME,EVENT_DT,SELECTION_ID,SELECTION_NAME,WIN_LOSE,BSP\n"
    "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,11,Desert Orchid,1,4.6\n"
    "2,Kempton 16th Dec,7f Mdn,16-12-2026 16:40,21,Best Mate (IRE),1,3.25\n"
    "2,Kempton 16th Dec,7f Mdn,16-12-2026 16:40,22,Arkle,0,9.0\n"
    "3,Kempton 16th Dec,5f Hcap,16-12-2026 15:00,31,Sprinter Sacre,0,2.2\n";

ExchangeWindow* open_from_menu(BookWindowsFixture& f, const std::string& file) {
    f.platform.open_results.push_back({DialogOutcome::Accepted, file, {}});
    emit f.main->menuBar()->actions().at(0)->menu()->aboutToShow();
    QAction* item = f.main->findChild<QAction*>("file_import_exchange_menu");
    if (!item->isEnabled())
        return nullptr;
    item->trigger();
    ExchangeWindow* window = nullptr;
    for (ExchangeWindow* open : f.main->findChildren<ExchangeWindow*>())
        if (open->isVisible())
            window = open;
    if (!window)
        return nullptr;
    QSignalSpy done(window, &ExchangeWindow::reading_finished);
    if (!done.wait(20000))
        qWarning("the file was not read");
    return window;
}

const PriceRecord* exchange_price(const std::vector<PriceRecord>& prices, const char* time,
                                  int16_t horse) {
    const auto found = std::find_if(prices.begin(), prices.end(), [&](const PriceRecord& price) {
        return price.key.race.time == time && price.key.horseno == horse &&
               price.kind == PriceKind::Exchange;
    });
    return found == prices.end() ? nullptr : &*found;
}

std::vector<PriceRecord> all_prices(const EveningWithBook& evening) {
    std::vector<PriceRecord> prices;
    evening.open().book->read_prices(prices);
    return prices;
}

} // namespace exchange_window_test

using namespace exchange_window_test;

class ExchangeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void matchesTheRowsAndKeepsThePrices();
    void cancelKeepsNothing();
    void aFileThatCannotBeUsed();
    void notWhileAnotherWindowIsOpen();
};

void ExchangeWindowTest::matchesTheRowsAndKeepsThePrices() {
    EveningWithBook evening;
    testing::write_bytes(evening.dir / "exchange.csv", EXCHANGE_FILE);
    BookWindowsFixture f(evening.dir.path());
    ExchangeWindow* window = open_from_menu(f, evening.dir / "exchange.csv");
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Import Exchange Prices"));
    QCOMPARE(f.platform.open_requests.back().title, std::string("Import Exchange Prices..."));
    QCOMPARE(window->matching().matched, 2);
    QCOMPARE(window->matching().unmatched, 2);
    QVERIFY(window->status()->text().startsWith(
        "2 rows matched to runners of 1 saved evening, 2 not matched: 2 exchange prices"));
    QCOMPARE(window->unmatched()->count(), 2);
    QVERIFY(window->unmatched()->item(0)->text().startsWith("Line 4: "));
    QVERIFY(window->unmatched()->item(0)->text().contains("Arkle"));
    QVERIFY(window->unmatched()->item(1)->text().startsWith("Line 5: No saved race"));
    QVERIFY(window->keep_button()->isEnabled());

    QTest::mouseClick(window->keep_button(), Qt::LeftButton);
    settle();
    QVERIFY(f.platform.messages.empty());
    const std::vector<PriceRecord> prices = all_prices(evening);
    // Desert Orchid's 4.2 from the results sheet replaced by the exchange's own 4.6.
    QCOMPARE(exchange_price(prices, "16:10", 1)->odds, 4.6);
    QCOMPARE(exchange_price(prices, "16:10", 1)->source,
             (SourceLine{evening.dir / "exchange.csv", 2}));
    QCOMPARE(exchange_price(prices, "16:40", 3)->odds, 3.25);
    QVERIFY(!exchange_price(prices, "16:40", 2)); // Kauto Star, a non-runner, had none
}

void ExchangeWindowTest::cancelKeepsNothing() {
    EveningWithBook evening;
    testing::write_bytes(evening.dir / "exchange.csv", EXCHANGE_FILE);
    const std::vector<PriceRecord> before = all_prices(evening);
    BookWindowsFixture f(evening.dir.path());
    ExchangeWindow* window = open_from_menu(f, evening.dir / "exchange.csv");
    QVERIFY(window);
    window->reject();
    settle();
    QCOMPARE(all_prices(evening), before);
    // Cancelled in the file dialog: no window at all.
    f.platform.open_results.push_back({DialogOutcome::Cancelled, "", {}});
    f.main->import_exchange_prices();
    QVERIFY(f.main->findChildren<ExchangeWindow*>().isEmpty() ||
            !f.main->findChild<ExchangeWindow*>()->isVisible());
}

void ExchangeWindowTest::aFileThatCannotBeUsed() {
    EveningWithBook evening;
    const std::vector<PriceRecord> before = all_prices(evening);
    BookWindowsFixture f(evening.dir.path());
    // A folder where the file should be: a File Error, nothing to keep.
    ExchangeWindow* window = open_from_menu(f, evening.dir.path());
    QVERIFY(window);
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].title, std::string("File Error"));
    QVERIFY(!window->keep_button()->isEnabled());
    window->reject();
    settle();
    // A card is no exchange file: refused as a whole.
    testing::write_bytes(evening.dir / "card.csv", "Meeting,Time,No,Horse\nKempton,4.10,1,X\n");
    window = open_from_menu(f, evening.dir / "card.csv");
    QVERIFY(window);
    QVERIFY(window->status()->text().startsWith("Nothing can be kept: "));
    QVERIFY(!window->keep_button()->isEnabled());
    window->reject();
    QCOMPARE(all_prices(evening), before);
}

void ExchangeWindowTest::notWhileAnotherWindowIsOpen() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    f.model->state.window_level = 1;
    QVERIFY(!open_from_menu(f, evening.dir / "exchange.csv"));
    QVERIFY(f.platform.open_requests.empty());
}

WINDOW_TEST_MAIN(ExchangeWindowTest)
#include "exchange_window_test.moc"
