// The prices and bets of a race: opened from the main window on a selected race and from
// the race editor, the runners with what the book holds of them, prices and outcomes typed
// into the book (and refused when they do not read), bets recorded, changed and deleted
// after a question, the suggested bet recorded, and a book that cannot be used. The money
// of every bet is worked out by hand beside it.
#include "book_windows_fixture.h"
#include "window_test_main.h"

#include "commands/book_reading.h"
#include "ui/book/bet_dialog.h"
#include "ui/book/prices_window.h"
#include "ui/race_editor/race_editor.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

using namespace gallopex;
using namespace gallopex::book_windows;
using namespace gallopex::ui;

namespace prices_window_test {

PricesWindow* shown_prices(QWidget* parent) {
    for (PricesWindow* window : parent->findChildren<PricesWindow*>())
        if (window->isVisible())
            return window;
    return nullptr;
}

QString cell(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("(none)");
}

// The row of the bets' table as its cells read.
QStringList bet_row(PricesWindow* window, int row) {
    QStringList cells;
    for (int column = 0; column < window->bets()->columnCount(); ++column)
        cells << cell(window->bets(), row, column);
    return cells;
}

// Types `text` over the cell as a user does (select it, type, Enter).
void type_in_cell(PricesWindow* window, int16_t horse, int column, const QString& text) {
    QTableWidget* table = window->runners();
    table->setFocus();
    table->setCurrentCell(window->row_of(horse), column);
    if (text.isEmpty()) {
        table->item(window->row_of(horse), column)->setText(QString());
        return;
    }
    // The first key opens the cell's editor with it; the rest go to the editor.
    QTest::keyClicks(table, text.left(1));
    auto* editor = table->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The cell takes the editor's text an event later.
    QCoreApplication::processEvents();
    settle();
}

std::vector<PriceRecord> book_prices(const EveningWithBook& evening) {
    std::vector<PriceRecord> prices;
    const BookOpening opening = evening.open();
    if (opening.book)
        opening.book->read_prices(prices);
    return prices;
}

const PriceRecord* price_of(const std::vector<PriceRecord>& prices, const char* time, int16_t horse,
                            PriceKind kind) {
    for (const PriceRecord& price : prices)
        if (price.key.race.time == time && price.key.horseno == horse && price.kind == kind)
            return &price;
    return nullptr;
}

std::vector<BetRecord> book_bets(const EveningWithBook& evening) {
    std::vector<BetRecord> bets;
    const BookOpening opening = evening.open();
    if (opening.book)
        opening.book->read_bets(bets);
    return bets;
}

// Records a bet through the dialog: `fill` sets its fields, then OK.
bool record_bet(PricesWindow* window, std::function<void(BetDialog*)> fill) {
    bool seen = false;
    answer_dialog(
        "bet_dialog",
        [fill = std::move(fill)](QDialog* dialog) {
            auto* bet = static_cast<BetDialog*>(dialog);
            fill(bet);
            QTest::mouseClick(bet->findChild<QPushButton*>("bet_ok"), Qt::LeftButton);
        },
        seen);
    window->add_bet();
    return seen;
}

// The ratings-only fit of the chance model, kept in the evening's book.
void keep_ratings_fit(const EveningWithBook& evening, double beta) {
    KeptFit fit;
    fit.status = "fitted";
    fit.beta_rating = beta;
    fit.races = 60;
    fit.fitted_at = "2026-12-17T08:00:00Z";
    const BookOpening opening = open_book(evening.dir.path());
    QVERIFY(opening.book);
    QVERIFY(!opening.book->keep_fit(fit));
}

// The model's columns of a runner's row: chance, fair price, fraction, value, value bet,
// Kelly stake.
QStringList fair_cells(PricesWindow* window, int16_t horse) {
    QStringList cells;
    for (int column = PricesWindow::CHANCE; column < PricesWindow::COLUMNS; ++column)
        cells << cell(window->runners(), window->row_of(horse), column);
    return cells;
}

// Sets a spin box as a user does: its text typed over, then Enter.
void type_in_box(QDoubleSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
}

StakeSettings book_stakes(const EveningWithBook& evening) {
    StakeSettings stakes{-1, -1, -1};
    const BookOpening opening = evening.open();
    if (opening.book)
        opening.book->read_stake_settings(stakes);
    return stakes;
}

} // namespace prices_window_test

