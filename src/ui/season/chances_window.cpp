/*
 * Works out the season's chance figures on a thread of its own and shows them: the fits of the
 * ratings alone and with the market, their month-by-month walk-forward checks, the calibration
 * bands and the months, with the fits the book keeps. The constructor builds the tables and calls
 * start(false) at once; start hands a fresh Job to BackgroundWork, whose poll calls poll_progress
 * to read the job's atomic step, and whose finished signal calls work_finished, which moves the
 * job's results into figures_, kept_ and kept_problem_ for show_figures. A new season, Cancel,
 * Escape, closing and destruction all set the job's cancel flag; closing and destruction then wait
 * for the thread.
 */
#include "ui/season/chances_window.h"

#include "analysis/chance_text.h"
#include "book/book.h"
#include "commands/chance_fits.h"
#include "commands/evenings_book.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/background_work.h"
#include "ui/common/help_button.h"
#include "ui/common/menu_action.h"
#include "ui/common/menu_keys.h"
#include "ui/common/pictures.h"
#include "ui/season/figure_table.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <iterator>

namespace gallopex::ui {

namespace {

// The help topic is passed to the help button; the poll interval is how often, in milliseconds,
// the progress bar and status read the job's step.
constexpr int CHANCES_HELP_TOPIC = 22;
constexpr int CHANCES_POLL_MS = 30;
// The work's steps: the races gathered, the chance figures' own, the fits kept.
constexpr int GATHERING_STEP = 0;
// Steps 1 to CHANCE_STEPS belong to chance_figures' own progress, and keeping comes after them:
// with the five texts below, CHANCE_STEPS is 3 and KEEPING_STEP is 4.
constexpr int KEEPING_STEP = CHANCE_STEPS + 1;

// Indexed by the job's step in start and poll_progress, so every step the job can set must have a
// text here.
const char* const STEP_TEXTS[] = {
    "Gathering the races...",
    "Fitting the ratings and checking them month by month...",
    "Fitting the ratings with the market...",
    "Checking the model with the market month by month...",
    "Keeping the fits in the book...",
};
// Ties the count of texts to the steps: a chance step added without its text fails to compile
// instead of reading past the array's end.
static_assert(std::size(STEP_TEXTS) == KEEPING_STEP + 1);

// A beta as the window writes it: infinite for a fit that runs off, none for NaN.
QString beta_text(double beta) {
    // NaN is shown as "-" rather than as a number.
    if (std::isnan(beta))
        return QStringLiteral("-");
    // Only infinities reach here with isnan false and isinf true; the sign chooses plus or minus
    // infinity.
    if (std::isinf(beta))
        return beta > 0 ? QStringLiteral("+\u221e") : QStringLiteral("\u2212\u221e");
    // Any finite beta is written to four places.
    return to_qt(four_places(beta));
}

QString loss_text(double loss) {
    // Any non-finite loss, NaN or infinite, shows as "-".
    return std::isfinite(loss) ? to_qt(four_places(loss)) : QStringLiteral("-");
}

QString optional_loss_text(const std::optional<double>& loss) {
    // An absent loss, as for a race set with no prices, shows as "-" like a non-finite one.
    return loss ? loss_text(*loss) : QStringLiteral("-");
}

// "2026-12-16T22:05:31Z" as "2026-12-16 22:05:31 UTC".
QString moment_text(const std::string& fitted_at) {
    // Every 'T' becomes a space, and only a trailing 'Z' becomes " UTC"; a stamp without it is
    // shown as it stands.
    QString text = to_qt(fitted_at).replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.endsWith(QLatin1Char('Z')))
        text = text.chopped(1) + QStringLiteral(" UTC");
    return text;
}

// "β 1.4939 on 60 races, 2026-12-16 22:05", in UTC: the status line gives the seconds.
QString kept_text(const KeptFit& fit) {
    // A market fit lists its rating beta and then its market beta, separated by a comma.
    QString betas = beta_text(fit.beta_rating);
    if (fit.model == FitModel::Market)
        betas += QStringLiteral(", ") + beta_text(fit.beta_market);
    QString made = to_qt(fit.fitted_at).replace(QLatin1Char('T'), QLatin1Char(' '));
    // A stamp of 20 characters, date, space, time to the second and Z, is cut to its first 16,
    // ending at the minute; a stamp of any other length is shown whole.
    if (made.size() == 20) // "2026-12-16 22:05:31Z", to the minute
        made.truncate(16);
    return QStringLiteral("\u03b2 %1 on %2 races, %3").arg(betas).arg(fit.races).arg(made);
}

// The figures of one walk-forward, as a column of the table.
QStringList walk_forward_column(const WalkForward& check, bool market_model) {
    // The eight cells must follow the order of the labels in show_figures, which pairs them by
    // index.
    const PredictionFigures& f = check.figures;
    // With no race predicted, the means are shown as "-" rather than the values a zero-race figure
    // holds; the counts are still shown.
    const bool any = f.races > 0;
    const auto mean = [any](double value) { return any ? loss_text(value) : QStringLiteral("-"); };
    // For the market model, the cell for the model's loss on the priced races is its own mean log
    // loss; the ratings model uses log_loss_when_priced, which may be absent.
    return {
        QString::number(f.races),
        QString::number(check.not_predicted),
        mean(f.log_loss),
        mean(f.uniform_log_loss),
        mean(f.brier),
        QString::number(f.priced_races),
        market_model ? mean(f.log_loss) : optional_loss_text(f.log_loss_when_priced),
        optional_loss_text(f.market_log_loss),
    };
}

QString month_text(const MonthCheck& month) {
    // A month is written as its abbreviation followed by the year.
    return QStringLiteral("%1 %2")
        .arg(to_qt(std::string(month_abbreviation(month.month))))
        .arg(month.year);
}

} // namespace

