// Bets as a table: the prices window lists a race's bets, the ledger every bet with its
// race. A row keeps its bet's id, so that the commands on the selected row find the bet.
#pragma once

#include "analysis/bet_ledger.h"

#include <QString>

#include <cstdint>
#include <vector>

class QTableWidget;
class QWidget;

namespace gallopex::ui {

// `with_race`: the bet's date, time and meeting come first.
QTableWidget* make_bets_table(QWidget* parent, bool with_race);
// One row per bet, in the order given; a bet that stays open for a reason says why in its
// tool tip and its last column.
void fill_bets_table(QTableWidget* table, const std::vector<const LedgerBet*>& bets,
                     bool with_race);
// The id of the bet on the selected row, or 0.
int64_t selected_bet_id(const QTableWidget* table);
// Selects the row of the bet `id`, if it is there.
void select_bet(QTableWidget* table, int64_t id);

// "3 bets: 1 won, 1 lost, 0 void, 1 open. Staked 3.00 points, P/L +2.75, ROI +91.7%."
QString totals_text(const LedgerTotals& totals);

} // namespace gallopex::ui