using namespace prices_window_test;

class PricesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void graphMenuOffersItOnASelectedRace();
    void withoutAKnownFolderTheFolderIsAskedFor();
    void showsTheRunnersWithWhatTheBookHolds();
    void typedPricesGoIntoTheBook();
    void aPriceThatDoesNotReadIsRefused();
    void anOutcomeVoidsTheBetsOnTheRunner();
    void betsAreRecordedAndSettled();
    void changingAndDeletingAskFirst();
    void theSuggestedBetInOneGo();
    void aDamagedBookIsRefusedAndLeftAlone();
    void theRaceEditorOpensItOnTheSelectedRunner();
    void keysAndHelp();
    void withoutAFitItSaysSoAndShowsNoFigures();
    void fairPricesValueAndKellyAtThePriceOnOffer();
    void theThresholdKellyFractionAndBankAreKeptInTheBook();
    void settingsABookCannotTakeAreRefused();
};

void PricesWindowTest::graphMenuOffersItOnASelectedRace() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    QVERIFY(!f.graph_item("graph_prices_menu")); // nothing selected
    f.select(1);                                 // the meeting
    QVERIFY(!f.graph_item("graph_prices_menu"));
    f.select(RACE_410);
    QVERIFY(f.graph_item("graph_prices_menu"));
    PricesWindow* window = shown_prices(f.main.get());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Prices and Bets"));
    QCOMPARE(window->windowModality(), Qt::WindowModal);
    QVERIFY(window->minimumSize() != window->maximumSize());
    QVERIFY(window->book_label()->text().contains(QString::fromStdString(evening.book())));
    window->close();
    settle();

    // Not while another window holds the main window.
    f.model->state.window_level = 1;
    QVERIFY(!f.graph_item("graph_prices_menu"));
}

void PricesWindowTest::withoutAKnownFolderTheFolderIsAskedFor() {
    EveningWithBook evening;
    BookWindowsFixture f("");
    f.select(RACE_410);
    // Cancelled: no window, nothing remembered.
    QVERIFY(f.graph_item("graph_prices_menu"));
    QCOMPARE(f.platform.folder_requests.size(), size_t(1));
    QVERIFY(!shown_prices(f.main.get()));
    QVERIFY(f.platform.settings[EVENINGS_FOLDER_SETTING].empty());
    // Chosen: remembered, and the window reads its book.
    f.platform.folder_results.push_back({DialogOutcome::Accepted, evening.dir.path(), ""});
    QVERIFY(f.graph_item("graph_prices_menu"));
    QCOMPARE(f.platform.settings[EVENINGS_FOLDER_SETTING], evening.dir.path());
    PricesWindow* window = shown_prices(f.main.get());
    QVERIFY(window);
    QCOMPARE(cell(window->runners(), window->row_of(1), PricesWindow::SP), QString("11/4F"));
    window->close();
}

