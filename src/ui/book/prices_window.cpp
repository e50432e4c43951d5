/*
 * Shows one race's runners with their kept prices and outcomes, the fair-price columns of the
 * book's fitted model, the stake settings, and the bets on that race, and writes each change back
 * to the book. reload() reads everything from the book read-only and then rebuilds all three
 * views. Each edit opens the book for writing, writes one change, calls reload() and emits
 * book_changed() only when the write worked. The filling_ flag is set while the code itself fills
 * the table or the spin boxes, so the cellChanged and valueChanged signals it causes are not taken
 * as the user's edits.
 */
#include "ui/book/prices_window.h"

#include "analysis/prediction.h"
#include "commands/evening_sheet_content.h"
#include "commands/evenings_book.h"
#include "import/price_text.h"
#include "import/runner_prices.h"
#include "import/season_money.h"
#include "model/entry_list.h"
#include "qt_text/latin1.h"
#include "ui/book/bets_table.h"
#include "ui/common/book_place.h"
#include "ui/common/help_button.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace gallopex::ui {

namespace {

// Passed to make_help_button for this window's help.
constexpr int PRICES_HELP_TOPIC = 20;
// Longest text a price editor accepts.
constexpr int PRICE_TEXT_LENGTH = 12;

// The price kinds of the columns FORECAST, SP and EXCHANGE.
constexpr std::array<PriceKind, 3> COLUMN_KINDS = {PriceKind::Forecast, PriceKind::Sp,
                                                   PriceKind::Exchange};

// The first, empty entry stands for a runner that ran: no outcome is kept for it.
const std::array<const char*, 11> OUTCOME_CHOICES = {"",   "NR", "PU", "F",   "UR",  "BD",
                                                     "RO", "SU", "CO", "DSQ", "VOID"};

// The outcome cell is chosen from the codes, or left empty for a runner that simply ran.
class OutcomeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lists every code of OUTCOME_CHOICES in order, so a combo index maps straight back to its
    // code.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* choices = new QComboBox(parent);
        for (const char* code : OUTCOME_CHOICES)
            choices->addItem(QString::fromLatin1(code));
        // Only the label of the empty code changes; setModelData maps index 0 back to an empty
        // text, so "(ran)" is never written to the cell.
        choices->setItemText(0, QStringLiteral("(ran)"));
        return choices;
    }
    // An empty cell does not match "(ran)", so findText gives -1 and the editor opens on index 0;
    // any text not in the list also falls back to index 0.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* choices = static_cast<QComboBox*>(editor);
        const int at = choices->findText(index.data().toString());
        choices->setCurrentIndex(at < 0 ? 0 : at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* choices = static_cast<QComboBox*>(editor);
        // Index 0 writes an empty text, which store_cell then treats as removing the outcome.
        model->setData(index, choices->currentIndex() == 0 ? QString() : choices->currentText());
    }
};

// Price cells take no more than a price needs.
class PriceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only caps the length; the text is still checked by decimal_odds in store_cell.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The default editor is normally a line edit; qobject_cast leaves any other editor
        // uncapped.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(PRICE_TEXT_LENGTH);
        return editor;
    }
};

// A read-only cell. Used for the number, name, rating, rank and every model column.
QTableWidgetItem* fixed_item(const QString& text, bool right) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

// A cell the user types into: the price and outcome columns, which store_cell turns into book
// writes.
QTableWidgetItem* editable_item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setBackground(QColor(255, 255, 192)); // the program's boxes to type in
    return item;
}

// The prices on offer as the chooser lists them, with the names the settings keep.
struct OfferChoice {
    OfferedPrice offer;
    const char* label;
    const char* setting;
};
// The order here is the order of the offer combo's items, so a combo index picks its entry
// directly.
constexpr std::array<OfferChoice, 3> OFFER_CHOICES = {{
    {OfferedPrice::Forecast, "Forecast (before the race)", "forecast"},
    {OfferedPrice::Sp, "SP", "sp"},
    {OfferedPrice::Exchange, "Exchange", "exchange"},
}};

// The value bet's tint: the program's green of the suggested bet.
const QColor VALUE_BET_TINT(192, 255, 192);

// Signed percent with one decimal: 0.125 gives "+12.5 %", 0 gives "+0.0 %", -0.05 gives "-5.0 %"
// (the minus comes from the number itself).
QString signed_percent(double fraction) {
    return QStringLiteral("%1%2 %")
        .arg(fraction >= 0 ? QStringLiteral("+") : QString())
        .arg(fraction * 100, 0, 'f', 1);
}

// Exactly 1 gives "1.00 point"; any other stake, 1.5 or 0.99 among them, gives "points".
std::string points_words(double stake) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f %s", stake, stake == 1 ? "point" : "points");
    return text;
}

} // namespace

