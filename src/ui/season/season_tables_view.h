// The season figures as table widgets: the summary as label and value, and every table
// of figures one below the other, each under its title and headings, in one scrolling
// list that the keyboard walks row by row.
#pragma once

#include "analysis/season_figures.h"

class QTableWidget;

namespace gallopex::ui {

// Empty tables set up for the figures: read only, rows selected whole, no grid headers.
QTableWidget* make_summary_table(QWidget* parent);
QTableWidget* make_figures_table(QWidget* parent);

void fill_summary(QTableWidget* table, const SeasonFigures& figures);
void fill_figures(QTableWidget* table, const SeasonFigures& figures);

} // namespace gallopex::ui