void PricesWindowTest::showsTheRunnersWithWhatTheBookHolds() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_510, 0, f.main.get());
    QVERIFY(window);
    QTableWidget* runners = window->runners();
    QCOMPARE(runners->rowCount(), 4);
    const auto row = [&](int16_t horse) {
        QStringList cells;
        for (int column = 0; column < PricesWindow::COLUMNS; ++column)
            cells << cell(runners, window->row_of(horse), column);
        return cells;
    };
    // Without a fit of the chance model, its columns hold nothing.
    const QStringList no_model{"", "", "", "", "", ""};
    QCOMPARE(row(1),
             (QStringList{"1", "Golden Miller", "250", "1", "", "4/1", "5.5", ""} + no_model));
    QCOMPARE(row(3),
             (QStringList{"3", "Kicking King", "100", "3", "", "9/4JF", "3.4", ""} + no_model));
    // No rating: "no form", never 0; no rank.
    QCOMPARE(
        row(4),
        (QStringList{"4", "See More Business", "no form", "-", "", "9/4JF", "3.3", ""} + no_model));
    window->close();
    settle();

    // 4:40: the non-runner's outcome.
    window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    QCOMPARE(cell(window->runners(), window->row_of(2), PricesWindow::OUTCOME), QString("NR"));
    QCOMPARE(cell(window->runners(), window->row_of(3), PricesWindow::SP), QString("2/1"));
    QVERIFY(!window->refused()->isVisible());
    QCOMPARE(window->totals()->text(), QString("No bet on this race yet."));
    window->close();
}

void PricesWindowTest::typedPricesGoIntoTheBook() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 0, f.main.get());
    QVERIFY(window);
    QSignalSpy changed(window, &PricesWindow::book_changed);

    // A forecast where there was none: 5/2 is 3.5 in decimal odds, typed by hand.
    type_in_cell(window, 2, PricesWindow::FORECAST, "5/2");
    std::vector<PriceRecord> prices = book_prices(evening);
    const PriceRecord* forecast = price_of(prices, "16:10", 2, PriceKind::Forecast);
    QVERIFY(forecast);
    QCOMPARE(forecast->odds, 3.5);
    QCOMPARE(forecast->text, std::string("5/2"));
    QCOMPARE(forecast->horse_name, std::string("Red Rum"));
    QCOMPARE(forecast->meeting_name, std::string("Kempton"));
    QCOMPARE(forecast->source, SourceLine{});
    QCOMPARE(cell(window->runners(), window->row_of(2), PricesWindow::FORECAST), QString("5/2"));
    QCOMPARE(changed.size(), 1);

    // Arkle's exchange price, decimal: 9.6; then the SP replaced: evens is 2.0.
    type_in_cell(window, 3, PricesWindow::EXCHANGE, "9.6");
    type_in_cell(window, 3, PricesWindow::SP, "Evens");
    prices = book_prices(evening);
    QCOMPARE(price_of(prices, "16:10", 3, PriceKind::Exchange)->odds, 9.6);
    QCOMPARE(price_of(prices, "16:10", 3, PriceKind::Sp)->odds, 2.0);
    QCOMPARE(price_of(prices, "16:10", 3, PriceKind::Sp)->text, std::string("Evens"));

    // An empty cell takes the price out; the others stay.
    type_in_cell(window, 3, PricesWindow::SP, "");
    prices = book_prices(evening);
    QVERIFY(!price_of(prices, "16:10", 3, PriceKind::Sp));
    QVERIFY(price_of(prices, "16:10", 3, PriceKind::Exchange));
    QVERIFY(price_of(prices, "16:10", 1, PriceKind::Sp));
    QVERIFY(f.platform.messages.empty());
    window->close();
}

void PricesWindowTest::aPriceThatDoesNotReadIsRefused() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 0, f.main.get());
    const std::vector<PriceRecord> before = book_prices(evening);
    // Fractions are no exchange prices; "abc" and 1/0 are no prices at all.
    for (const auto& [column, text] :
         {std::pair{int(PricesWindow::EXCHANGE), "11/4"}, std::pair{int(PricesWindow::SP), "abc"},
          std::pair{int(PricesWindow::FORECAST), "1.0"}}) {
        f.platform.messages.clear();
        type_in_cell(window, 1, column, text);
        QCOMPARE(f.platform.messages.size(), size_t(1));
        QCOMPARE(f.platform.messages[0].title, std::string("Price Error"));
        QCOMPARE(book_prices(evening), before);
    }
    // The cell shows the book's price again.
    QCOMPARE(cell(window->runners(), window->row_of(1), PricesWindow::SP), QString("11/4F"));
    QCOMPARE(cell(window->runners(), window->row_of(1), PricesWindow::EXCHANGE), QString("4.2"));
    window->close();
}