// key_ falls back to an empty RaceKey if race_key fails; open_prices_window refuses such races
// before building the window.
PricesWindow::PricesWindow(const Model& model, Platform& platform, int16_t race, std::string folder,
                           int16_t slot, QWidget* parent)
    : QDialog(parent), model_(model), platform_(platform), race_(race),
      key_(race_key(model, race).value_or(RaceKey{})), folder_(std::move(folder)),
      meeting_(meeting_name_of(model, race)) {
    setObjectName(QStringLiteral("prices_window"));
    setWindowTitle(QStringLiteral("Prices and Bets"));
    setSizeGripEnabled(true);
    // A kept setting is used only when it equals one of the setting names; otherwise offered_
    // keeps its initial value.
    if (const std::optional<std::string> chosen = platform_.setting(OFFER_SETTING))
        for (const OfferChoice& choice : OFFER_CHOICES)
            if (*chosen == choice.setting)
                offered_ = choice.offer;
    // Rows are only for runners with a positive weight. At least horse 1 is checked even when
    // tot_runners is 0, and never more than MAX_RUNNERS.
    const int16_t runners = model_.list[race_].details.tot_runners;
    for (int16_t h = 1; h <= MAX_RUNNERS && h <= std::max<int16_t>(runners, 1); ++h)
        if (model_.list[race_].runners[h].weight > 0)
            horses_.push_back(h);
    // build() has to come first: reload() fills the widgets it makes.
    build();
    reload();
    // row_of gives -1 when slot is not a listed runner, and the first row is then taken.
    const int row = row_of(slot);
    runners_->setCurrentCell(row < 0 ? 0 : row, FORECAST);
    runners_->setFocus(Qt::OtherFocusReason);
    resize(1180, 700);
}

void PricesWindow::build() {
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("prices_heading"));
    QFont large = heading_->font();
    // The heading is drawn 1.4 times the normal size and bold.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    heading_->setFont(large);
    const Position& race = model_.list[race_];
    heading_->setText(
        QStringLiteral("%1  %2, %3")
            .arg(to_qt(meeting_), to_qt(race.details.racetime), to_qt(race.entry.datecreate)));
    layout->addWidget(heading_);
    book_label_ = new QLabel(this);
    book_label_->setObjectName(QStringLiteral("prices_book"));
    book_label_->setWordWrap(true);
    book_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(book_label_);
    fair_note_ = new QLabel(this);
    fair_note_->setObjectName(QStringLiteral("prices_fair_note"));
    fair_note_->setWordWrap(true);
    fair_note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(fair_note_);
    // The offer and stake controls sit under the notes and above the splitter.
    layout->addLayout(build_fair_settings());

    // The runners take the upper pane and the bets the lower; children cannot be collapsed, and
    // the stretch factors below share growth 3 to 2.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    auto* upper = new QWidget(splitter);
    auto* upper_rows = new QVBoxLayout(upper);
    upper_rows->setContentsMargins(0, 0, 0, 0);
    auto* runners_label =
        new QLabel(QStringLiteral("&Runners (type a price over its cell, F2 to change it; "
                                  "an empty cell takes it out):"),
                   upper);
    runners_ = new QTableWidget(0, COLUMNS, upper);
    runners_->setObjectName(QStringLiteral("prices_runners"));
    runners_->setHorizontalHeaderLabels({"No", "Horse", "Rating", "Rank", "Forecast", "SP",
                                         "Exchange", "Outcome", "Chance", "Fair price", "Fraction",
                                         "Value", "Value bet", "Kelly stake"});
    runners_->horizontalHeaderItem(VALUE)->setToolTip(
        QStringLiteral("The chance times the price on offer, less 1: what a 1-point bet is "
                       "worth on average"));
    runners_->horizontalHeaderItem(KELLY)->setToolTip(
        QStringLiteral("Points to stake: the Kelly fraction of (chance x price - 1) / (price - "
                       "1) of the bank, never above 5 % of it"));
    runners_->setSelectionBehavior(QAbstractItemView::SelectItems);
    runners_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets a typed price start an edit that replaces the cell's text, as the label
    // says.
    runners_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    // With tab navigation off, Tab leaves the table instead of walking its cells.
    runners_->setTabKeyNavigation(false);
    runners_->verticalHeader()->hide();
    // Rows are the font's height plus 8 pixels, so the combo of the outcome column fits.
    runners_->verticalHeader()->setDefaultSectionSize(runners_->fontMetrics().height() + 8);
    runners_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    runners_->horizontalHeader()->setSectionResizeMode(HORSE, QHeaderView::Stretch);
    runners_->setItemDelegateForColumn(OUTCOME, new OutcomeDelegate(runners_));
    for (const int column : {FORECAST, SP, EXCHANGE})
        runners_->setItemDelegateForColumn(column, new PriceDelegate(runners_));
    runners_label->setBuddy(runners_);
    // Each edited cell is written to the book at once; filling_ keeps the table's own filling from
    // doing the same.
    connect(runners_, &QTableWidget::cellChanged, this, &PricesWindow::store_cell);
    upper_rows->addWidget(runners_label);
    upper_rows->addWidget(runners_, 1);
    fair_bets_ = new QLabel(upper);
    fair_bets_->setObjectName(QStringLiteral("prices_fair_bets"));
    fair_bets_->setWordWrap(true);
    fair_bets_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    upper_rows->addWidget(fair_bets_);
    refused_ = new QListWidget(upper);
    refused_->setObjectName(QStringLiteral("prices_refused"));
    // The refused list shows about four lines; reload() hides it when nothing was refused.
    refused_->setMaximumHeight(refused_->fontMetrics().height() * 4);
    upper_rows->addWidget(refused_);

    splitter->addWidget(upper);
    splitter->addWidget(build_bets(splitter));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, PRICES_HELP_TOPIC));
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("prices_close"));
    // Not auto-default, so Enter in the tables does not close the dialog.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// The price on offer, and the user's threshold, Kelly fraction and bank.
