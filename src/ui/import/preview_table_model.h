// The rows of an import preview as a Qt table model: each row's cells, its problem as a
// tool tip, a tint for the rows left out and the runners that come in unrated, and
// numbers that sort as numbers (Qt::UserRole).
#pragma once

#include "import/import_preview.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace gallopex::ui {

class PreviewTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SORT_ROLE = Qt::UserRole;
    // The file's line of the row, for finding a problem's row.
    static constexpr int LINE_ROLE = Qt::UserRole + 1;

    explicit PreviewTableModel(QObject* parent = nullptr);

    void set_preview(const ImportPreview& preview);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ImportPreview preview_;
};

// Sorts numbers as numbers, before the texts of the same column ("not rated"), and texts
// without regard to case.
class PreviewSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PreviewSortModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace gallopex::ui