// Red Rum (4:10) is backed at SP and lost (-1); marked a non-runner, the bet is void.
void PricesWindowTest::anOutcomeVoidsTheBetsOnTheRunner() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 2, f.main.get());
    QVERIFY(record_bet(window, [](BetDialog*) {}));
    QCOMPARE(bet_row(window, 0).mid(0, 8),
             (QStringList{"2", "Red Rum", "Own", "1.00", "SP", "Lost", "7.00", "-1.00"}));

    window->runners()->item(window->row_of(2), PricesWindow::OUTCOME)->setText("NR");
    QCOMPARE(bet_row(window, 0).mid(5, 3), (QStringList{"Void", "-", "-"}));
    std::vector<OutcomeRecord> outcomes;
    QVERIFY(!evening.open().book->read_outcomes(outcomes));
    const auto non_runner = std::find_if(outcomes.begin(), outcomes.end(), [](const auto& o) {
        return o.key.race.time == "16:10" && o.key.horseno == 2;
    });
    QVERIFY(non_runner != outcomes.end());
    QCOMPARE(non_runner->code, OutcomeCode::NonRunner);

    // Not a code: refused, nothing changes.
    window->runners()->item(window->row_of(2), PricesWindow::OUTCOME)->setText("LOST");
    QCOMPARE(f.platform.messages.back().title, std::string("Outcome Error"));
    QCOMPARE(cell(window->runners(), window->row_of(2), PricesWindow::OUTCOME), QString("NR"));
    // Emptied: the runner ran after all, and lost.
    window->runners()->item(window->row_of(2), PricesWindow::OUTCOME)->setText("");
    QCOMPARE(bet_row(window, 0)[5], QString("Lost"));
    window->close();
}

// 4:10: 1 point on Red Rum at a taken 7/1 (8.0), lost: -1.00. 2 points on Desert Orchid at
// the exchange's 4.2 less 5 %: 2 x 3.2 x 0.95 = +6.08. 3 points staked, +5.08, ROI
// 5.08 / 3 = +169.3 %.
void PricesWindowTest::betsAreRecordedAndSettled() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 2, f.main.get());
    QVERIFY(record_bet(window, [](BetDialog* bet) {
        QCOMPARE(bet->horse()->currentText(), QString("2  Red Rum"));
        QTest::mouseClick(bet->at_taken(), Qt::LeftButton);
        QCOMPARE(bet->focusWidget(), bet->taken());
        QTest::keyClicks(bet->taken(), "7/1");
    }));
    window->runners()->setCurrentCell(window->row_of(1), PricesWindow::FORECAST);
    QVERIFY(record_bet(window, [](BetDialog* bet) {
        QCOMPARE(bet->horse()->currentText(), QString("1  Desert Orchid"));
        bet->stake()->setValue(2);
        bet->at_exchange()->setChecked(true);
        QCOMPARE(bet->commission()->value(), 5.0); // the book's
        bet->note()->setText("Antepost");
    }));
    QCOMPARE(window->bets()->rowCount(), 2);
    QCOMPARE(bet_row(window, 0),
             (QStringList{"2", "Red Rum", "Own", "1.00", "7/1", "Lost", "8.00", "-1.00", ""}));
    QCOMPARE(bet_row(window, 1),
             (QStringList{"1", "Desert Orchid", "Own", "2.00", "exchange less 5%", "Won", "4.20",
                          "+6.08", "Antepost"}));
    QCOMPARE(window->totals()->text(),
             QString("2 bets: 1 won, 1 lost, 0 void, 0 open. Staked 3.00 points, P/L +5.08, "
                     "ROI +169.3%."));

    const std::vector<BetRecord> bets = book_bets(evening);
    QCOMPARE(bets.size(), size_t(2));
    QCOMPARE(bets[0].terms, (BetTerms{1, BetPrice::Taken, 8.0, 0}));
    QCOMPARE(bets[0].taken_text, std::string("7/1"));
    QCOMPARE(bets[1].terms, (BetTerms{2, BetPrice::Exchange, std::nullopt, 0.05}));
    QCOMPARE(bets[1].key, (RunnerKey{{"kempton", "2026-12-16", "16:10"}, 1}));
    QCOMPARE(bets[1].horse_name, std::string("Desert Orchid"));

    // A taken price that does not read keeps the dialog open with a message.
    bool seen = false;
    answer_dialog(
        "bet_dialog",
        [&](QDialog* dialog) {
            auto* bet = static_cast<BetDialog*>(dialog);
            bet->at_taken()->setChecked(true);
            bet->taken()->setText("7 to 1");
            bet->accept();
            QVERIFY(bet->isVisible());
            QCOMPARE(f.platform.messages.back().title, std::string("Bet Error"));
        },
        seen);
    window->add_bet();
    QVERIFY(seen);
    QCOMPARE(book_bets(evening).size(), size_t(2));
    window->close();
}

