/*
 * Builds a form for one bet from a BetRecord and a list of runners, then reads it back through
 * bet(), which starts from a copy of that record and overwrites only what the widgets hold. The
 * three price choices share one QButtonGroup, so only one is checked at a time, and
 * follow_price_choice enables the taken-price field and the commission box to match that choice.
 * accept() keeps the dialog open while a taken price cannot be parsed, so a bet read after OK has
 * parsed odds whenever a taken price is chosen.
 */
#include "ui/book/bet_dialog.h"

#include "import/price_text.h"
#include "qt_text/latin1.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace gallopex::ui {

namespace {

// The most characters the note field takes.
constexpr int NOTE_LENGTH = 200;
// The most characters the taken-price field takes.
constexpr int PRICE_LENGTH = 12;
// Top of the stake spin box's range, in points.
constexpr double MOST_POINTS = 100000;

} // namespace

BetDialog::BetDialog(Platform& platform, const std::vector<BetRunner>& runners,
                     const BetRecord& bet, bool editing, QWidget* parent)
    : QDialog(parent), platform_(platform), runners_(runners), bet_(bet) {
    setObjectName(QStringLiteral("bet_dialog"));
    setWindowTitle(editing ? QStringLiteral("Change the Bet") : QStringLiteral("Record a Bet"));
    setSizeGripEnabled(true);

    auto* form = new QFormLayout;
    horse_ = new QComboBox(this);
    horse_->setObjectName(QStringLiteral("bet_horse"));
    for (const BetRunner& runner : runners_)
        horse_->addItem(QStringLiteral("%1  %2").arg(runner.horseno).arg(to_qt(runner.name)),
                        runner.horseno);
    // findData gives -1 when the bet's horse is not among the runners; std::max turns that into 0,
    // so such a bet starts on the first runner listed.
    horse_->setCurrentIndex(std::max(0, horse_->findData(bet.key.horseno)));
    form->addRow(QStringLiteral("&Horse:"), horse_);

    stake_ = new QDoubleSpinBox(this);
    stake_->setObjectName(QStringLiteral("bet_stake"));
    // The lower bound of 0.01 means the box can never hold a zero stake.
    stake_->setRange(0.01, MOST_POINTS);
    stake_->setDecimals(2);
    // A new bet with no stake (zero or less) starts at 1 point.
    stake_->setValue(bet.terms.stake > 0 ? bet.terms.stake : 1);
    stake_->setSuffix(QStringLiteral(" points"));
    form->addRow(QStringLiteral("&Stake:"), stake_);

    // The price it is settled at.
    auto* price_box = new QGroupBox(QStringLiteral("Settled at"), this);
    auto* price_rows = new QVBoxLayout(price_box);
    auto* taken_row = new QHBoxLayout;
    at_taken_ = new QRadioButton(QStringLiteral("A price &taken:"), price_box);
    at_taken_->setObjectName(QStringLiteral("bet_at_taken"));
    taken_ = new QLineEdit(price_box);
    taken_->setObjectName(QStringLiteral("bet_taken"));
    taken_->setMaxLength(PRICE_LENGTH);
    taken_->setPlaceholderText(QStringLiteral("11/4, evens or 3.75"));
    // The text the user typed is preferred; only when none was kept but odds were are the decimal
    // odds shown, so odds of 3.75 appear as "3.75".
    taken_->setText(to_qt(bet.taken_text));
    if (bet.taken_text.empty() && bet.terms.taken_odds)
        taken_->setText(QString::number(*bet.terms.taken_odds));
    taken_row->addWidget(at_taken_);
    taken_row->addWidget(taken_, 1);
    price_rows->addLayout(taken_row);
    at_sp_ = new QRadioButton(QStringLiteral("The starting price (S&P)"), price_box);
    at_sp_->setObjectName(QStringLiteral("bet_at_sp"));
    price_rows->addWidget(at_sp_);
    auto* exchange_row = new QHBoxLayout;
    at_exchange_ =
        new QRadioButton(QStringLiteral("The &exchange's price, less commission:"), price_box);
    at_exchange_->setObjectName(QStringLiteral("bet_at_exchange"));
    commission_ = new QDoubleSpinBox(price_box);
    commission_->setObjectName(QStringLiteral("bet_commission"));
    commission_->setRange(0, 99.9);
    commission_->setDecimals(1);
    commission_->setSuffix(QStringLiteral(" %"));
    // The record keeps commission as a fraction and the box shows a percent, so 0.05 shows as "5.0
    // %".
    commission_->setValue(bet.terms.commission * 100);
    commission_->setAccessibleName(QStringLiteral("Commission"));
    exchange_row->addWidget(at_exchange_);
    exchange_row->addWidget(commission_);
    exchange_row->addStretch(1);
    price_rows->addLayout(exchange_row);
    auto* prices = new QButtonGroup(this);
    for (QRadioButton* button : {at_taken_, at_sp_, at_exchange_})
        prices->addButton(button);
    // The buttons are checked before the toggled signal is connected below, so no slot runs here.
    switch (bet.terms.at) {
    case BetPrice::Taken:
        at_taken_->setChecked(true);
        break;
    case BetPrice::Sp:
        at_sp_->setChecked(true);
        break;
    case BetPrice::Exchange:
        at_exchange_->setChecked(true);
        break;
    }
    // buttonToggled fires for the button turned off as well as the one turned on;
    // follow_price_choice reads the current states, so either call leaves the fields right.
    connect(prices, &QButtonGroup::buttonToggled, this, &BetDialog::follow_price_choice);
    // Choosing a taken price goes on to typing it.
    connect(at_taken_, &QRadioButton::clicked, this, [this] {
        taken_->setFocus(Qt::OtherFocusReason);
        taken_->selectAll();
    });

    auto* origin_box = new QGroupBox(QStringLiteral("The bet is"), this);
    auto* origin_row = new QHBoxLayout(origin_box);
    own_ = new QRadioButton(QStringLiteral("My &own"), origin_box);
    own_->setObjectName(QStringLiteral("bet_own"));
    suggested_ = new QRadioButton(QStringLiteral("The su&ggested bet"), origin_box);
    suggested_->setObjectName(QStringLiteral("bet_suggested"));
    (bet.origin == BetOrigin::Own ? own_ : suggested_)->setChecked(true);
    origin_row->addWidget(own_);
    origin_row->addWidget(suggested_);
    origin_row->addStretch(1);

    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("bet_note"));
    note_->setMaxLength(NOTE_LENGTH);
    note_->setText(to_qt(bet.note));
    auto* note_row = new QFormLayout;
    note_row->addRow(QStringLiteral("&Note:"), note_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bet_ok"));
    connect(buttons, &QDialogButtonBox::accepted, this, &BetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BetDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(price_box);
    layout->addWidget(origin_box);
    layout->addLayout(note_row);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Called once by hand because the initial setChecked calls ran before the connection, so the
    // fields' enabled state would otherwise not match the starting choice.
    follow_price_choice();
    setMinimumWidth(420);
}

void BetDialog::follow_price_choice() {
    taken_->setEnabled(at_taken_->isChecked());
    commission_->setEnabled(at_exchange_->isChecked());
}

BetRecord BetDialog::bet() const {
    // Copying bet_ keeps every field the dialog does not show, such as the key's race, the meeting
    // and the id.
    BetRecord bet = bet_;
    const int index = horse_->currentIndex();
    // Guards against -1, which an empty horse list gives, so the stored horse is kept then.
    if (index >= 0 && index < static_cast<int>(runners_.size())) {
        bet.key.horseno = runners_[static_cast<std::size_t>(index)].horseno;
        bet.horse_name = runners_[static_cast<std::size_t>(index)].name;
    }
    bet.terms.stake = stake_->value();
    // All three price fields are cleared first so that only the chosen price leaves data behind: a
    // bet changed from a taken price to SP loses its old taken text and odds.
    bet.terms.taken_odds.reset();
    bet.taken_text.clear();
    bet.terms.commission = 0;
    if (at_taken_->isChecked()) {
        bet.terms.at = BetPrice::Taken;
        bet.taken_text = from_qt(taken_->text().trimmed());
        // The odds are parsed from the same trimmed text that is stored, so the two agree.
        bet.terms.taken_odds = decimal_odds(bet.taken_text, PriceNotation::Fractional);
    } else if (at_sp_->isChecked()) {
        bet.terms.at = BetPrice::Sp;
    } else {
        bet.terms.at = BetPrice::Exchange;
        // The box's tenths of a percent, without the binary fraction's noise.
        bet.terms.commission = std::round(commission_->value() * 10) / 1000;
    }
    // Either origin radio button is always checked from the constructor, so not Own means
    // Suggested.
    bet.origin = own_->isChecked() ? BetOrigin::Own : BetOrigin::Suggested;
    bet.note = from_qt(note_->text());
    return bet;
}

// Only a taken price is checked: SP and the exchange's price close the dialog straight away.
void BetDialog::accept() {
    if (at_taken_->isChecked()) {
        const std::string text = from_qt(taken_->text().trimmed());
        if (!decimal_odds(text, PriceNotation::Fractional)) {
            // The message explains why the text is not a price; focus and selection go back to the
            // field so it can be retyped, and the dialog stays open.
            platform_.show_message({MessageIcon::Exclamation, "Bet Error",
                                    price_problem(text, PriceNotation::Fractional)});
            taken_->setFocus(Qt::OtherFocusReason);
            taken_->selectAll();
            return;
        }
    }
    // Reached only when no taken price is chosen or its text parses.
    QDialog::accept();
}

} // namespace gallopex::ui

#include "moc_bet_dialog.cpp"