QLayout* PricesWindow::build_fair_settings() {
    auto* row = new QHBoxLayout;
    auto* offer_label = new QLabel(QStringLiteral("Price on &offer:"), this);
    offer_ = new QComboBox(this);
    offer_->setObjectName(QStringLiteral("prices_offer"));
    for (const OfferChoice& choice : OFFER_CHOICES)
        offer_->addItem(QString::fromLatin1(choice.label));
    offer_->setToolTip(QStringLiteral("The price the value and the stakes are judged at"));
    offer_label->setBuddy(offer_);
    // The current index is set before the signal is connected, so this first choice does not call
    // choose_offer and store the setting again.
    for (std::size_t i = 0; i < OFFER_CHOICES.size(); ++i)
        if (OFFER_CHOICES[i].offer == offered_)
            offer_->setCurrentIndex(static_cast<int>(i));
    connect(offer_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(OFFER_CHOICES.size()))
            choose_offer(OFFER_CHOICES[static_cast<std::size_t>(index)].offer);
    });

    // Makes one stake spin box. All three share the handler that writes every stake setting at
    // once.
    const auto spin_box = [this](const char* name, double low, double high, int decimals,
                                 const QString& suffix, const QString& tip) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(low, high);
        box->setDecimals(decimals);
        box->setSuffix(suffix);
        box->setToolTip(tip);
        // Together with the filling_ test, only a value the user commits triggers a book write.
        box->setKeyboardTracking(false); // kept on Enter or on leaving, not on each key
        box->setAccelerated(true);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!filling_)
                store_stake_settings();
        });
        return box;
    };
    // Shown in percent and kept as a fraction: 15 % in the box is a threshold of 0.15.
    threshold_ = spin_box("prices_threshold", 0, 10000, 1, QStringLiteral(" %"),
                          QStringLiteral("A runner is a value bet when its value at the price "
                                         "on offer is at least this; the book keeps it"));
    threshold_->setSingleStep(1);
    kelly_ = spin_box("prices_kelly", 0.1, 100, 1, QStringLiteral(" %"),
                      QStringLiteral("The share of the full Kelly stake to bet: 25 % is a "
                                     "quarter Kelly; the book keeps it"));
    kelly_->setSingleStep(5);
    bank_ = spin_box("prices_bank", 0.01, 1e9, 2, QStringLiteral(" points"),
                     QStringLiteral("The bank the Kelly stakes are shares of; the book keeps it"));
    bank_->setSingleStep(10);
    auto* threshold_label = new QLabel(QStringLiteral("&Value at least:"), this);
    threshold_label->setBuddy(threshold_);
    auto* kelly_label = new QLabel(QStringLiteral("&Kelly fraction:"), this);
    kelly_label->setBuddy(kelly_);
    auto* bank_label = new QLabel(QStringLiteral("&Bank:"), this);
    bank_label->setBuddy(bank_);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{offer_label, offer_, threshold_label, threshold_,
                                         kelly_label, kelly_, bank_label, bank_})
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

