// The ledger: every bet of the book, settled against the saved evenings of its folder and
// the database open in the program, with filters (dates, course, settled or open, own or
// suggested), the totals and the bank of the bets shown, their export as CSV, and a bet
// changed or deleted after a question. The evenings are read on a thread of their own, with
// a progress bar and Cancel.
//
// Opened from the main window's Graph menu, it locks the main window as the season figures
// do and gives it back as it was when it closes.
#pragma once

#include "analysis/bet_ledger.h"
#include "model/model.h"
#include "platform/platform.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace gallopex::ui {

class BackgroundWork;

class LedgerWindow : public QMainWindow {
    Q_OBJECT
public:
    // `model` is copied: the bets are settled against the database as it is now.
    LedgerWindow(const Model& model, Platform& platform, QWidget* parent);
    ~LedgerWindow() override;

    void read_again();
    void choose_folder();
    void cancel_reading();
    void change_bet();
    void delete_bet();
    void export_csv();
    // The filter of the controls, and the bets it lets through, in running order.
    LedgerFilter filter() const;
    std::vector<const LedgerBet*> shown() const;

    bool reading() const;
    const std::vector<LedgerBet>& ledger() const { return ledger_; }
    QTableWidget* bets() const { return bets_; }
    QLabel* totals() const { return totals_; }
    QLabel* status() const { return status_; }
    QChartView* bank_chart() const;
    QCheckBox* from_box() const { return from_; }
    QDateEdit* from_date() const { return from_date_; }
    QCheckBox* to_box() const { return to_; }
    QDateEdit* to_date() const { return to_date_; }
    QComboBox* course() const { return course_; }
    QComboBox* state() const { return state_; }
    QComboBox* origin() const { return origin_; }
    QTabWidget* tabs() const { return tabs_; }

signals:
    // A reading has finished (or was cancelled) and its bets are on screen.
    void ledger_shown();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Job;

    void build_menus();
    QWidget* build_top(QWidget* parent);
    QWidget* build_filters(QWidget* parent);
    void set_reading(bool on);
    void poll_progress();
    void reading_finished();
    void fill_courses();
    // The table, the totals and the bank of the bets the filter lets through.
    void show_ledger();
    LedgerBet* selected_entry();

    std::unique_ptr<Model> model_;
    Platform& platform_;
    std::string folder_;
    bool started_ = false;
    std::shared_ptr<Job> job_;
    BackgroundWork* work_ = nullptr;
    std::vector<LedgerBet> ledger_;

    QLabel* folder_label_ = nullptr;
    QPushButton* read_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* from_ = nullptr;
    QDateEdit* from_date_ = nullptr;
    QCheckBox* to_ = nullptr;
    QDateEdit* to_date_ = nullptr;
    QComboBox* course_ = nullptr;
    QComboBox* state_ = nullptr;
    QComboBox* origin_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* bets_ = nullptr;
    QWidget* bank_chart_ = nullptr; // made by the chart module
    QLabel* totals_ = nullptr;
    QPushButton* change_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QAction* read_action_ = nullptr;
    QAction* choose_action_ = nullptr;
    QAction* export_action_ = nullptr;
    QAction* change_action_ = nullptr;
    QAction* delete_action_ = nullptr;
};

} // namespace gallopex::ui
