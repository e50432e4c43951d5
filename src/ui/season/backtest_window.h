// The back-tester over the season the season figures read: how a way of betting would have
// done, filtered by course, dates, runners, rank, the top rated's lead, SP band, value at
// SP by each race's walk-forward chance, and which bets (every rated runner at one point,
// the suggested bets, or the user's own), at the exchange's commission given. The money
// columns of all the races, of the days before the hold-out and of the hold-out (the latest
// quarter of the days) side by side, the bank at SP and at the exchange's price through the
// chart module, and the warnings; filters saved in the book by name, chosen, replaced and
// deleted; the results exported as the CSV that gallopex-cli backtest writes. Each change
// of a filter runs the back-test again, on a thread of its own with a progress bar.
//
// Opened from the season figures window, over the season it read; a new reading there
// comes here too.
#pragma once

#include "analysis/backtest.h"
#include "platform/platform.h"
#include "ui/season/read_season.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace gallopex::ui {

class BackgroundWork;

class BacktestWindow : public QMainWindow {
    Q_OBJECT
public:
    BacktestWindow(std::shared_ptr<const ReadSeason> season, Platform& platform, QWidget* parent);
    ~BacktestWindow() override;

    // A new reading of the season: the back-test again over it.
    void set_season(std::shared_ptr<const ReadSeason> season);

    // The filters the controls set, and the controls set to `filters`.
    BacktestFilters filters() const;
    void set_filters(const BacktestFilters& filters);
    // The exchange's commission of the box, as a fraction.
    double commission_fraction() const;

    // Runs the back-test of the controls now (after the one running, if any).
    void run();
    void cancel_work();
    // The controls' filters saved in the book under the name typed in the saved filters'
    // box (a name saved already is replaced after a question).
    void save_filters();
    // The saved filters named in the box deleted from the book, after a question.
    void delete_filters();
    // The controls set to the saved filters at `index` of the box, and run.
    void use_saved(int index);
    void export_csv();

    bool working() const;
    // The back-test shown, once one has run.
    const std::optional<BacktestResult>& result() const { return result_; }
    const std::vector<SavedFilters>& saved() const { return saved_; }

    QComboBox* saved_box() const { return saved_box_; }
    QPushButton* save_button() const { return save_button_; }
    QPushButton* delete_button() const { return delete_button_; }
    QComboBox* course() const { return course_; }
    QCheckBox* from_box() const { return from_; }
    QDateEdit* from_date() const { return from_date_; }
    QCheckBox* to_box() const { return to_; }
    QDateEdit* to_date() const { return to_date_; }
    QSpinBox* runners_from() const { return runners_from_; }
    QSpinBox* runners_to() const { return runners_to_; }
    QSpinBox* rank_from() const { return rank_from_; }
    QSpinBox* rank_to() const { return rank_to_; }
    QSpinBox* lead_from() const { return lead_from_; }
    QSpinBox* lead_to() const { return lead_to_; }
    QComboBox* sp_from() const { return sp_from_; }
    QComboBox* sp_to() const { return sp_to_; }
    QCheckBox* value_box() const { return value_; }
    QDoubleSpinBox* value_percent() const { return value_percent_; }
    QComboBox* bets() const { return bets_; }
    QDoubleSpinBox* commission() const { return commission_; }
    QLabel* status() const { return status_; }
    QLabel* summary() const { return summary_; }
    QLabel* warnings() const { return warnings_; }
    QTableWidget* money() const { return money_; }
    QChartView* bank_chart() const;
    QTabWidget* tabs() const { return tabs_; }

signals:
    // A back-test has finished (or was stopped) and what it found is on screen.
    void backtest_shown();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Job;

    void build_menus();
    QWidget* build_filters(QWidget* parent);
    // Filters changed: the back-test runs again once the user has paused.
    void schedule_run();
    void poll_progress();
    void work_finished();
    void set_working(bool on);
    void fill_courses();
    void set_dates_to_season();
    void read_saved();
    void fill_saved(const QString& chosen);
    const SavedFilters* saved_named(const QString& name) const;
    void show_result();

    std::shared_ptr<const ReadSeason> season_;
    Platform& platform_;
    std::shared_ptr<Job> job_;
    BackgroundWork* work_ = nullptr;
    QTimer* pause_ = nullptr;
    bool run_again_ = false;
    // Each race's walk-forward beta over season_, once the value filter needed them.
    std::shared_ptr<const std::vector<std::optional<double>>> betas_;
    std::optional<BacktestResult> result_;
    BacktestFilters result_filters_; // the filters result_ was run with
    std::vector<SavedFilters> saved_;
    QString saved_problem_; // why the saved filters could not be read

    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QComboBox* saved_box_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QComboBox* course_ = nullptr;
    QCheckBox* from_ = nullptr;
    QDateEdit* from_date_ = nullptr;
    QCheckBox* to_ = nullptr;
    QDateEdit* to_date_ = nullptr;
    QSpinBox* runners_from_ = nullptr;
    QSpinBox* runners_to_ = nullptr;
    QSpinBox* rank_from_ = nullptr;
    QSpinBox* rank_to_ = nullptr;
    QSpinBox* lead_from_ = nullptr;
    QSpinBox* lead_to_ = nullptr;
    QComboBox* sp_from_ = nullptr;
    QComboBox* sp_to_ = nullptr;
    QCheckBox* value_ = nullptr;
    QDoubleSpinBox* value_percent_ = nullptr;
    QComboBox* bets_ = nullptr;
    QDoubleSpinBox* commission_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* warnings_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* money_ = nullptr;
    QLabel* money_note_ = nullptr;
    QWidget* bank_chart_ = nullptr; // made by the chart module
    QAction* export_action_ = nullptr;
    QAction* run_action_ = nullptr;
};

} // namespace gallopex::ui