void PricesWindowTest::changingAndDeletingAskFirst() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 2, f.main.get());
    QVERIFY(record_bet(window, [](BetDialog*) {}));
    window->bets()->selectRow(0);

    // Changed to 3 points; No keeps it as it was.
    const auto to_three_points = [&] {
        bool seen = false;
        answer_dialog(
            "bet_dialog",
            [](QDialog* dialog) {
                static_cast<BetDialog*>(dialog)->stake()->setValue(3);
                dialog->accept();
            },
            seen);
        window->edit_bet();
        return seen;
    };
    f.platform.message_answers = {MessageAnswer::No};
    QVERIFY(to_three_points());
    QCOMPARE(f.platform.messages.back().title, std::string("Change Bet"));
    QCOMPARE(f.platform.messages.back().text,
             std::string("Change the bet of 1.00 point on horse 2 (Red Rum) at SP\nto 3.00 "
                         "points on horse 2 (Red Rum) at SP?"));
    QCOMPARE(book_bets(evening)[0].terms.stake, 1.0);
    f.platform.message_answers = {MessageAnswer::Yes};
    QVERIFY(to_three_points());
    QCOMPARE(book_bets(evening)[0].terms.stake, 3.0);
    QCOMPARE(bet_row(window, 0)[7], QString("-3.00"));

    // Deleted: No keeps it, Yes deletes it.
    window->bets()->selectRow(0);
    f.platform.message_answers = {MessageAnswer::No};
    window->delete_bet();
    QCOMPARE(f.platform.messages.back().title, std::string("Delete Bet"));
    QCOMPARE(f.platform.messages.back().text,
             std::string("Delete the bet of 3.00 points on horse 2 (Red Rum) at SP,\nAre you "
                         "sure?"));
    QCOMPARE(book_bets(evening).size(), size_t(1));
    f.platform.message_answers = {MessageAnswer::Yes};
    window->delete_bet();
    QVERIFY(book_bets(evening).empty());
    QCOMPARE(window->bets()->rowCount(), 0);
    window->close();
}

