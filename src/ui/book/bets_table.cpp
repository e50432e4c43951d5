/*
 * Builds and fills the read-only tables of bets that the prices window and the ledger share.
 * make_bets_table sets up the columns, with date, time and meeting first when with_race is set;
 * fill_bets_table writes one row per LedgerBet and stores the bet's id on the row's first cell.
 * selected_bet_id and select_bet read that stored id to go between rows and bets, so they work
 * only on a table filled by fill_bets_table. totals_text turns LedgerTotals into the one-line
 * summary shown under a table.
 */
#include "ui/book/bets_table.h"

#include "analysis/money_tables.h"
#include "qt_text/latin1.h"

#include <QHeaderView>
#include <QTableWidget>

namespace gallopex::ui {

namespace {

// The item data role under which a row's first cell keeps its bet's id.
constexpr int BET_ID_ROLE = Qt::UserRole + 1;

QString state_text(BetState state) {
    switch (state) {
    case BetState::Open:
        return QStringLiteral("Open");
    case BetState::Void:
        return QStringLiteral("Void");
    case BetState::Won:
        return QStringLiteral("Won");
    case BetState::Lost:
        return QStringLiteral("Lost");
    }
    // Reached only for a value outside the four states, and then gives an empty cell.
    return {};
}

// Always two decimal places: 2.5 becomes "2.50".
QString decimals(double value) {
    return QString::number(value, 'f', 2);
}

QTableWidgetItem* item(const QString& text, bool right = false) {
    auto* cell = new QTableWidgetItem(text);
    // The flags leave out ItemIsEditable, so no cell can be edited in place.
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    cell->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return cell;
}

} // namespace

QTableWidget* make_bets_table(QWidget* parent, bool with_race) {
    QStringList headings;
    if (with_race)
        headings << QStringLiteral("Date") << QStringLiteral("Time") << QStringLiteral("Meeting");
    headings << QStringLiteral("No") << QStringLiteral("Horse") << QStringLiteral("Bet")
             << QStringLiteral("Stake") << QStringLiteral("At") << QStringLiteral("State")
             << QStringLiteral("Odds") << QStringLiteral("P/L") << QStringLiteral("Note");
    // Nine columns without the race, twelve with it; the table starts with no rows.
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels, so they stay compact at any font size.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its contents except the last one, the note, which takes up whatever width
    // is left.
    table->horizontalHeader()->setSectionResizeMode(static_cast<int>(headings.size()) - 1,
                                                    QHeaderView::Stretch);
    return table;
}

void fill_bets_table(QTableWidget* table, const std::vector<const LedgerBet*>& bets,
                     bool with_race) {
    // Going to zero rows first deletes every old item before the new count is set.
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(bets.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const LedgerBet& entry = *bets[static_cast<std::size_t>(row)];
        const BetRecord& bet = entry.bet;
        const Settlement& settled = entry.settlement;
        // Profit or loss is shown only for a won or lost bet; open and void bets show "-".
        const bool decided = settled.state == BetState::Won || settled.state == BetState::Lost;
        QList<QTableWidgetItem*> cells;
        if (with_race)
            cells << item(to_qt(bet.key.race.date)) << item(to_qt(bet.key.race.time))
                  << item(to_qt(bet.meeting_name));
        QString note = to_qt(bet.note);
        // A problem goes before the note, with a space between them only when there is a note:
        // problem P and note N give "P N".
        if (!entry.problem.empty())
            note = to_qt(entry.problem) + (note.isEmpty() ? QString() : QStringLiteral(" ") + note);
        cells << item(QString::number(bet.key.horseno), true) << item(to_qt(bet.horse_name))
              << item(bet.origin == BetOrigin::Own ? QStringLiteral("Own")
                                                   : QStringLiteral("Suggested"))
              << item(decimals(bet.terms.stake), true) << item(to_qt(bet_price_text(bet)))
              << item(state_text(settled.state))
              << item(settled.odds ? decimals(*settled.odds) : QStringLiteral("-"), true)
              << item(decided ? to_qt(points_text(settled.profit)) : QStringLiteral("-"), true)
              << item(note);
        // Column 0 is the first cell in both layouts (Date with the race, No without it), which is
        // where the lookups below read the id.
        cells.first()->setData(BET_ID_ROLE, QVariant::fromValue<qlonglong>(bet.id));
        for (int column = 0; column < cells.size(); ++column) {
            // The tool tip is put on every cell, so hovering anywhere on the row shows why the bet
            // stays open.
            if (!entry.problem.empty())
                cells[column]->setToolTip(to_qt(entry.problem));
            table->setItem(row, column, cells[column]);
        }
    }
}

// Gives 0 when there is no current row, no item in column 0, or no selection, since a table can
// keep a current row after its selection is cleared.
int64_t selected_bet_id(const QTableWidget* table) {
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, 0) || table->selectedItems().isEmpty())
        return 0;
    return table->item(row, 0)->data(BET_ID_ROLE).toLongLong();
}

// A linear scan that relies on every row having a column-0 item, as fill_bets_table provides; an
// id not found leaves the selection as it was.
void select_bet(QTableWidget* table, int64_t id) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->data(BET_ID_ROLE).toLongLong() == id) {
            table->selectRow(row);
            table->setCurrentCell(row, 0);
            return;
        }
}

// "bet" is singular only for exactly one bet.
QString totals_text(const LedgerTotals& totals) {
    QString text = QStringLiteral("%1 %2: %3 won, %4 lost, %5 void, %6 open.")
                       .arg(totals.bets)
                       .arg(totals.bets == 1 ? QStringLiteral("bet") : QStringLiteral("bets"))
                       .arg(totals.won)
                       .arg(totals.lost)
                       .arg(totals.void_bets)
                       .arg(totals.open);
    // A ROI of 0.9166 becomes "+91.7%", a negative one takes only its own minus sign, and a total
    // with no ROI shows "-".
    text += QStringLiteral(" Staked %1 points, P/L %2, ROI %3.")
                .arg(decimals(totals.stakes), to_qt(points_text(totals.profit)),
                     totals.roi()
                         ? (*totals.roi() >= 0 ? QStringLiteral("+") : QString()) +
                               QString::number(*totals.roi() * 100, 'f', 1) + QStringLiteral("%")
                         : QStringLiteral("-"));
    return text;
}

} // namespace gallopex::ui