QWidget* PricesWindow::build_bets(QWidget* parent) {
    auto* lower = new QWidget(parent);
    auto* rows = new QVBoxLayout(lower);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("B&ets on this race (Enter changes one, Delete "
                                            "deletes it):"),
                             lower);
    bets_ = make_bets_table(lower, false);
    bets_->setObjectName(QStringLiteral("prices_bets"));
    label->setBuddy(bets_);
    rows->addWidget(label);
    rows->addWidget(bets_, 1);
    totals_ = new QLabel(lower);
    totals_->setObjectName(QStringLiteral("prices_totals"));
    rows->addWidget(totals_);

    auto* commands = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("&Add Bet..."), lower);
    add_->setObjectName(QStringLiteral("prices_add_bet"));
    add_->setToolTip(QStringLiteral("A bet on the runner selected above (Insert)"));
    edit_ = new QPushButton(QStringLiteral("&Change Bet..."), lower);
    edit_->setObjectName(QStringLiteral("prices_edit_bet"));
    delete_ = new QPushButton(QStringLiteral("&Delete Bet"), lower);
    delete_->setObjectName(QStringLiteral("prices_delete_bet"));
    suggested_ = new QPushButton(QStringLiteral("Record the &Suggested Bet"), lower);
    suggested_->setObjectName(QStringLiteral("prices_suggested_bet"));
    suggested_->setToolTip(QStringLiteral("4 points on the top rated, or 2 on each of the top "
                                          "two, at SP, marked suggested"));
    // None is auto-default, so Enter in the bets table goes to cellActivated, which changes the
    // bet.
    for (QPushButton* button : {add_, edit_, delete_, suggested_}) {
        button->setAutoDefault(false);
        commands->addWidget(button);
    }
    commands->addStretch(1);
    rows->addLayout(commands);
    connect(add_, &QPushButton::clicked, this, &PricesWindow::add_bet);
    connect(edit_, &QPushButton::clicked, this, &PricesWindow::edit_bet);
    connect(delete_, &QPushButton::clicked, this, &PricesWindow::delete_bet);
    connect(suggested_, &QPushButton::clicked, this, &PricesWindow::record_suggested_bet);
    connect(bets_, &QTableWidget::cellActivated, this, [this] { edit_bet(); });
    // Change and Delete are enabled only while a bet of the ledger is selected.
    connect(bets_, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = selected_bet() != nullptr;
        edit_->setEnabled(chosen);
        delete_->setEnabled(chosen);
    });
    // Insert works anywhere in the dialog.
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insert, &QShortcut::activated, this, &PricesWindow::add_bet);
    // As a widget shortcut on the bets table, Delete acts only while that table has focus, so it
    // still clears text in the runners table.
    auto* remove = new QShortcut(QKeySequence::Delete, bets_);
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &PricesWindow::delete_bet);
    return lower;
}

// --- Reading ---------------------------------------------------------------------------

void PricesWindow::reload() {
    // Everything from the last reading is dropped first, so a missing or unreadable book leaves
    // empty contents and the plain fair-price model instead of stale data.
    contents_ = BookContents{};
    fair_ = FairPriceSetup{};
    fair_.model = fair_price_model({});
    if (!book_in_folder(folder_)) {
        book_label_->setText(QStringLiteral("No book in %1 yet: it is made there when you keep "
                                            "a price or a bet.")
                                 .arg(path_to_qt(folder_)));
    } else {
        // Opened read-only: writes always go through book_for_writing instead.
        const BookOpening opening = open_book(folder_, {BookAccess::ReadOnly, false});
        // Each step runs only if the one before it worked. The first error is shown, and whatever
        // was read before it is still used below.
        std::optional<BookError> error = opening.error;
        if (!error)
            error = read_race_contents(*opening.book, key_, contents_);
        if (!error)
            error = read_fair_price_setup(*opening.book, fair_);
        book_label_->setText(
            error ? QStringLiteral("The book could not be read: ") + to_qt(error->message)
                  : QStringLiteral("The book: %1").arg(path_to_qt(book_path(folder_))));
    }

    // The texts of all runners are cleared, because the index sets only those runners that have
    // entries.
    for (auto& texts : price_texts_)
        texts = {};
    outcome_texts_ = {};
    // race() gives null when the book has nothing on this race, and the texts then stay empty.
    if (const std::vector<BookIndex::Entry>* entries = contents_.index.race(key_)) {
        for (const BookIndex::Entry& entry : *entries) {
            const std::string& runner = model_.list[race_].runners[entry.horseno].name;
            // An entry whose kept name does not fit the database's runner at that number is left
            // out of the cells.
            if (!kept_name_fits(contents_.index.name_of(entry), runner))
                continue;
            const std::string text(contents_.index.text_of(entry));
            // What 3 goes to the outcome column; any other value indexes price_texts_, which
            // show_runners and store_cell read in COLUMN_KINDS order, so those values have to
            // follow that order.
            if (entry.what == 3)
                outcome_texts_[entry.horseno] = text;
            else
                price_texts_[entry.horseno][static_cast<std::size_t>(entry.what)] = text;
        }
    }
    std::vector<RefusedEntry> refused;
    // runner_book lists the kept entries it refuses, and they are shown below the table.
    kept_ = runner_book(model_, race_, contents_.index, refused);
    refused_->clear();
    for (const RefusedEntry& entry : refused)
        new QListWidgetItem(to_qt(refused_text(entry)), refused_);
    refused_->setVisible(!refused.empty());

    // The race's bets are settled against its book entries and the database; ledger_ is what the
    // bets table and selected_bet() read.
    SeasonMoney money(contents_.index, contents_.bets);
    money.add_database(model_);
    ledger_ = money.ledger();
    // Everything is read before anything is shown. show_runners and show_bets use fair_, kept_ and
    // ledger_ as just set.
    show_stake_settings();
    show_runners();
    show_bets();
}