// 4:10: Desert Orchid leads Red Rum by 120: 4 points on it, won at 11/4: +11.00. 4:40:
// 2 points each on Mill House (lost, -2.00) and Kauto Star (a non-runner: void).
void PricesWindowTest::theSuggestedBetInOneGo() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 0, f.main.get());
    window->record_suggested_bet();
    QCOMPARE(window->bets()->rowCount(), 1);
    QCOMPARE(bet_row(window, 0).mid(0, 8), (QStringList{"1", "Desert Orchid", "Suggested", "4.00",
                                                        "SP", "Won", "3.75", "+11.00"}));
    // Again: asked first, and No records nothing.
    f.platform.message_answers = {MessageAnswer::No};
    window->record_suggested_bet();
    QCOMPARE(f.platform.messages.back().title, std::string("Record the Suggested Bet"));
    QCOMPARE(book_bets(evening).size(), size_t(1));
    window->close();
    settle();

    window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    window->record_suggested_bet();
    QCOMPARE(window->bets()->rowCount(), 2);
    QCOMPARE(bet_row(window, 0).mid(0, 8),
             (QStringList{"1", "Mill House", "Suggested", "2.00", "SP", "Lost", "2.50", "-2.00"}));
    QCOMPARE(bet_row(window, 1).mid(0, 8),
             (QStringList{"2", "Kauto Star", "Suggested", "2.00", "SP", "Void", "-", "-"}));
    QCOMPARE(window->totals()->text(),
             QString("2 bets: 0 won, 1 lost, 1 void, 0 open. Staked 2.00 points, P/L -2.00, "
                     "ROI -100.0%."));
    window->close();
}

void PricesWindowTest::aDamagedBookIsRefusedAndLeftAlone() {
    EveningWithBook evening(false);
    const std::string damaged = "Not a book: a shopping list.\n";
    testing::write_bytes(evening.book(), damaged);
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 0, f.main.get());
    QVERIFY(window);
    QVERIFY(window->book_label()->text().startsWith("The book could not be read:"));
    type_in_cell(window, 1, PricesWindow::SP, "5/1");
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].title, std::string("Book Error"));
    QVERIFY(f.platform.messages[0].text.find("is not a Gallopex book") != std::string::npos);
    QCOMPARE(cell(window->runners(), window->row_of(1), PricesWindow::SP), QString(""));
    QCOMPARE(testing::read_bytes(evening.book()), damaged);
    window->close();
    settle();

    // A folder without a book: none is made by looking, one is made by keeping a price.
    EveningWithBook bookless(false);
    f.platform.settings[EVENINGS_FOLDER_SETTING] = bookless.dir.path();
    window = open_prices_window(*f.model, f.platform, RACE_410, 0, f.main.get());
    QVERIFY(window->book_label()->text().startsWith("No book in"));
    QVERIFY(!book_in_folder(bookless.dir.path()));
    type_in_cell(window, 1, PricesWindow::SP, "5/1");
    QVERIFY(book_in_folder(bookless.dir.path()));
    QCOMPARE(book_prices(bookless).size(), size_t(1));
    window->close();
}

void PricesWindowTest::theRaceEditorOpensItOnTheSelectedRunner() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    f.select(RACE_410);
    f.main->edit();
    RaceEditor* editor = f.main->findChild<RaceEditor*>();
    QVERIFY(editor);
    editor->select_runner(3);
    QAction* item = editor->findChild<QAction*>("edit_prices_menu");
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Prices and &Bets..."));
    item->trigger();
    PricesWindow* window = shown_prices(editor);
    QVERIFY(window);
    QCOMPARE(window->runners()->currentRow(), window->row_of(3));
    window->close();
    settle();
    // Not while the horse wizard is open.
    f.model->state.window_level = 2;
    editor->prices_and_bets();
    QVERIFY(!shown_prices(editor));
    f.model->state.window_level = 1;
    editor->close();
}

void PricesWindowTest::keysAndHelp() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 2, f.main.get());
    activate(window);
    // Insert records a bet; Delete in the bets' table deletes it, after the question.
    bool seen = false;
    answer_dialog(
        "bet_dialog", [](QDialog* dialog) { dialog->accept(); }, seen);
    QTest::keyClick(window->runners(), Qt::Key_Insert);
    QVERIFY(seen);
    QCOMPARE(window->bets()->rowCount(), 1);
    activate(window);
    window->bets()->setFocus();
    window->bets()->selectRow(0);
    QTest::keyClick(window->bets(), Qt::Key_Delete);
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages.back().title, std::string("Delete Bet"));
    QCOMPARE(window->bets()->rowCount(), 0);
    // F1: the page on prices, bets and profit.
    QTest::keyClick(window->runners(), Qt::Key_F1);
    QCOMPARE(f.platform.help_topics, std::vector<int>{20});
    window->close();
}

