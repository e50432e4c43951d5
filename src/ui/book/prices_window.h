// The prices and bets of one race: every runner with its number, name, rating, rank and
// what the book holds of it (forecast price, SP, the exchange's price, outcome), the prices
// and the outcome editable in place; below, the bets on the race, settled when the result
// and the price are in, recorded, changed and deleted here (a change and a deletion after a
// question), and the suggested bet recorded in one go.
//
// With the chance model's fit in the book, each rated runner that runs also shows its
// chance, its fair price (decimal and the nearest usual fraction), its value at the price
// on offer (the forecast, the SP or the exchange's price, as the user chooses), whether
// that is value at the user's threshold, and a fractional-Kelly stake of the user's bank,
// beside the race's suggested bet. The threshold, the Kelly fraction and the bank are kept
// in the book; without a fit the window says so and shows none of these figures.
//
// The window reads the book of the folder of saved evenings when it opens and after each
// change, and writes each change at once, in a transaction of its own. It opens over the
// main window or the race editor, which wait for it (window-modal): the race cannot change
// under it.
#pragma once

#include "commands/book_reading.h"
#include "commands/fair_prices.h"
#include "model/model.h"
#include "model/runner_key.h"
#include "platform/platform.h"
#include "ui/book/bet_dialog.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace gallopex::ui {

class PricesWindow : public QDialog {
    Q_OBJECT
public:
    // The columns of the runners' table.
    enum Column {
        NUMBER,
        HORSE,
        RATING,
        RANK,
        FORECAST,
        SP,
        EXCHANGE,
        OUTCOME,
        CHANCE,
        FAIR_PRICE,
        FAIR_FRACTION,
        VALUE,
        VALUE_BET,
        KELLY,
        COLUMNS
    };

    // The settings key of the price on offer the user chose last.
    static constexpr const char* OFFER_SETTING = "prices/offered_price";

    // The window for the race at `race`, the book in `folder`; `slot` (1..20) is the runner
    // selected at first, 0 for none.
    PricesWindow(const Model& model, Platform& platform, int16_t race, std::string folder,
                 int16_t slot, QWidget* parent);

    // Reads the book again and shows what it holds of the race.
    void reload();
    // A price or outcome typed in the runners' table goes into the book (an empty cell
    // takes it out); one that does not read is refused with a message and the cell shows
    // the book's again.
    void store_cell(int row, int column);
    void add_bet();
    void edit_bet();
    void delete_bet();
    // The race's suggested bet as bets marked suggested, at SP: 4 points on the top rated,
    // or 2 on each of the top two.
    void record_suggested_bet();
    // The price the value and the stakes are judged at; remembered for the next window.
    void choose_offer(OfferedPrice offer);
    // The threshold, Kelly fraction and bank as the boxes hold them go into the book (a
    // book that cannot take them: a message, and the boxes show the book's again).
    void store_stake_settings();

    QTableWidget* runners() const { return runners_; }
    QTableWidget* bets() const { return bets_; }
    QLabel* totals() const { return totals_; }
    QListWidget* refused() const { return refused_; }
    QLabel* book_label() const { return book_label_; }
    QLabel* fair_note() const { return fair_note_; }
    QLabel* fair_bets() const { return fair_bets_; }
    QComboBox* offer() const { return offer_; }
    QDoubleSpinBox* threshold() const { return threshold_; }
    QDoubleSpinBox* kelly_fraction() const { return kelly_; }
    QDoubleSpinBox* bank() const { return bank_; }
    const std::vector<FairRunner>& fair_runners() const { return fair_runners_; }
    // The row of runner `horseno` in the runners' table, or -1.
    int row_of(int16_t horseno) const;

signals:
    // Something the book holds of the race was changed.
    void book_changed();

private:
    void build();
    QLayout* build_fair_settings();
    QWidget* build_bets(QWidget* parent);
    void show_runners();
    void show_fair_prices(int row, int16_t horseno);
    void show_fair_summary();
    void show_stake_settings();
    void show_bets();
    // The bet the dialog gives, or nothing when it was cancelled.
    std::optional<BetRecord> ask_for_bet(const BetRecord& bet, bool editing);
    std::vector<BetRunner> bet_runners() const;
    BetRecord new_bet(int16_t horseno) const;
    const LedgerBet* selected_bet() const;
    std::string bet_words(const BetRecord& bet) const;

    const Model& model_;
    Platform& platform_;
    int16_t race_;
    RaceKey key_;
    std::string folder_;
    std::string meeting_;
    std::vector<int16_t> horses_; // the runners listed, by row

    BookContents contents_;
    std::vector<LedgerBet> ledger_; // the race's bets, settled
    // The texts the book holds for each runner (1..20) by kind: forecast, SP, exchange.
    std::array<std::array<std::string, 3>, MAX_RUNNERS + 1> price_texts_{};
    std::array<std::string, MAX_RUNNERS + 1> outcome_texts_{};
    std::array<RunnerBook, MAX_RUNNERS + 1> kept_{}; // the book's prices of each runner
    FairPriceSetup fair_;
    OfferedPrice offered_ = OfferedPrice::Forecast;
    std::vector<FairRunner> fair_runners_;
    bool filling_ = false;

    QLabel* heading_ = nullptr;
    QLabel* book_label_ = nullptr;
    QLabel* fair_note_ = nullptr;
    QComboBox* offer_ = nullptr;
    QDoubleSpinBox* threshold_ = nullptr;
    QDoubleSpinBox* kelly_ = nullptr;
    QDoubleSpinBox* bank_ = nullptr;
    QLabel* fair_bets_ = nullptr;
    QTableWidget* runners_ = nullptr;
    QListWidget* refused_ = nullptr;
    QTableWidget* bets_ = nullptr;
    QLabel* totals_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* suggested_ = nullptr;
};

// Opens the window over `parent` for the race at `race`, after finding the folder of saved
// evenings (asked for when none is known). A race whose key does not read (a meeting
// without a name, a date or a time that does not read) gets a message instead. The window
// is returned, shown, or nothing.
PricesWindow* open_prices_window(const Model& model, Platform& platform, int16_t race, int16_t slot,
                                 QWidget* parent);

} // namespace gallopex::ui
