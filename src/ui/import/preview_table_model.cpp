/*
 * Serves a copy of an ImportPreview to Qt views as a flat table, one row per preview row and one
 * column per heading. set_preview swaps the whole copy inside a model reset, and data answers each
 * role from that copy: shown text, a sort key, the row's file line, the row's problem as a tool
 * tip, alignment and outcome colours. PreviewSortModel sits between this model and the view and
 * sorts on SORT_ROLE, so cells that carry a number sort by value and come before text cells.
 */
#include "ui/import/preview_table_model.h"

#include "qt_text/latin1.h"

#include <QColor>

namespace gallopex::ui {

namespace {

// The background tints mark LeftOut and Unrated rows. The grey text colour is for LeftOut and
// Unused rows, so Unused rows are greyed but not tinted.
const QColor LEFT_OUT_TINT(250, 222, 218);
const QColor UNRATED_TINT(252, 240, 200);
const QColor LEFT_OUT_TEXT(110, 110, 110);

} // namespace

PreviewTableModel::PreviewTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The preview is held by value, and the reset makes attached views and the sort proxy drop their
// indexes and ask again for every count and cell.
void PreviewTableModel::set_preview(const ImportPreview& preview) {
    beginResetModel();
    preview_ = preview;
    endResetModel();
}

int PreviewTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(preview_.rows.size());
}

int PreviewTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(preview_.headings.size());
}

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const PreviewRow& row = preview_.rows[static_cast<std::size_t>(index.row())];
    const PreviewCell& cell = row.cells[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return utf8_to_qt(cell.text);
    // A cell with a number gives that number rather than its text, so the sort proxy can tell
    // numbers from texts by the variant's type.
    case SORT_ROLE:
        if (cell.number)
            return *cell.number;
        return utf8_to_qt(cell.text);
    case LINE_ROLE:
        // The row's line is the number in its first cell, 0 when that cell has none; a row without
        // cells gives an empty variant.
        return row.cells.empty() ? QVariant() : QVariant(row.cells.front().number.value_or(0));
    case Qt::ToolTipRole: {
        // A problem_column below 0 means the preview has no problem column. Otherwise every cell
        // of the row shows the same tip: that row's problem text, or none when it is empty.
        const int problem = preview_.problem_column;
        if (problem < 0 || row.cells[static_cast<std::size_t>(problem)].text.empty())
            return {};
        return utf8_to_qt(row.cells[static_cast<std::size_t>(problem)].text);
    }
    case Qt::TextAlignmentRole:
        if (cell.number)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (row.outcome == RowOutcome::LeftOut)
            return LEFT_OUT_TINT;
        if (row.outcome == RowOutcome::Unrated)
            return UNRATED_TINT;
        return {};
    case Qt::ForegroundRole:
        if (row.outcome == RowOutcome::LeftOut || row.outcome == RowOutcome::Unused)
            return LEFT_OUT_TEXT;
        return {};
    default:
        return {};
    }
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    return utf8_to_qt(preview_.headings[static_cast<std::size_t>(section)]);
}

PreviewSortModel::PreviewSortModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(PreviewTableModel::SORT_ROLE);
}

// Numbers compare by value. A number against a text is less whatever its value, so 2.5 sorts
// before "not rated" in ascending order. Two texts compare without case, so "ascot" and "Ascot"
// count as equal.
bool PreviewSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool a_number = a.typeId() == QMetaType::Double;
    const bool b_number = b.typeId() == QMetaType::Double;
    if (a_number && b_number)
        return a.toDouble() < b.toDouble();
    if (a_number != b_number)
        return a_number;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace gallopex::ui

#include "moc_preview_table_model.cpp"
