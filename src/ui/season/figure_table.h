// The tables of figures of the windows over a season (the model's checks, the back-tester):
// read only, with column headings, rows chosen whole, Tab leaving the table as in a form.
// Each row is a label on the left and its figures to the right; the columns of words, or
// without any the figures' columns, share the width left by the labels.
#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace gallopex::ui {

// A table of `headings`, its first column the rows' labels, named `name`. The columns of
// `text_columns` hold words, set to the left like the labels; the others figures, to the
// right.
QTableWidget* make_figure_table(QWidget* parent, const QStringList& headings, const char* name,
                                const QList<int>& text_columns = {});

// The table's rows: a label and its figures each.
struct FigureRow {
    QString label;
    QStringList figures;
};
void fill_figure_table(QTableWidget* table, const QList<FigureRow>& rows);

// Holds the table at the height of its rows, so that a short table never scrolls.
void fit_table_height(QTableWidget* table);

} // namespace gallopex::ui