void PricesWindow::show_stake_settings() {
    // The earlier value is restored, not reset, so calls made while a fill is already under way
    // leave filling_ set for it.
    const bool was_filling = filling_;
    filling_ = true;
    // The book keeps fractions and the boxes show percent: a Kelly fraction of 0.25 shows as 25 %.
    threshold_->setValue(fair_.stakes.value_threshold * 100);
    kelly_->setValue(fair_.stakes.kelly_fraction * 100);
    bank_->setValue(fair_.stakes.bank);
    filling_ = was_filling;
}

void PricesWindow::show_runners() {
    // Every setItem below fires cellChanged, which store_cell ignores while filling_ is set.
    filling_ = true;
    // The current cell is saved so that the rebuilt table can return to it.
    const int row_before = runners_->currentRow();
    const int column_before = runners_->currentColumn();
    const PredictionList ranking = ranking_of(model_, race_);
    fair_runners_.clear();
    // Fair prices come only from a fitted model; without beta, fair_runners_ stays empty and the
    // model columns are hidden below.
    if (fair_.model.beta)
        fair_runners_ =
            race_fair_prices(*fair_.model.beta, fair_price_entries(model_, race_, kept_, offered_),
                             value_rule(fair_.stakes));
    // Items are replaced row by row; setItem gives the table ownership of each new item.
    runners_->setRowCount(static_cast<int>(horses_.size()));
    for (int row = 0; row < runners_->rowCount(); ++row) {
        const int16_t h = horses_[static_cast<std::size_t>(row)];
        const Runner& runner = model_.list[race_].runners[h];
        QString rank = QStringLiteral("-");
        // Ranking positions start at 1; a runner not found in it keeps "-".
        for (int i = 1; i <= MAX_RUNNERS; ++i)
            if (ranking[i].horseno == h)
                rank = QString::number(i);
        runners_->setItem(row, NUMBER, fixed_item(QString::number(h), true));
        runners_->setItem(row, HORSE, fixed_item(to_qt(runner.name), false));
        // A rating of 0 shows as "no form".
        runners_->setItem(row, RATING,
                          fixed_item(runner.rating != 0 ? QString::number(runner.rating)
                                                        : QStringLiteral("no form"),
                                     true));
        runners_->setItem(row, RANK, fixed_item(rank, true));
        // Column FORECAST + k holds the price of COLUMN_KINDS[k]; store_cell maps back with column
        // - FORECAST.
        for (std::size_t k = 0; k < COLUMN_KINDS.size(); ++k)
            runners_->setItem(row, FORECAST + static_cast<int>(k),
                              editable_item(to_qt(price_texts_[h][k])));
        QTableWidgetItem* outcome = editable_item(to_qt(outcome_texts_[h]));
        outcome->setTextAlignment(Qt::AlignCenter);
        runners_->setItem(row, OUTCOME, outcome);
        show_fair_prices(row, h);
    }
    // Without a fit there is nothing to show in the model's columns.
    for (int column = CHANCE; column < COLUMNS; ++column)
        runners_->setColumnHidden(column, !fair_.model.beta);
    runners_->horizontalHeaderItem(VALUE)->setText(
        QStringLiteral("Value at %1").arg(QString::fromLatin1(offered_price_words(offered_))));
    fair_note_->setText(to_qt(fair_.model.note));
    show_fair_summary();
    // The saved cell is restored only while its row still exists.
    if (row_before >= 0 && row_before < runners_->rowCount())
        runners_->setCurrentCell(row_before, column_before);
    filling_ = false;
}

void PricesWindow::show_fair_prices(int row, int16_t horseno) {
    // A runner the model has no fair price for gets empty cells in every model column.
    const FairRunner* fair = fair_runner(fair_runners_, horseno);
    QString chance;
    QString price;
    QString fraction;
    QString value;
    QString value_bet;
    QString stake;
    if (fair) {
        // The chance is a fraction: 0.234 shows as "23.4 %".
        chance = QStringLiteral("%1 %").arg(fair->chance * 100, 0, 'f', 1);
        if (fair->fair_price)
            price = to_qt(decimal_price_text(*fair->fair_price));
        if (fair->fair_fraction)
            fraction = to_qt(fraction_text(*fair->fair_fraction));
        // Value, the value-bet mark and the Kelly stake are shown only when a value exists; a
        // stake of zero or less shows as "-".
        if (fair->value) {
            value = signed_percent(*fair->value);
            value_bet = fair->value_bet ? QStringLiteral("yes") : QString();
            stake =
                fair->kelly_stake > 0 ? to_qt(stake_text(fair->kelly_stake)) : QStringLiteral("-");
        }
    }
    runners_->setItem(row, CHANCE, fixed_item(chance, true));
    runners_->setItem(row, FAIR_PRICE, fixed_item(price, true));
    runners_->setItem(row, FAIR_FRACTION, fixed_item(fraction, true));
    runners_->setItem(row, VALUE, fixed_item(value, true));
    QTableWidgetItem* mark = fixed_item(value_bet, false);
    mark->setTextAlignment(Qt::AlignCenter);
    // A value bet is marked bold on the green tint.
    if (fair && fair->value_bet) {
        QFont bold = mark->font();
        bold.setBold(true);
        mark->setFont(bold);
        mark->setBackground(VALUE_BET_TINT);
    }
    runners_->setItem(row, VALUE_BET, mark);
    runners_->setItem(row, KELLY, fixed_item(stake, true));
}

