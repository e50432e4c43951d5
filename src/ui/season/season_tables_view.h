// The season figures as table widgets: the summary as label and value, and every table
// of figures one below the other, each under its title and headings, in one scrolling
// list that the keyboard walks row by row. With the book, the money columns beside the
// rows, and the money's own tables in a table of their own.
#pragma once

#include "analysis/money_figures.h"
#include "analysis/season_figures.h"

class QTableWidget;

namespace gallopex::ui {

// Empty tables set up for the figures: read only, rows selected whole, no grid headers.
QTableWidget* make_summary_table(QWidget* parent);
QTableWidget* make_figures_table(QWidget* parent);

void fill_summary(QTableWidget* table, const SeasonFigures& figures);
// With `money`, each table whose rows have money gains the money columns.
void fill_figures(QTableWidget* table, const SeasonFigures& figures,
                  const MoneyFigures* money = nullptr);

// The money's own tables: each rank, the suggested bets, the top rated beside the SP
// favourite, the top rated by SP.
QTableWidget* make_money_table(QWidget* parent);
void fill_money(QTableWidget* table, const MoneyFigures& money);

} // namespace gallopex::ui