// One piece of work: the figures over the season, the fits kept when asked, and the fits
// the book keeps. The thread writes the results; the window reads them once it has ended.
struct ChancesWindow::Job {
    std::shared_ptr<const ReadSeason> season;
    // Whether the fits are to be written to the book after the figures; start sets it, true only
    // from fit_again.
    bool keep = false;
    // Taken from the platform on the window's thread when the job starts, and written with the
    // kept fits.
    std::string fitted_at;
    // Set by the window's thread; read in the progress callback, whose false return stops
    // chance_figures.
    std::atomic<bool> cancel = false;
    // Written by the work's thread and read by poll_progress; it stays within 0 to KEEPING_STEP.
    std::atomic<int> step = GATHERING_STEP;
    // Empty when the work was stopped: work_finished reads an empty value as a cancel.
    std::optional<ChanceFigures> figures;
    // Set only when keeping was asked and opening or writing the book failed.
    std::optional<BookError> keep_error;
    std::vector<KeptFit> kept;
    // Why the kept fits could not be read; empty kept with no error means there is no book or
    // nothing kept.
    std::optional<BookError> kept_error;

    void run() {
        // The races are gathered once and used both for the figures and for keeping the fits.
        const std::vector<ChanceRace> races = season->chances->chance_races();
        figures = chance_figures(races, [this](int done, int) {
            // The callback's done count maps to the steps after gathering: done 0 shows step 1,
            // done 2 shows step 3.
            step = GATHERING_STEP + 1 + done;
            return !cancel;
        });
        // Stopped: nothing is kept, and the kept fits are not read either.
        if (!figures)
            return;
        if (keep) {
            step = KEEPING_STEP;
            const BookOpening opening = open_book_to_change(season->folder);
            // A book that could not be opened for change skips the write, and its error is
            // reported as the keep's.
            keep_error = opening.error;
            if (!keep_error)
                keep_error =
                    keep_chance_fits(*opening.book, *figures, races, *season->chances, fitted_at);
        }
        // The kept fits are read after any keeping, so fits written just now show in the table,
        // and they are read even when keeping was not asked.
        read_kept();
    }

    void read_kept() {
        // No book in the folder: kept stays empty with no error, and the table shows "none yet".
        if (!book_in_folder(season->folder))
            return;
        // Read-only, so only showing the fits never changes the book.
        const BookOpening opening = open_book(season->folder, {BookAccess::ReadOnly, false});
        kept_error = opening.error;
        if (!kept_error)
            kept_error = opening.book->read_fits(kept);
    }
};