// The race's own suggested bet, and beside it the value bets with their Kelly stakes.
void PricesWindow::show_fair_summary() {
    const Position& race = model_.list[race_];
    // The race's suggested bet is always shown; the line of value bets is added only when a model
    // is fitted.
    QString text = QStringLiteral("The race's suggested bet: ") +
                   to_qt(suggested_bet_words(race, ranking_of(model_, race_)));
    if (fair_.model.beta)
        text += QLatin1Char('\n') +
                to_qt(value_bets_words(race, fair_runners_, offered_, fair_.stakes));
    fair_bets_->setText(text);
}

void PricesWindow::choose_offer(OfferedPrice offer) {
    // Choosing the offer already in use neither stores nor redraws.
    if (offer == offered_)
        return;
    offered_ = offer;
    // The offer goes to the program's settings, not the book, and only the runners are redrawn,
    // since the bets do not depend on it.
    for (const OfferChoice& choice : OFFER_CHOICES)
        if (choice.offer == offer)
            platform_.store_setting(OFFER_SETTING, choice.setting);
    show_runners();
}

void PricesWindow::store_stake_settings() {
    StakeSettings stakes;
    // The percent boxes are turned back into fractions, the form set_stake_settings keeps.
    stakes.value_threshold = threshold_->value() / 100;
    stakes.kelly_fraction = kelly_->value() / 100;
    stakes.bank = bank_->value();
    // Equal settings are not written again, which also catches a commit that did not change the
    // value.
    if (stakes == fair_.stakes)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    // When the book cannot be opened, or the write fails, the boxes go back to the settings last
    // kept.
    if (!book) {
        show_stake_settings();
        return;
    }
    if (report_book_error(platform_, book->set_stake_settings(stakes))) {
        show_stake_settings();
        return;
    }
    // Only fair_.stakes changes; no reload is needed, since show_runners passes the new stakes to
    // value_rule.
    fair_.stakes = stakes;
    show_runners();
}

void PricesWindow::show_bets() {
    // A bet id of 0 means nothing is selected, so the selection is restored only for a real id.
    const int64_t chosen = selected_bet_id(bets_);
    std::vector<const LedgerBet*> shown;
    // Every bet of ledger_ is listed; this window has no filter.
    for (const LedgerBet& entry : ledger_)
        shown.push_back(&entry);
    fill_bets_table(bets_, shown, false);
    if (chosen != 0)
        select_bet(bets_, chosen);
    totals_->setText(ledger_.empty() ? QStringLiteral("No bet on this race yet.")
                                     : totals_text(ledger_totals(ledger_)));
    const bool any = selected_bet() != nullptr;
    edit_->setEnabled(any);
    delete_->setEnabled(any);
    add_->setEnabled(!horses_.empty());
    // Recording the suggested bet needs a top-ranked runner; a horse number of 0 in first place
    // means there is none.
    suggested_->setEnabled(ranking_of(model_, race_)[1].horseno != 0);
}

// Linear search in horses_; -1 when the horse has no row.
int PricesWindow::row_of(int16_t horseno) const {
    for (std::size_t row = 0; row < horses_.size(); ++row)
        if (horses_[row] == horseno)
            return static_cast<int>(row);
    return -1;
}

// --- Prices and outcomes ------------------------------------------------------------------

