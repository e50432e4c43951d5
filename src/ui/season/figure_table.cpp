/*
 * Builds read-only tables whose first column holds the rows' labels and whose other columns hold
 * either words or figures. make_figure_table stores the list of word columns on the table itself,
 * so that fill_figure_table, given only the table, sets each cell's alignment the same way as its
 * heading. Fill the table before calling fit_table_height, since that adds up the rows the table
 * has at the time of the call.
 */
#include "ui/season/figure_table.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVariant>

namespace gallopex::ui {

namespace {

// Where the table keeps its columns of words.
constexpr const char* TEXT_COLUMNS = "gallopex_text_columns";

// Left for the labels and for any listed column, right for all others. A table made elsewhere has
// no such property, so the list reads as empty and only column 0 is set to the left.
Qt::Alignment alignment_of(const QTableWidget* table, int column) {
    const QList<int> text = table->property(TEXT_COLUMNS).value<QList<int>>();
    return (column == 0 || text.contains(column) ? Qt::AlignLeft : Qt::AlignRight) |
           Qt::AlignVCenter;
}

} // namespace

QTableWidget* make_figure_table(QWidget* parent, const QStringList& headings, const char* name,
                                const QList<int>& text_columns) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    // Kept as a property so that the alignment can be worked out again whenever rows are filled.
    table->setProperty(TEXT_COLUMNS, QVariant::fromValue(text_columns));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // The rows are sized from the font's line height: never less than two points over a line, and
    // six over it by default.
    const int line = table->fontMetrics().height();
    table->verticalHeader()->setMinimumSectionSize(line + 2);
    table->verticalHeader()->setDefaultSectionSize(line + 6);
    // With four columns and word column 2, columns 0, 1 and 3 fit their contents and column 2
    // stretches; with no word columns, every column but 0 stretches.
    QHeaderView* header = table->horizontalHeader();
    // The width left by the labels goes to the words where there are any, else to the
    // figures.
    for (int column = 0; column < headings.size(); ++column)
        header->setSectionResizeMode(
            column, column == 0 || (!text_columns.isEmpty() && !text_columns.contains(column))
                        ? QHeaderView::ResizeToContents
                        : QHeaderView::Stretch);
    for (int column = 0; column < headings.size(); ++column) {
        auto* heading = new QTableWidgetItem(headings[column]);
        heading->setTextAlignment(alignment_of(table, column));
        table->setHorizontalHeaderItem(column, heading);
    }
    return table;
}

void fill_figure_table(QTableWidget* table, const QList<FigureRow>& rows) {
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // value() gives an empty string where a row has fewer figures than the table has
            // columns; figures beyond the last column are not shown.
            auto* item =
                new QTableWidgetItem(c == 0 ? rows[r].label : rows[r].figures.value(c - 1));
            item->setTextAlignment(alignment_of(table, c));
            // Words too long for their column are read whole in their tip.
            if (c > 0 && (alignment_of(table, c) & Qt::AlignLeft))
                item->setToolTip(item->text());
            table->setItem(r, c, item);
        }
    }
}

void fit_table_height(QTableWidget* table) {
    // The frame on both sides, the headings and every row: the exact height of the rows present
    // now, so rows added later would be cut off, with no scroll bar to reach them.
    int height = 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    table->setFixedHeight(height);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace gallopex::ui
