// The season figures window: how the ratings have done over the open database and every
// database file of a folder the user chooses (remembered between runs). The files are read
// on a thread of their own while a progress bar runs and Cancel stops it; the window shows
// the summary, the tables and a chart of strike rate by rank with its intervals, lists the
// files skipped, and prints the figures, saves them as PDF and saves the tables as CSV.
//
// When the folder holds the book, the figures are in money too: the money columns beside
// the tables' rows, the money's own tables at the exchange's commission (the book's
// setting, changed here), and the bank chart of the suggested bets and the user's own.
//
// Its Analyse menu opens, over the same evenings and book, the model's chances and checks
// and the back-tester; a new reading goes to them too.
//
// Opened from the main window's Graph menu, it locks the main window as the graph does
// (`window_level` 1, entry commands off) and gives it back as it was when it closes.
#pragma once

#include "analysis/money_figures.h"
#include "analysis/season_figures.h"
#include "commands/book_reading.h"
#include "commands/evenings_book.h"
#include "commands/season_reading.h"
#include "import/season_money.h"
#include "model/model.h"
#include "platform/platform.h"
#include "printing/season_printout.h"
#include "ui/season/read_season.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QChartView;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace gallopex::ui {

class BackgroundWork;
class BacktestWindow;
class ChancesWindow;

class SeasonWindow : public QMainWindow {
    Q_OBJECT
public:
    // The settings key of the folder read, remembered between runs.
    static constexpr const char* FOLDER_SETTING = EVENINGS_FOLDER_SETTING;

    // `model` is copied: the figures are read from the database as it is now. The window
    // stays above `parent`, the main window.
    SeasonWindow(const Model& model, Platform& platform, QWidget* parent);
    ~SeasonWindow() override;

    // Reads the open database and the folder again, in the background.
    void read_again();
    // The folder dialog; a folder chosen is remembered and read.
    void choose_folder();
    // Stops the reading after the file being read; the figures show what was read.
    void cancel_reading();

    void print();
    void save_pdf();
    void save_csv();
    // The exchange's commission in percent: the money figures again, and the book keeps it.
    void set_commission(double percent);
    // The windows over the season read (raised when open already).
    void open_chances();
    void open_backtest();

    bool reading() const;
    const std::string& folder() const { return folder_; }
    // The figures shown, once a reading has finished.
    const std::optional<SeasonFigures>& figures() const { return figures_; }
    SeasonPrintContent print_content() const;
    // The money, when the folder's book was read with the figures.
    const std::optional<MoneyFigures>& money_figures() const { return money_figures_; }
    const SeasonMoney* money() const;
    // The season read last, for the windows over it; none before a reading has finished.
    std::shared_ptr<const ReadSeason> season() const { return season_; }
    // The windows over the season, while they are open.
    ChancesWindow* chances_window() const;
    BacktestWindow* backtest_window() const;

    QTableWidget* tables() const { return tables_; }
    QTableWidget* summary() const { return summary_; }
    // The chart's view; null when the season chart module could not be loaded.
    QChartView* chart() const;
    QListWidget* skipped() const { return skipped_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* status() const { return status_; }
    QTabWidget* tabs() const { return tabs_; }
    QWidget* money_page() const { return money_page_; }
    QTableWidget* money_table() const { return money_table_; }
    QDoubleSpinBox* commission() const { return commission_; }
    QLabel* book_label() const { return book_label_; }
    QListWidget* refused() const { return refused_; }
    QChartView* bank_chart() const;

signals:
    // A reading has finished (or was cancelled) and its figures are on screen.
    void figures_shown();
    // The window has closed.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Job;

    void build_menus();
    QWidget* build_top(QWidget* parent);
    QWidget* build_money_page(QWidget* parent);
    void set_reading(bool reading);
    void poll_progress();
    void reading_finished();
    void show_figures(const SeasonFigures& figures);
    void show_skipped(const std::vector<SkippedFile>& skipped);
    // The money's tables, its bank chart and the prices not used; hidden without a book.
    void show_money();
    void show_book_state(const QString& state);
    std::string open_database_name() const;
    std::optional<std::string> choose_file_to_save(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& extension);

    std::unique_ptr<Model> model_; // the open database, as it was when the window opened
    Platform& platform_;
    std::string folder_;
    bool started_ = false;

    std::shared_ptr<Job> job_;
    BackgroundWork* work_ = nullptr;
    std::optional<SeasonFigures> figures_;
    std::vector<SkippedFile> skipped_files_;
    std::string read_from_;
    // The evenings and the book read with the figures: the money, when the book was read,
    // and the races of the windows over the season.
    std::shared_ptr<ReadSeason> season_;
    std::optional<MoneyFigures> money_figures_;
    QPointer<ChancesWindow> chances_window_;
    QPointer<BacktestWindow> backtest_window_;

    QLabel* folder_label_ = nullptr;
    QPushButton* choose_button_ = nullptr;
    QPushButton* read_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* tables_ = nullptr;
    // The charts' views (made by the chart module), or, without the module, lines saying so.
    QWidget* chart_ = nullptr;
    QWidget* money_page_ = nullptr;
    QLabel* book_label_ = nullptr;
    QDoubleSpinBox* commission_ = nullptr;
    QTableWidget* money_table_ = nullptr;
    QLabel* money_note_ = nullptr;
    QListWidget* refused_ = nullptr;
    QWidget* bank_chart_ = nullptr;
    QListWidget* skipped_ = nullptr;
    QAction* print_action_ = nullptr;
    QAction* pdf_action_ = nullptr;
    QAction* csv_action_ = nullptr;
    QAction* choose_action_ = nullptr;
    QAction* read_action_ = nullptr;
    QAction* chances_action_ = nullptr;
    QAction* backtest_action_ = nullptr;
};

} // namespace gallopex::ui