void PricesWindowTest::withoutAFitItSaysSoAndShowsNoFigures() {
    EveningWithBook evening;
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    QVERIFY(window);
    QCOMPARE(window->fair_note()->text(), QString("No model fitted yet: fit one with Analyse > "
                                                  "Chances and Checks in the season figures, or "
                                                  "with gallopex-cli model."));
    for (int column = PricesWindow::CHANCE; column < PricesWindow::COLUMNS; ++column)
        QVERIFY(window->runners()->isColumnHidden(column));
    QVERIFY(!window->runners()->isColumnHidden(PricesWindow::OUTCOME));
    // The suggested bet stays as it is; no value bets beside it.
    QCOMPARE(window->fair_bets()->text(),
             QString("The race's suggested bet: 2 points win on each of Mill House (1) and "
                     "Kauto Star (2)."));
    // The settings are there to be set before a model is.
    QCOMPARE(window->threshold()->value(), 10.0);
    QCOMPARE(window->kelly_fraction()->value(), 25.0);
    QCOMPARE(window->bank()->value(), 100.0);
    window->close();
}

void PricesWindowTest::fairPricesValueAndKellyAtThePriceOnOffer() {
    // beta = 2 over Mill House (200) and Best Mate (120); Kauto Star does not run. Mill
    // House's chance is 1 / (1 + exp(-2 x 0.8)) = 0.8320184, Best Mate's 0.1679816: fair
    // prices 1.2019 (1/5) and 5.9530 (5/1).
    EveningWithBook evening;
    keep_ratings_fit(evening, 2.0);
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    QVERIFY(window);
    QCOMPARE(
        window->fair_note()->text(),
        QString("Fair prices from the ratings fitted on 60 races on 2026-12-17 (beta 2.000)."));
    QVERIFY(!window->runners()->isColumnHidden(PricesWindow::KELLY));
    // On offer at first: the forecast, which the results sheet did not bring.
    QCOMPARE(window->offer()->currentIndex(), 0);
    QCOMPARE(fair_cells(window, 1), (QStringList{"83.2 %", "1.20", "1/5", "", "", ""}));
    QCOMPARE(fair_cells(window, 3), (QStringList{"16.8 %", "5.95", "5/1", "", "", ""}));
    QCOMPARE(fair_cells(window, 2), (QStringList{"", "", "", "", "", ""})); // NR
    QCOMPARE(window->fair_bets()->text(),
             QString("The race's suggested bet: 2 points win on each of Mill House (1) and "
                     "Kauto Star (2).\nNo runner has a forecast price yet: no value to judge."));

    // At SP: Mill House's 6/4 is worth 0.8320184 x 2.5 - 1 = +108.0 %, a quarter Kelly of
    // 1.0800460 / 1.5 is 18 % of the bank, held to 5 %: 5 points of 100. Best Mate's 2/1 is
    // worth 0.1679816 x 3 - 1 = -49.6 %: no stake.
    window->offer()->setCurrentIndex(1);
    QCOMPARE(window->runners()->horizontalHeaderItem(PricesWindow::VALUE)->text(),
             QString("Value at SP"));
    QCOMPARE(fair_cells(window, 1),
             (QStringList{"83.2 %", "1.20", "1/5", "+108.0 %", "yes", "5.00"}));
    QCOMPARE(fair_cells(window, 3), (QStringList{"16.8 %", "5.95", "5/1", "-49.6 %", "", "-"}));
    QCOMPARE(window->fair_bets()->text(),
             QString("The race's suggested bet: 2 points win on each of Mill House (1) and "
                     "Kauto Star (2).\nValue at the SP (10 % or more), 25 % of the Kelly stake of "
                     "a bank of 100 points: 5.00 points on Mill House (1)."));
    QCOMPARE(f.platform.settings[PricesWindow::OFFER_SETTING], std::string("sp"));
    // At the exchange's prices: 0.8320184 x 2.6 - 1 = +116.3 %, 0.1679816 x 3.1 - 1 = -47.9 %.
    window->offer()->setCurrentIndex(2);
    QCOMPARE(fair_cells(window, 1).mid(3), (QStringList{"+116.3 %", "yes", "5.00"}));
    QCOMPARE(fair_cells(window, 3).mid(3), (QStringList{"-47.9 %", "", "-"}));
    window->close();
    settle();

    // The choice holds for the next window.
    window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    QCOMPARE(window->offer()->currentIndex(), 2);
    window->close();
}

