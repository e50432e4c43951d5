// The import window: what a race card (or a results sheet) will add to the database,
// shown before anything changes. A table of its rows (sortable by any column; the rows
// left out and the runners that come in unrated tinted, each with its problem), the
// problems by line number, the totals, and Import, Cancel, "Choose File..." and "Paste
// from the Clipboard" (a selection copied from a spreadsheet arrives as tab-separated
// text). It opens with the file dialog over it; without a file it waits, empty, for one
// or for the clipboard.
//
// A card is read on a thread of its own, with a progress bar and Stop Reading (or
// Escape): the window stays responsive however odd the card. The database is only read
// there (a copy of it, for results) and changed here, by Import.
//
// When the folder of saved evenings is known, the prices go into its book too (the card's
// odds as forecast prices; the results sheet's starting and exchange prices and outcome
// codes), as "Keep the prices in the book" says: ticked when the folder holds a book. The
// book is written after the database is changed, in one write; a book that cannot be
// written stops the import before anything changes.
//
// A card's rated runners show their fair price beside the rating when the book keeps a fit of
// the chance model.
//
// It runs beside the main window, which stays locked (`window_level` 1) until it closes.
#pragma once

#include "analysis/race_fair_prices.h"
#include "book/book.h"
#include "import/card_plan.h"
#include "import/import_preview.h"
#include "import/results_plan.h"
#include "model/book_records.h"
#include "model/model.h"
#include "platform/platform.h"
#include "ui/import/import_kind.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class QThread;
class QTimer;
class QVBoxLayout;

namespace gallopex::ui {

class PreviewSortModel;
class PreviewTableModel;

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    // The settings key of the folder the file dialog opens in: that of the last file
    // chosen for an import, cards or results.
    static constexpr const char* FOLDER_SETTING = "import/folder";

    ImportWindow(Model& model, Platform& platform, ImportKind kind, QWidget* parent);
    ~ImportWindow() override;

    // "Choose File...": the file dialog, in the folder of the last import; the file chosen
    // is read as the card to preview. Cancel there leaves the window as it was.
    void choose_file();
    // Reads the file at `path` as the card (or sheet) to preview, in the background. A
    // file that cannot be read is a File Error; the preview stays as it was.
    void load_file(const std::string& path);
    // Reads `bytes` (the clipboard's text as UTF-8) the same way; `source` says where they
    // came from.
    void load(std::string bytes, const QString& source);
    // "Paste from the Clipboard": the clipboard's text becomes the card to preview.
    void paste();
    // Stops a reading: the preview stays as it was before it.
    void stop_reading();
    bool reading() const { return thread_ != nullptr; }

    // Import: puts what the preview shows into the database and closes the window.
    void import_now();

    const ImportPreview& preview() const { return preview_; }
    QTableView* table() const { return table_; }
    QListWidget* problems() const { return problems_; }
    QLabel* totals() const { return totals_; }
    QLabel* refusal() const { return refusal_; }
    QPushButton* import_button() const { return import_; }
    QPushButton* paste_button() const { return paste_; }
    QCheckBox* keep_prices() const { return keep_prices_; }
    // Whether Import writes the prices to the book.
    bool keeps_prices() const;

    void done(int result) override;

signals:
    // Import has changed the database: `first_meeting` is the position of the card's first
    // new meeting (0 for results), `card_folder` the folder of the card's file (empty for
    // results and for the clipboard).
    void imported(int16_t first_meeting, const std::string& card_folder);
    // The window has closed, imported or not; said once.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape while a card is read stops the reading; otherwise it closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Reading;

    void build();
    void add_texts(QVBoxLayout* layout);
    QSplitter* make_preview();
    QStackedWidget* make_status();
    QHBoxLayout* make_buttons();
    void add_shortcuts();
    void start_reading(std::shared_ptr<Reading> reading);
    void poll_progress();
    void finish_reading();
    // The preview of a reading that has finished takes the place of the one shown.
    void show_reading(Reading& reading);
    void join_thread();
    void set_reading(bool on);
    void show_preview();
    void fit_columns();
    void go_to_problem(QListWidgetItem* item);
    // The prices for the book as the preview stands (the card's forecasts, or the sheet's).
    BookWrite book_records() const;
    bool can_import_now() const;
    // The same source read again: whether the book's columns are read changes the preview.
    void read_again();
    // The chance model's fit from the book, for the cards' fair prices.
    void read_fair_price_model();

    Model& model_;
    Platform& platform_;
    ImportKind kind_;
    std::optional<CardPlan> card_;
    std::optional<ResultsPlan> results_;
    ImportPreview preview_;
    std::string card_file_;     // the file the preview came from; empty for the clipboard
    std::string book_folder_;   // the folder of saved evenings; empty when none is known
    FairPriceModel fair_model_; // no beta: no fair prices
    // The last source read, for reading it again.
    std::string last_path_;
    std::string last_bytes_;
    QString last_source_;

    std::shared_ptr<Reading> reading_;
    QThread* thread_ = nullptr;
    QTimer* poll_ = nullptr;

    QLabel* source_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* refusal_ = nullptr;
    QLabel* ignored_ = nullptr;
    QTableView* table_ = nullptr;
    QListWidget* problems_ = nullptr;
    QStackedWidget* status_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* progress_label_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QCheckBox* keep_prices_ = nullptr;
    PreviewTableModel* rows_ = nullptr;
    PreviewSortModel* sorted_ = nullptr;
    bool closed_ = false;
};

} // namespace gallopex::ui
