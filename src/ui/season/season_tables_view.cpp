/*
 * Lays out the season and money figures in plain table widgets. The headers are hidden: each
 * stacked table carries its own title row, spanning the width over a light yellow, and its own
 * bold row of headings. add_title and add_row only ever append at the bottom. Every fill function
 * empties the table first and rebuilds it whole, so a new reading replaces what was shown.
 */
#include "ui/season/season_tables_view.h"

#include "analysis/money_tables.h"
#include "analysis/season_tables.h"
#include "qt_text/latin1.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <optional>

namespace gallopex::ui {

namespace {

// fill_figures puts the money columns after these five.
constexpr int COLUMNS = 5; // the label, then races, won, strike rate, interval

const QColor TITLE_BACKGROUND(255, 255, 192); // the program's light yellow

// Shared by every table here; the callers choose the resize modes and the names.
QTableWidget* make_table(QWidget* parent, int columns) {
    auto* table = new QTableWidget(0, columns, parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setTabKeyNavigation(false); // Tab leaves the table, as in a form
    // Rows as close as a list's.
    const int line = table->fontMetrics().height();
    table->verticalHeader()->setMinimumSectionSize(line + 2);
    table->verticalHeader()->setDefaultSectionSize(line + 6);
    return table;
}

// Every cell is centred vertically, whatever its horizontal alignment.
QTableWidgetItem* cell(const QString& text, bool bold, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// The cells go to columns 1 onward, in order; with fewer cells than columns the rest of the row
// stays empty, as for "No race.".
void add_row(QTableWidget* table, const QString& label, const std::vector<std::string>& cells,
             bool bold) {
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, cell(label, bold, Qt::AlignLeft));
    for (size_t c = 0; c < cells.size(); ++c)
        table->setItem(row, static_cast<int>(c) + 1, cell(to_qt(cells[c]), bold, Qt::AlignRight));
}

void add_title(QTableWidget* table, const QString& title) {
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem* item = cell(title, true, Qt::AlignLeft);
    item->setBackground(TITLE_BACKGROUND);
    table->setItem(row, 0, item);
    // The title takes the whole row instead of sitting in the label column.
    table->setSpan(row, 0, 1, table->columnCount());
}

} // namespace

QTableWidget* make_summary_table(QWidget* parent) {
    QTableWidget* table = make_table(parent, 2);
    table->setObjectName(QStringLiteral("season_summary"));
    // The labels' column fits the labels, and the values take the rest of the width.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    // A display: the same figures are in the saved tables. The keyboard goes past it.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

QTableWidget* make_figures_table(QWidget* parent) {
    QTableWidget* table = make_table(parent, COLUMNS);
    table->setObjectName(QStringLiteral("season_tables"));
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

void fill_summary(QTableWidget* table, const SeasonFigures& figures) {
    // Emptied first, so the rows of the last reading do not stay below the new ones.
    table->setRowCount(0);
    for (const SummaryLine& line : season_summary(figures)) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, cell(to_qt(line.label), true, Qt::AlignLeft));
        table->setItem(row, 1, cell(to_qt(line.value), false, Qt::AlignLeft));
    }
}

void fill_figures(QTableWidget* table, const SeasonFigures& figures, const MoneyFigures* money) {
    table->setRowCount(0);
    // Spans belong to positions, not rows, so an old title's span would otherwise merge the cells
    // of whatever new row lands at its index.
    table->clearSpans();
    // The money columns are added only when money is given; without it the table falls back to
    // five columns.
    table->setColumnCount(COLUMNS + (money ? static_cast<int>(MONEY_HEADINGS.size()) : 0));
    const std::vector<SeasonTable> tables = season_tables(figures);
    // beside[t][r] stands beside tables[t].rows[r], and is empty where that row has no money.
    std::vector<std::vector<std::optional<MoneyTally>>> beside;
    if (money)
        beside = money_beside_season_tables(figures, *money);
    // Rows without money get empty cells, so the rows with money still line up under their
    // headings.
    const std::vector<std::string> no_money(MONEY_HEADINGS.size(), "");
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const SeasonTable& figures_table = tables[t];
        if (t > 0)
            table->insertRow(table->rowCount()); // a blank line between tables
        // The money headings and cells appear only in tables where at least one row has money; the
        // other tables leave those columns blank.
        const bool has_money =
            money && std::any_of(beside[t].begin(), beside[t].end(),
                                 [](const std::optional<MoneyTally>& tally) { return tally; });
        add_title(table, to_qt(figures_table.title));
        std::vector<std::string> headings = TALLY_HEADINGS;
        if (has_money)
            headings.insert(headings.end(), MONEY_HEADINGS.begin(), MONEY_HEADINGS.end());
        add_row(table, to_qt(figures_table.label_heading), headings, true);
        for (std::size_t r = 0; r < figures_table.rows.size(); ++r) {
            const TallyRow& row = figures_table.rows[r];
            std::vector<std::string> cells = tally_cells(row.tally);
            if (has_money) {
                const std::vector<std::string> more =
                    beside[t][r] ? money_cells(*beside[t][r]) : no_money;
                cells.insert(cells.end(), more.begin(), more.end());
            }
            add_row(table, to_qt(row.label), cells, false);
        }
        // A table without rows still shows its title and headings, then this line.
        if (figures_table.rows.empty())
            add_row(table, QStringLiteral("No race."), {}, false);
    }
}

QTableWidget* make_money_table(QWidget* parent) {
    QTableWidget* table = make_table(parent, 1 + static_cast<int>(MONEY_HEADINGS.size()));
    table->setObjectName(QStringLiteral("season_money"));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

void fill_money(QTableWidget* table, const MoneyFigures& money) {
    table->setRowCount(0);
    table->clearSpans();
    bool first = true;
    // The first table gets no blank row above it; each later one does.
    for (const MoneyTable& money_table : money_tables(money)) {
        if (!first)
            table->insertRow(table->rowCount());
        first = false;
        add_title(table, to_qt(money_table.title));
        add_row(table, to_qt(money_table.label_heading), MONEY_HEADINGS, true);
        for (const MoneyRow& row : money_table.rows)
            add_row(table, to_qt(row.label), money_cells(row.tally), false);
        if (money_table.rows.empty())
            add_row(table, QStringLiteral("No race."), {}, false);
    }
}

} // namespace gallopex::ui
