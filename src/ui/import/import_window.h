// The import window: what a race card (or a results sheet) will add to the database,
// shown before anything changes. A table of its rows (sortable by any column; the rows
// left out and the runners that come in unrated tinted, each with its problem), the
// problems by line number, the totals, and Import, Cancel and "Paste from the Clipboard"
// (a selection copied from a spreadsheet arrives as tab-separated text).
//
// It runs beside the main window, which stays locked (`window_level` 1) until it closes.
#pragma once

#include "import/card_plan.h"
#include "import/import_preview.h"
#include "import/results_plan.h"
#include "model/model.h"
#include "platform/platform.h"
#include "ui/import/import_kind.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;

namespace gallopex::ui {

class PreviewSortModel;
class PreviewTableModel;

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    // Texts longer than this are read with a progress dialog that can cancel the reading.
    static constexpr std::size_t LARGE_TEXT = 256 * 1024;

    ImportWindow(Model& model, Platform& platform, ImportKind kind, QWidget* parent);
    ~ImportWindow() override;

    // Reads `bytes` (a file's content, or the clipboard's text as UTF-8) as the card or
    // sheet to preview; `source` says where it came from (a file's name, its whole path in
    // `source_tip`).
    void load(std::string_view bytes, const QString& source, const QString& source_tip = {});

    // Import: puts what the preview shows into the database and closes the window.
    void import_now();
    // "Paste from the Clipboard": the clipboard's text becomes the card to preview.
    void paste();

    // Called after Import has changed the database, with the position of the card's
    // first new meeting (0 for results).
    std::function<void(int16_t first_meeting)> on_imported;
    // Called once when the window closes, imported or not.
    std::function<void()> on_closed;

    const ImportPreview& preview() const { return preview_; }
    QTableView* table() const { return table_; }
    QListWidget* problems() const { return problems_; }
    QLabel* totals() const { return totals_; }
    QLabel* refusal() const { return refusal_; }
    QPushButton* import_button() const { return import_; }
    QPushButton* paste_button() const { return paste_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_preview();
    void fit_columns();
    void go_to_problem(QListWidgetItem* item);

    Model& model_;
    Platform& platform_;
    ImportKind kind_;
    std::optional<CardPlan> card_;
    std::optional<ResultsPlan> results_;
    ImportPreview preview_;

    QLabel* source_ = nullptr;
    QLabel* refusal_ = nullptr;
    QLabel* ignored_ = nullptr;
    QTableView* table_ = nullptr;
    QListWidget* problems_ = nullptr;
    QLabel* totals_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* cancel_ = nullptr;
    PreviewTableModel* rows_ = nullptr;
    PreviewSortModel* sorted_ = nullptr;
    bool closed_ = false;
};

} // namespace gallopex::ui