ChancesWindow::ChancesWindow(std::shared_ptr<const ReadSeason> season, Platform& platform,
                             QWidget* parent)
    : QMainWindow(parent), season_(std::move(season)), platform_(platform) {
    setObjectName(QStringLiteral("chances_window"));
    setWindowTitle(QStringLiteral("Chances and Checks"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    // The window deletes itself once closed; closeEvent and the destructor wait for the thread
    // first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    source_ = new QLabel(central);
    source_->setObjectName(QStringLiteral("chances_source"));
    source_->setWordWrap(true);
    layout->addWidget(source_);
    auto* progress_row = new QHBoxLayout;
    progress_ = new QProgressBar(central);
    progress_->setObjectName(QStringLiteral("chances_progress"));
    // The range runs one past the last step, so at the keeping step (4 of 5) the bar is never
    // quite full.
    progress_->setRange(0, KEEPING_STEP + 1);
    cancel_button_ = new QPushButton(QStringLiteral("Cancel"), central);
    cancel_button_->setObjectName(QStringLiteral("chances_cancel"));
    connect(cancel_button_, &QPushButton::clicked, this, &ChancesWindow::cancel_work);
    progress_row->addWidget(progress_, 1);
    progress_row->addWidget(cancel_button_);
    layout->addLayout(progress_row);
    status_ = new QLabel(central);
    status_->setObjectName(QStringLiteral("chances_status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* fits_box = new QGroupBox(QStringLiteral("Fitted on every race they can use"), central);
    auto* fits_layout = new QVBoxLayout(fits_box);
    fits_ = make_figure_table(
        fits_box, {QString(), QStringLiteral("Ratings alone"), QStringLiteral("With the market")},
        "chances_fits");
    fits_layout->addWidget(fits_);
    layout->addWidget(fits_box);

    auto* checks_box = new QGroupBox(
        QStringLiteral("Checked month by month, each month on the fit of the months before it"),
        central);
    auto* checks_layout = new QVBoxLayout(checks_box);
    verdict_ = new QLabel(checks_box);
    verdict_->setObjectName(QStringLiteral("chances_verdict"));
    verdict_->setWordWrap(true);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    checks_layout->addWidget(verdict_);
    walk_forward_ = make_figure_table(
        checks_box, {QString(), QStringLiteral("Ratings alone"), QStringLiteral("With the market")},
        "chances_walk_forward");
    checks_layout->addWidget(walk_forward_);
    layout->addWidget(checks_box);

    tabs_ = new QTabWidget(central);
    auto* calibration_page = new QWidget(tabs_);
    auto* calibration_layout = new QVBoxLayout(calibration_page);
    calibration_ = make_figure_table(calibration_page,
                                     {QStringLiteral("Predicted chance"), QStringLiteral("Runners"),
                                      QStringLiteral("Expected winners"), QStringLiteral("Winners"),
                                      QStringLiteral("95% interval")},
                                     "chances_calibration");
    calibration_layout->addWidget(calibration_);
    auto* calibration_note = new QLabel(
        QStringLiteral("The chances the ratings alone gave on the months checked, "
                       "in bands, and the 95% interval of the winners: a band is well judged "
                       "when its expected winners lie inside it."),
        calibration_page);
    calibration_note->setWordWrap(true);
    calibration_layout->addWidget(calibration_note);
    tabs_->addTab(calibration_page, QStringLiteral("&Calibration"));
    auto* months_page = new QWidget(tabs_);
    auto* months_layout = new QVBoxLayout(months_page);
    months_ =
        make_figure_table(months_page,
                          {QStringLiteral("Month"), QStringLiteral("Races"),
                           QStringLiteral("Races behind"), QStringLiteral("Predicted"),
                           QStringLiteral("\u03b2 of the months behind"), QStringLiteral("Note")},
                          "chances_months", {5});
    months_layout->addWidget(months_);
    tabs_->addTab(months_page, QStringLiteral("&Months"));
    layout->addWidget(tabs_, 1);

    setCentralWidget(central);
    build_menus();
    let_menu_keys_win(*this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, CHANCES_HELP_TOPIC));
    buttons->addStretch(1);
    // build_menus must run first: the button copies the action's text and tooltip.
    fit_button_ = new QPushButton(fit_action_->text(), central);
    fit_button_->setObjectName(QStringLiteral("chances_fit_again"));
    fit_button_->setToolTip(fit_action_->toolTip());
    connect(fit_button_, &QPushButton::clicked, this, &ChancesWindow::fit_again);
    auto* close_button = new QPushButton(QStringLiteral("Close"), central);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(fit_button_);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    // Each poll tick calls poll_progress and the work's end calls work_finished, both on the
    // window's thread.
    work_ = new BackgroundWork(CHANCES_POLL_MS, this);
    connect(work_, &BackgroundWork::poll, this, &ChancesWindow::poll_progress);
    connect(work_, &BackgroundWork::finished, this, &ChancesWindow::work_finished);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ChancesWindow::cancel_work);

    // figures_ is empty here, so this shows empty tables until the first work ends.
    show_figures();
    resize(840, 820);
    // The figures are worked out at once, without keeping.
    start(false);
}

ChancesWindow::~ChancesWindow() {
    // Asks a running job to stop, then waits, so no work is left running once the window goes.
    if (job_)
        job_->cancel = true;
    work_->wait();
}

void ChancesWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    fit_action_ = add_menu_action(file, QStringLiteral("Fit &Again and Keep"), "chances_fit",
                                  QKeySequence(Qt::CTRL | Qt::Key_K));
    fit_action_->setToolTip(QStringLiteral("Fits both models afresh on the season read and "
                                           "keeps the fits in the book"));
    connect(fit_action_, &QAction::triggered, this, &ChancesWindow::fit_again);
    file->addSeparator();
    QAction* close_action = add_menu_action(file, QStringLiteral("&Close"), "chances_close",
                                            QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(close_action, &QAction::triggered, this, &QWidget::close);
}

bool ChancesWindow::working() const {
    // Running means the thread has not ended yet, even after a cancel was asked.
    return work_->running();
}

// --- The work ----------------------------------------------------------------------------

void ChancesWindow::set_season(std::shared_ptr<const ReadSeason> season) {
    // The season is replaced first, so that work_finished, comparing the job's season with
    // season_, sees the change.
    season_ = std::move(season);
    // Work over the season before is of no use now: it stops, and the new one starts when
    // it has.
    if (working())
        job_->cancel = true;
    else
        start(false);
}

void ChancesWindow::fit_again() {
    // Keeping needs a folder with a book to write to, and only one piece of work runs at a time.
    if (working() || season_->folder.empty())
        return;
    start(true);
}

void ChancesWindow::start(bool keep) {
    // A fresh job each time, so a job ending late never mixes its results with the new one's; the
    // lambda's shared_ptr keeps the job alive while the thread runs.
    job_ = std::make_shared<Job>();
    job_->season = season_;
    job_->keep = keep;
    job_->fitted_at = platform_.now_utc();
    progress_->setValue(0);
    status_->setText(to_qt(STEP_TEXTS[GATHERING_STEP]));
    work_->start([job = job_] { job->run(); });
    set_working(true);
}

void ChancesWindow::poll_progress() {
    // After a cancel the status keeps its "Cancelling..." text rather than the last step.
    if (!job_ || job_->cancel)
        return;
    const int step = job_->step;
    progress_->setValue(step);
    status_->setText(to_qt(STEP_TEXTS[step]));
}

void ChancesWindow::cancel_work() {
    if (job_ && working()) {
        job_->cancel = true;
        status_->setText(QStringLiteral("Cancelling..."));
    }
}

void ChancesWindow::work_finished() {
    // A copy of job_, since start below replaces job_.
    const std::shared_ptr<Job> job = job_;
    set_working(false);
    // A new season came meanwhile: the figures are worked out over it.
    if (job->season != season_) {
        start(false);
        return;
    }
    // Cancelled: any figures from an earlier run stay on screen.
    if (!job->figures) {
        status_->setText(figures_ ? QStringLiteral("Cancelled: the figures are those worked out "
                                                   "before, and nothing was kept.")
                                  : QStringLiteral("Cancelled: nothing was worked out or kept."));
        emit checks_shown();
        return;
    }
    figures_ = std::move(job->figures);
    kept_ = std::move(job->kept);
    // An empty problem means the kept fits were read, or there was no book to read.
    kept_problem_ = job->kept_error ? to_qt(job->kept_error->message) : QString();
    QString status;
    if (!job->keep)
        status = QStringLiteral("Worked out now on the races read; Fit Again and Keep keeps the "
                                "fits in the book.");
    else if (job->keep_error)
        status = QStringLiteral("The fits were not kept: ") + to_qt(job->keep_error->message);
    else
        status = QStringLiteral("Both fits are kept in the book %1, made %2.")
                     .arg(path_to_qt(book_path(season_->folder)), moment_text(job->fitted_at));
    // An empty folder overrides the status chosen above.
    if (season_->folder.empty())
        status = QStringLiteral("Worked out now on the races read. Choose the folder of saved "
                                "evenings in the season figures to keep the fits in its book.");
    status_->setText(status);
    show_figures();
    // A failed keep is reported twice, in the status and in a message from the platform.
    if (job->keep_error)
        platform_.show_message(book_error_message(*job->keep_error));
    emit checks_shown();
}

void ChancesWindow::set_working(bool on) {
    // The bar and Cancel show only while working; Fit Again is enabled only when idle and the
    // season has a folder.
    progress_->setVisible(on);
    cancel_button_->setVisible(on);
    const bool can_keep = !on && !season_->folder.empty();
    fit_button_->setEnabled(can_keep);
    fit_action_->setEnabled(can_keep);
    // Refreshed at each start and end, so a new season's source shows once its work starts.
    source_->setText(source_text());
    if (on)
        cancel_button_->setFocus();
}

void ChancesWindow::closeEvent(QCloseEvent* event) {
    // The same stop and wait as the destructor, so the closed signal goes out only once no work
    // runs.
    if (job_)
        job_->cancel = true;
    work_->wait();
    event->accept();
    emit closed();
}

// --- Showing -----------------------------------------------------------------------------

QString ChancesWindow::source_text() const {
    // The source line names one of three cases: prices from the book, no folder, or a folder whose
    // book gave no prices.
    QString text = QStringLiteral("The races of %1").arg(to_qt(season_->read_from));
    if (season_->book_read)
        text += QStringLiteral(", with the starting prices of the book %1.")
                    .arg(path_to_qt(book_path(season_->folder)));
    else if (season_->folder.empty())
        text += QStringLiteral(", without a book: the ratings alone.");
    else
        text += QStringLiteral(", without the book's prices (there is none yet, or it could not "
                               "be read): the ratings alone.");
    return text;
}

void ChancesWindow::show_figures() {
    // With no figures every table is emptied; only the two fixed tables are resized.
    if (!figures_) {
        for (QTableWidget* table : {fits_, walk_forward_, calibration_, months_})
            table->setRowCount(0);
        verdict_->clear();
        fit_table_height(fits_);
        fit_table_height(walk_forward_);
        return;
    }
    const RatingFit& fit = figures_->ratings.fit;
    const MarketFit& market = figures_->market;
    // A fit on no races shows "-" instead of its figures.
    const auto races_or = [](int races, const QString& text) {
        return races > 0 ? text : QStringLiteral("-");
    };
    QList<FigureRow> fit_rows = {
        {QStringLiteral("Races fitted on"),
         {QString::number(fit.races), QString::number(market.races)}},
        {QStringLiteral("\u03b2 on the rating \u00f7 100"),
         {races_or(fit.races, beta_text(fit.beta)),
          races_or(market.races, beta_text(market.beta_rating))}},
        {QStringLiteral("\u03b2\u2082 on ln q, the SP's chance"),
         {QString(), races_or(market.races, beta_text(market.beta_market))}},
        {QStringLiteral("Log loss in sample"),
         {races_or(fit.races, loss_text(fit.log_loss)),
          races_or(market.races, loss_text(market.log_loss))}},
    };
    // The note row is added only when either fit did not end Fitted; a market fit with no races
    // gets its own wording.
    if (fit.status != FitStatus::Fitted || market.status != FitStatus::Fitted)
        fit_rows.append({QStringLiteral("Note"),
                         {to_qt(fit_status_words(fit.status)),
                          market.status == FitStatus::NoRaces
                              ? QStringLiteral("no race with every rated runner's SP")
                              : to_qt(fit_status_words(market.status))}});
    // One cell per model; a later kept fit of the same model replaces an earlier one in its cell.
    QStringList kept_cells = {QStringLiteral("none yet"), QStringLiteral("none yet")};
    for (const KeptFit& kept : kept_)
        kept_cells[kept.model == FitModel::Ratings ? 0 : 1] = kept_text(kept);
    // A read failure replaces both cells, and the tooltip set below, on column 1 of the last row,
    // gives the reason.
    if (!kept_problem_.isEmpty())
        kept_cells = {QStringLiteral("the book could not be read"), QString()};
    fit_rows.append({QStringLiteral("Kept in the book (UTC)"), kept_cells});
    fill_figure_table(fits_, fit_rows);
    if (!kept_problem_.isEmpty())
        fits_->item(fits_->rowCount() - 1, 1)->setToolTip(kept_problem_);
    fit_table_height(fits_);

    const WalkForward& check = figures_->ratings.walk_forward;
    const QStringList ratings = walk_forward_column(check, false);
    const QStringList with_market = walk_forward_column(figures_->market_walk_forward, true);
    const QStringList labels = {
        QStringLiteral("Races predicted"),
        QStringLiteral("Races not predicted (too few behind, or no finite fit)"),
        QStringLiteral("Log loss: the mean of \u2212ln p of the winner"),
        QStringLiteral("Log loss of the plain chance, 1 / runners"),
        QStringLiteral("Brier score"),
        QStringLiteral("Races predicted with every SP"),
        QStringLiteral("The model's log loss on those"),
        QStringLiteral("The market's log loss on those"),
    };
    QList<FigureRow> check_rows;
    // Labels and both columns have eight entries each, so r indexes all three.
    for (int r = 0; r < labels.size(); ++r)
        check_rows.append({labels[r], {ratings[r], with_market[r]}});
    fill_figure_table(walk_forward_, check_rows);
    fit_table_height(walk_forward_);
    // The verdict is drawn from the ratings-alone walk-forward only.
    verdict_->setText(to_qt(walk_forward_verdict(check)));

    QList<FigureRow> bands;
    // Each band's interval is a fraction of its runners, scaled to winners: 0.10 to 0.30 over 20
    // runners shows "2.00 to 6.00".
    for (const CalibrationBand& band : check.figures.calibration) {
        const bool any = band.runners > 0;
        bands.append({to_qt(calibration_band_text(band)),
                      {QString::number(band.runners),
                       any ? QString::number(band.expected, 'f', 2) : QStringLiteral("-"),
                       QString::number(band.wins),
                       any ? QStringLiteral("%1 to %2")
                                 .arg(band.interval.low * band.runners, 0, 'f', 2)
                                 .arg(band.interval.high * band.runners, 0, 'f', 2)
                           : QStringLiteral("-")}});
    }
    fill_figure_table(calibration_, bands);

    QList<FigureRow> months;
    for (const MonthCheck& month : check.months) {
        QString note;
        // Too few races behind is named first; otherwise a fit that did not end Fitted gives the
        // note.
        if (month.races_behind < WALK_FORWARD_MIN_RACES)
            note = QStringLiteral("fewer than %1 races behind").arg(WALK_FORWARD_MIN_RACES);
        else if (month.status != FitStatus::Fitted)
            note = to_qt(fit_status_words(month.status));
        months.append({month_text(month),
                       {QString::number(month.races), QString::number(month.races_behind),
                        month.predicted ? QStringLiteral("Yes") : QStringLiteral("No"),
                        month.predicted ? beta_text(month.beta) : QStringLiteral("-"), note}});
    }
    fill_figure_table(months_, months);
}

} // namespace gallopex::ui

#include "moc_chances_window.cpp"