void PricesWindow::store_cell(int row, int column) {
    // Only cells the user edits reach a book write: FORECAST through OUTCOME, outside a fill, in a
    // listed row.
    if (filling_ || row < 0 || row >= static_cast<int>(horses_.size()) || column < FORECAST ||
        column > OUTCOME)
        return;
    const int16_t h = horses_[static_cast<std::size_t>(row)];
    // Leading and trailing spaces are dropped before comparing and keeping the text.
    const std::string text = from_qt(runners_->item(row, column)->text().trimmed());
    const RunnerKey key{key_, h};
    const std::string& name = model_.list[race_].runners[h].name;
    std::optional<BookError> error;

    if (column == OUTCOME) {
        // Text equal to what is kept writes nothing, so a cell left as it was costs no book write.
        if (text == outcome_texts_[h])
            return;
        std::optional<OutcomeCode> code;
        // An empty text removes the outcome; any other text must be an outcome code.
        if (!text.empty() && !(code = outcome_code(text))) {
            platform_.show_message({MessageIcon::Exclamation, "Outcome Error",
                                    "\"" + text +
                                        "\" is no outcome: NR, PU, F, UR, BD, RO, SU, "
                                        "CO, DSQ or VOID, or nothing for a runner "
                                        "that ran."});
            // show_runners restores the cell from outcome_texts_, which still holds the kept
            // outcome.
            show_runners();
            return;
        }
        std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
        // When the book cannot be opened for writing, the typed text is replaced by the kept one
        // again.
        if (!book) {
            show_runners();
            return;
        }
        if (code)
            error = book->write({{}, {OutcomeRecord{key, meeting_, name, *code, {}}}}).error;
        else
            error = book->remove_outcome(key);
    } else {
        const std::size_t k = static_cast<std::size_t>(column - FORECAST);
        if (text == price_texts_[h][k])
            return;
        const PriceKind kind = COLUMN_KINDS[k];
        // The exchange column is read as a decimal price and the forecast and SP columns as
        // fractional ones.
        const PriceNotation notation =
            kind == PriceKind::Exchange ? PriceNotation::Decimal : PriceNotation::Fractional;
        std::optional<double> odds;
        // An empty text removes the price of that kind; any other text must parse as odds.
        if (!text.empty() && !(odds = decimal_odds(text, notation))) {
            platform_.show_message(
                {MessageIcon::Exclamation, "Price Error", price_problem(text, notation)});
            show_runners();
            return;
        }
        std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
        if (!book) {
            show_runners();
            return;
        }
        // The odds are kept together with the text as typed, and that text comes back into the
        // cell through reload.
        if (odds)
            error =
                book->write({{PriceRecord{key, meeting_, name, kind, *odds, text, {}}}, {}}).error;
        else
            error = book->remove_price(key, kind);
    }
    // The cell is refreshed from the book whether or not the write worked, but book_changed is
    // emitted only on success.
    report_book_error(platform_, error);
    reload();
    if (!error)
        emit book_changed();
}

// --- Bets ----------------------------------------------------------------------------------

std::vector<BetRunner> PricesWindow::bet_runners() const {
    // The runners the bet dialog may choose from: the same listed horses as the table's rows.
    std::vector<BetRunner> runners;
    for (const int16_t h : horses_)
        runners.push_back({h, model_.list[race_].runners[h].name});
    return runners;
}

BetRecord PricesWindow::new_bet(int16_t horseno) const {
    BetRecord bet;
    bet.key = RunnerKey{key_, horseno};
    bet.meeting_name = meeting_;
    bet.horse_name = model_.list[race_].runners[horseno].name;
    // A new own bet defaults to 1 point at SP with no price, and takes the book's commission.
    bet.terms = BetTerms{1, BetPrice::Sp, std::nullopt, contents_.commission};
    bet.origin = BetOrigin::Own;
    return bet;
}

const LedgerBet* PricesWindow::selected_bet() const {
    const int64_t id = selected_bet_id(bets_);
    // selected_bet_id gives 0 when nothing is selected, which matches no entry.
    for (const LedgerBet& entry : ledger_)
        if (id != 0 && entry.bet.id == id)
            return &entry;
    return nullptr;
}

// "2.00 points on horse 3 (Arkle) at SP"
std::string PricesWindow::bet_words(const BetRecord& bet) const {
    return points_words(bet.terms.stake) + " on horse " + std::to_string(bet.key.horseno) + " (" +
           bet.horse_name + ") at " + bet_price_text(bet);
}

