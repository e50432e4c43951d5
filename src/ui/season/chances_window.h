// The model's chances and checks over the season the season figures read: the ratings
// turned into chances of winning and fitted on every race they can be (beta, the races, the
// log loss in sample), the fit with the market's starting prices (beta on the ratings and
// on ln q), and the honest checks month by month on races the fit had not seen (the races
// predicted, the log loss beside the plain chance's and the market's, the Brier score, a
// plain sentence on whether the model beats the market, and the calibration table by bands
// of predicted chance). Fit Again works it all out afresh and keeps both fits in the book,
// as gallopex-cli model does. The work runs on a thread of its own, with a progress bar and
// Cancel.
//
// Opened from the season figures window, over the season it read; a new reading there
// comes here too.
#pragma once

#include "analysis/chance_figures.h"
#include "model/fit_records.h"
#include "platform/platform.h"
#include "ui/season/read_season.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace gallopex::ui {

class BackgroundWork;

class ChancesWindow : public QMainWindow {
    Q_OBJECT
public:
    ChancesWindow(std::shared_ptr<const ReadSeason> season, Platform& platform, QWidget* parent);
    ~ChancesWindow() override;

    // A new reading of the season: the figures again over it.
    void set_season(std::shared_ptr<const ReadSeason> season);
    // The figures worked out afresh, and both fits kept in the book.
    void fit_again();
    // Stops the work after its step; the figures shown stay as they were.
    void cancel_work();

    bool working() const;
    // The figures shown, once worked out.
    const std::optional<ChanceFigures>& figures() const { return figures_; }
    // The fits the book keeps, as last read.
    const std::vector<KeptFit>& kept_fits() const { return kept_; }

    QLabel* status() const { return status_; }
    QProgressBar* progress() const { return progress_; }
    QTableWidget* fits() const { return fits_; }
    QTableWidget* walk_forward() const { return walk_forward_; }
    QLabel* verdict() const { return verdict_; }
    QTableWidget* calibration() const { return calibration_; }
    QTableWidget* months() const { return months_; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* fit_button() const { return fit_button_; }

signals:
    // A piece of work has finished (or was stopped) and what it found is on screen.
    void checks_shown();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Job;

    void build_menus();
    void start(bool keep);
    void poll_progress();
    void work_finished();
    void set_working(bool on);
    void show_figures();
    // What the window says of where the figures come from and where the fits go.
    QString source_text() const;

    std::shared_ptr<const ReadSeason> season_;
    Platform& platform_;
    std::shared_ptr<Job> job_;
    BackgroundWork* work_ = nullptr;
    std::optional<ChanceFigures> figures_;
    std::vector<KeptFit> kept_;
    QString kept_problem_; // why the kept fits could not be read

    QLabel* source_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QTableWidget* fits_ = nullptr;
    QTableWidget* walk_forward_ = nullptr;
    QLabel* verdict_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* calibration_ = nullptr;
    QTableWidget* months_ = nullptr;
    QPushButton* fit_button_ = nullptr;
    QAction* fit_action_ = nullptr;
};

} // namespace gallopex::ui