void PricesWindowTest::theThresholdKellyFractionAndBankAreKeptInTheBook() {
    EveningWithBook evening;
    keep_ratings_fit(evening, 2.0);
    BookWindowsFixture f(evening.dir.path());
    f.platform.settings[PricesWindow::OFFER_SETTING] = "forecast";
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    QVERIFY(window);
    // Mill House forecast at 1/4 (1.25): 0.8320184 x 1.25 - 1 = +4.0 %, short of 10 %, but
    // worth a quarter of 0.0400230 / 0.25 = 4.0023 % of the bank: 4.00 points of 100.
    type_in_cell(window, 1, PricesWindow::FORECAST, "1/4");
    QCOMPARE(fair_cells(window, 1).mid(3), (QStringList{"+4.0 %", "", "4.00"}));
    QVERIFY(window->fair_bets()->text().endsWith(
        "No runner is value at the forecast price (10 % or more)."));
    // Value at 3 %.
    type_in_box(window->threshold(), "3");
    QCOMPARE(fair_cells(window, 1).mid(3), (QStringList{"+4.0 %", "yes", "4.00"}));
    QCOMPARE(book_stakes(evening), (StakeSettings{0.03, 0.25, 100}));
    // A tenth of Kelly: 1.6009 % of the bank, 1.60 points; of a bank of 250, 4.00.
    type_in_box(window->kelly_fraction(), "10");
    QCOMPARE(fair_cells(window, 1).mid(5), QStringList{"1.60"});
    type_in_box(window->bank(), "250");
    QCOMPARE(fair_cells(window, 1).mid(5), QStringList{"4.00"});
    QVERIFY(window->fair_bets()->text().endsWith(
        "Value at the forecast price (3 % or more), 10 % of the Kelly stake of a bank of 250 "
        "points: 4.00 points on Mill House (1)."));
    QCOMPARE(book_stakes(evening), (StakeSettings{0.03, 0.10, 250}));
    QVERIFY(f.platform.messages.empty());
    window->close();
    settle();

    // The next window reads them from the book.
    window = open_prices_window(*f.model, f.platform, RACE_440, 0, f.main.get());
    QCOMPARE(window->threshold()->value(), 3.0);
    QCOMPARE(window->kelly_fraction()->value(), 10.0);
    QCOMPARE(window->bank()->value(), 250.0);
    window->close();
}

void PricesWindowTest::settingsABookCannotTakeAreRefused() {
    EveningWithBook evening(false);
    const std::string damaged = "Not a book: a shopping list.\n";
    testing::write_bytes(evening.book(), damaged);
    BookWindowsFixture f(evening.dir.path());
    PricesWindow* window = open_prices_window(*f.model, f.platform, RACE_410, 0, f.main.get());
    QVERIFY(window);
    type_in_box(window->threshold(), "15");
    QCOMPARE(f.platform.messages.size(), size_t(1));
    QCOMPARE(f.platform.messages[0].title, std::string("Book Error"));
    // The box shows what holds: the default.
    QCOMPARE(window->threshold()->value(), 10.0);
    QCOMPARE(testing::read_bytes(evening.book()), damaged);
    window->close();
}

WINDOW_TEST_MAIN(PricesWindowTest)
#include "prices_window_test.moc"