std::optional<BetRecord> PricesWindow::ask_for_bet(const BetRecord& bet, bool editing) {
    // Modal: exec returns once the dialog is accepted or cancelled.
    BetDialog dialog(platform_, bet_runners(), bet, editing, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.bet();
}

void PricesWindow::add_bet() {
    if (horses_.empty())
        return;
    // With no current row, currentRow is -1, and the first runner is taken.
    const int row = std::max(0, runners_->currentRow());
    const std::optional<BetRecord> bet =
        ask_for_bet(new_bet(horses_[static_cast<std::size_t>(row)]), false);
    if (!bet)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    if (!book)
        return;
    // The copy, not the dialog's bet, is handed to add_bet, and its id afterwards selects the new
    // row.
    BetRecord kept = *bet;
    const bool failed = report_book_error(platform_, book->add_bet(kept));
    // reload runs even when the write fails, so the table shows what the book now holds.
    reload();
    if (failed)
        return;
    select_bet(bets_, kept.id);
    bets_->setFocus(Qt::OtherFocusReason);
    emit book_changed();
}

void PricesWindow::edit_bet() {
    const LedgerBet* entry = selected_bet();
    if (!entry)
        return;
    // A copy: entry points into ledger_, which reload replaces, and before.id is still needed
    // after it.
    const BetRecord before = entry->bet;
    const std::optional<BetRecord> after = ask_for_bet(before, true);
    // A cancelled dialog or an unchanged bet asks nothing and writes nothing.
    if (!after || *after == before)
        return;
    const Message question{MessageIcon::Question, "Change Bet",
                           "Change the bet of " + bet_words(before) + "\nto " + bet_words(*after) +
                               "?",
                           MessageButtons::YesNo};
    if (platform_.show_message(question) != MessageAnswer::Yes)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    if (!book)
        return;
    const bool failed = report_book_error(platform_, book->update_bet(*after));
    reload();
    // Reselected by the id from before the change, after reload has rebuilt the table.
    select_bet(bets_, before.id);
    if (!failed)
        emit book_changed();
}

void PricesWindow::delete_bet() {
    const LedgerBet* entry = selected_bet();
    if (!entry)
        return;
    // Copied before the question, so the bet named in it is the one deleted.
    const BetRecord bet = entry->bet;
    const Message question{MessageIcon::Question, "Delete Bet",
                           "Delete the bet of " + bet_words(bet) + ",\nAre you sure?",
                           MessageButtons::YesNo};
    if (platform_.show_message(question) != MessageAnswer::Yes)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    if (!book)
        return;
    const bool failed = report_book_error(platform_, book->delete_bet(bet.id));
    reload();
    if (!failed)
        emit book_changed();
}

void PricesWindow::record_suggested_bet() {
    const PredictionList ranking = ranking_of(model_, race_);
    if (ranking[1].horseno == 0)
        return;
    const SuggestedBet suggested = suggested_bet(ranking);
    std::vector<BetRecord> legs;
    // A four-point bet is one leg of 4 points. A two-point bet is a leg of 2 on the first runner,
    // plus another on the second when there is one. Any other kind also stakes 2.
    const double stake = suggested.kind == BetKind::FourPoint ? 4 : 2;
    legs.push_back(new_bet(suggested.first));
    if (suggested.kind == BetKind::TwoPoint && suggested.second != 0)
        legs.push_back(new_bet(suggested.second));
    for (BetRecord& leg : legs) {
        // Suggested legs are at SP with no price and no commission, unlike new_bet, which takes
        // the book's commission.
        leg.terms = BetTerms{stake, BetPrice::Sp, std::nullopt, 0};
        leg.origin = BetOrigin::Suggested;
    }
    // Any suggested bet already in this race's ledger makes the user confirm before it is recorded
    // again.
    const bool recorded = std::any_of(ledger_.begin(), ledger_.end(), [](const LedgerBet& entry) {
        return entry.bet.origin == BetOrigin::Suggested;
    });
    if (recorded) {
        const Message question{MessageIcon::Question, "Record the Suggested Bet",
                               "The suggested bet of this race is recorded already.\nRecord it "
                               "once more?",
                               MessageButtons::YesNo};
        if (platform_.show_message(question) != MessageAnswer::Yes)
            return;
    }
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    if (!book)
        return;
    bool failed = false;
    // The legs are written one at a time, stopping at the first failure; a leg written before it
    // stays in the book.
    for (BetRecord& leg : legs)
        if ((failed = report_book_error(platform_, book->add_bet(leg))))
            break;
    reload();
    if (!failed)
        emit book_changed();
}

// --- Opening -----------------------------------------------------------------------------

PricesWindow* open_prices_window(const Model& model, Platform& platform, int16_t race, int16_t slot,
                                 QWidget* parent) {
    // Only race entries in the list's range can be opened; anything else returns null without a
    // message.
    if (race < 1 || race > MAX_ENTRIES || model.list[race].entry.kind != EntryKind::Race)
        return nullptr;
    // The book keys a race by meeting name, date and race time, so a race without them cannot be
    // kept.
    if (!race_key(model, race)) {
        platform.show_message(
            {MessageIcon::Exclamation, "Prices and Bets",
             "The book cannot keep the prices and bets of this race: its meeting needs a name "
             "and a date, and the race a time such as 4:10."});
        return nullptr;
    }
    // An empty folder means none was given, and no window opens.
    const std::string folder = evenings_folder_or_ask(platform, model);
    if (folder.empty())
        return nullptr;
    auto* window = new PricesWindow(model, platform, race, folder, slot, parent);
    // The dialog deletes itself when closed. open() shows it window-modal and returns at once, so
    // the caller gets the pointer while it is still open.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    return window;
}

} // namespace gallopex::ui

#include "moc_prices_window.cpp"
