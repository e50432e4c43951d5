/*
 * Back-tests a season's races against filters set in the window, on a background thread, and shows
 * a summary, warnings, a money table and a bank chart. Each filter change restarts a single-shot
 * pause timer; when it fires, run() copies the season, filters(), the commission and any cached
 * walk-forward betas into a Job that BackgroundWork runs, polling its step and calling
 * work_finished on the GUI thread. One job runs at a time: a run asked for meanwhile sets
 * run_again_, and a job whose season was replaced is thrown away and run again. Betas a job works
 * out are kept in betas_ for that season, so later runs skip that step. Named filter sets are read
 * from and written to the season's book, and re-read after every save or delete.
 */
#include "ui/season/backtest_window.h"

#include "analysis/backtest_output.h"
#include "analysis/money_tables.h"
#include "analysis/season_bands.h"
#include "book/book.h"
#include "commands/csv_files.h"
#include "commands/evenings_book.h"
#include "commands/file_commands.h"
#include "import/season_backtest.h"
#include "qt_text/latin1.h"
#include "ui/common/background_work.h"
#include "ui/common/bank_chart.h"
#include "ui/common/book_place.h"
#include "ui/common/help_button.h"
#include "ui/common/menu_action.h"
#include "ui/common/menu_keys.h"
#include "ui/common/pictures.h"
#include "ui/season/figure_table.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <map>

namespace gallopex::ui {

namespace {

constexpr int BACKTEST_HELP_TOPIC = 23;
// How often, in milliseconds, BackgroundWork emits poll while the job runs.
constexpr int BACKTEST_POLL_MS = 30;
// How long the filters stay still before the back-test runs again over them.
constexpr int PAUSE_BEFORE_RUN_MS = 300;
// The work's steps: each race's walk-forward chance (for the value filter), the bets.
constexpr int CHANCES_STEP = 0;
// Settling is the last step; the progress bar's range is one past it.
constexpr int SETTLING_STEP = 1;

// Line colours of the bank chart; the hold-out colour is for the overlay drawn over the SP line.
const QColor BACKTEST_SP_COLOUR(31, 94, 58);
const QColor BACKTEST_EXCHANGE_COLOUR(40, 90, 170);
const QColor BACKTEST_HOLD_OUT_COLOUR(220, 120, 20);
const QColor BACKTEST_WARNING_COLOUR(160, 0, 0);

// Packs a date as year, month and day digits, so days compare in order as plain integers; month 3
// and day 7 add 307 to the year times 10000.
int filter_day(const QDate& date) {
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate filter_date(int day) {
    // The inverse of filter_day: the top digits give the year, the middle two the month and the
    // last two the day.
    return QDate(day / 10000, day / 100 % 100, day % 100);
}

// An end of a range; its lowest value, shown as "Any", leaves the end open.
QSpinBox* range_end(QWidget* parent, const char* name, int any, int highest) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(any, highest);
    // The text "Any" replaces the number only while the box stands at its minimum.
    box->setSpecialValueText(QStringLiteral("Any"));
    box->setValue(any);
    box->setAccelerated(true);
    return box;
}

// An end at its box's minimum stays unset. The lead boxes start at -1, so a lead of 0 is a real
// bound and only -1 leaves that end open.
WholeRange range_of(const QSpinBox* from, const QSpinBox* to) {
    WholeRange range;
    if (from->value() > from->minimum())
        range.from = from->value();
    if (to->value() > to->minimum())
        range.to = to->value();
    return range;
}

void set_range(QSpinBox* from, QSpinBox* to, const WholeRange& range) {
    // An unset end goes back to the minimum, which shows "Any".
    from->setValue(range.from.value_or(from->minimum()));
    to->setValue(range.to.value_or(to->minimum()));
}

// The two ends of a range never cross: the other end follows the one changed.
void keep_in_order(QSpinBox* from, QSpinBox* to) {
    // Raising from only pushes to up when both ends are set and to is below: from 8 against to 5
    // sets to 8. The to handler then sees 8, from is not above it, and the chain stops there.
    QObject::connect(from, &QSpinBox::valueChanged, to, [from, to](int value) {
        if (value > from->minimum() && to->value() > to->minimum() && to->value() < value)
            to->setValue(value);
    });
    QObject::connect(to, &QSpinBox::valueChanged, from, [from, to](int value) {
        // An open from sits at the shared minimum, below any set to, so it is never moved; a set
        // from above the new to comes down to meet it.
        if (value > to->minimum() && from->value() > value)
            from->setValue(value);
    });
}

// Index 0 is "Any" and band k sits at index k in SP_BAND_LABELS order; filters() uses the index as
// the band number.
QComboBox* sp_band_box(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem(QStringLiteral("Any"));
    for (const char* label : SP_BAND_LABELS)
        box->addItem(QString::fromLatin1(label));
    return box;
}

QLabel* buddy_label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The buddy lets the label's mnemonic move focus to the box.
    label->setBuddy(buddy);
    return label;
}

QString joined(const std::vector<std::string>& lines, const QString& between) {
    // Each line is converted on its own and then joined with the given separator.
    QStringList texts;
    for (const std::string& line : lines)
        texts << to_qt(line);
    return texts.join(between);
}

QString day_text(int day) {
    return filter_date(day).toString(QStringLiteral("d MMM yyyy"));
}

} // namespace

// One back-test: the season, the filters and the commission, the walk-forward betas when
// known. The thread writes the results; the window reads them once it has ended.
struct BacktestWindow::Job {
    std::shared_ptr<const ReadSeason> season;
    BacktestFilters filters;
    MoneyOptions options;
    std::shared_ptr<const std::vector<std::optional<double>>> betas;
    // Set by the window; run checks it only after the betas step.
    std::atomic<bool> cancel = false;
    // Starts at settling because the betas step is skipped when they are not needed.
    std::atomic<int> step = SETTLING_STEP;
    std::optional<BacktestResult> result;

    void run() {
        // The walk-forward betas are worked out only for the value filter and only when none are
        // cached; this is the slow first step.
        if (filters.value_at_least && !betas) {
            step = CHANCES_STEP;
            betas = std::make_shared<const std::vector<std::optional<double>>>(
                walk_forward_betas_of(*season->chances));
            // A cancel here leaves no result, yet the betas are already stored in the job, so
            // work_finished can still keep them for the same season.
            if (cancel)
                return;
            step = SETTLING_STEP;
        }
        // Without betas the span stays empty and backtest_season gets no known chances.
        std::span<const std::optional<double>> known;
        if (betas)
            known = *betas;
        // The cancel flag is not passed on, so once settling starts it runs to its end and leaves
        // a result.
        result = backtest_season(*season->chances, filters, options, known);
    }
};

BacktestWindow::BacktestWindow(std::shared_ptr<const ReadSeason> season, Platform& platform,
                               QWidget* parent)
    : QMainWindow(parent), season_(std::move(season)), platform_(platform) {
    setObjectName(QStringLiteral("backtest_window"));
    setWindowTitle(QStringLiteral("Back-Tester"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    // Closing destroys the window; closeEvent and the destructor both wait for the thread first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* progress_row = new QHBoxLayout;
    progress_ = new QProgressBar(central);
    progress_->setObjectName(QStringLiteral("backtest_progress"));
    // The range runs 0 to 2: the chances step shows an empty bar and settling shows it half full.
    progress_->setRange(0, SETTLING_STEP + 1);
    cancel_button_ = new QPushButton(QStringLiteral("Cancel"), central);
    cancel_button_->setObjectName(QStringLiteral("backtest_cancel"));
    connect(cancel_button_, &QPushButton::clicked, this, &BacktestWindow::cancel_work);
    progress_row->addWidget(progress_, 1);
    progress_row->addWidget(cancel_button_);
    status_ = new QLabel(central);
    status_->setObjectName(QStringLiteral("backtest_status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    layout->addLayout(progress_row);
    layout->addWidget(build_filters(central));

    summary_ = new QLabel(central);
    summary_->setObjectName(QStringLiteral("backtest_summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);
    warnings_ = new QLabel(central);
    warnings_->setObjectName(QStringLiteral("backtest_warnings"));
    warnings_->setWordWrap(true);
    QPalette warning_palette = warnings_->palette();
    warning_palette.setColor(QPalette::WindowText, BACKTEST_WARNING_COLOUR);
    warnings_->setPalette(warning_palette);
    layout->addWidget(warnings_);

    tabs_ = new QTabWidget(central);
    auto* money_page = new QWidget(tabs_);
    auto* money_layout = new QVBoxLayout(money_page);
    money_ = make_figure_table(money_page,
                               {QString(), QStringLiteral("All"),
                                QStringLiteral("Before the hold-out"), QStringLiteral("Hold-out")},
                               "backtest_money");
    money_layout->addWidget(money_);
    // The note stays shown under the table whatever the result.
    money_note_ = new QLabel(QString::fromLatin1(FEW_WINNERS_NOTE), money_page);
    money_note_->setWordWrap(true);
    money_layout->addWidget(money_note_);
    money_layout->addStretch(1);
    tabs_->addTab(money_page, QStringLiteral("Mone&y"));
    bank_chart_ = make_chart_view(tabs_);
    bank_chart_->setObjectName(QStringLiteral("backtest_bank_chart"));
    bank_chart_->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(bank_chart_, QStringLiteral("Ban&k"));
    layout->addWidget(tabs_, 1);

    setCentralWidget(central);
    build_menus();
    let_menu_keys_win(*this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, BACKTEST_HELP_TOPIC));
    buttons->addStretch(1);
    // The button copies the action's text and follows its enabled state, so set_working controls
    // both at once.
    auto* export_button = new QPushButton(export_action_->text(), central);
    export_button->setObjectName(QStringLiteral("backtest_export_button"));
    connect(export_button, &QPushButton::clicked, this, &BacktestWindow::export_csv);
    connect(export_action_, &QAction::enabledChanged, export_button, &QWidget::setEnabled);
    auto* close_button = new QPushButton(QStringLiteral("Close"), central);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(export_button);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    work_ = new BackgroundWork(BACKTEST_POLL_MS, this);
    connect(work_, &BackgroundWork::poll, this, &BacktestWindow::poll_progress);
    connect(work_, &BackgroundWork::finished, this, &BacktestWindow::work_finished);
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(PAUSE_BEFORE_RUN_MS);
    // Each change restarts the single-shot timer, so the back-test runs 300 ms after the last of a
    // burst of changes.
    connect(pause_, &QTimer::timeout, this, &BacktestWindow::run);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &BacktestWindow::cancel_work);

    fill_courses();
    set_dates_to_season();
    {
        // The book keeps the commission as a fraction and the box shows a percentage, so 0.05
        // shows as 5.0 %. The blocker stops this from scheduling a run before the first one.
        const QSignalBlocker quiet(commission_);
        commission_->setValue(season_->contents.commission * 100);
    }
    read_saved();
    // With no result yet, this clears the summary, table and chart.
    show_result();
    resize(900, 820);
    // The first back-test runs at once rather than after the pause.
    run();
}

BacktestWindow::~BacktestWindow() {
    // A job still in its betas step stops after it; the wait then blocks until the thread has
    // ended.
    if (job_)
        job_->cancel = true;
    work_->wait();
}

QChartView* BacktestWindow::bank_chart() const {
    return chart_view_of(bank_chart_);
}

bool BacktestWindow::working() const {
    return work_->running();
}

QWidget* BacktestWindow::build_filters(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Filters"), parent);
    auto* rows = new QVBoxLayout(box);

    auto* saved_row = new QHBoxLayout;
    saved_box_ = new QComboBox(box);
    saved_box_->setObjectName(QStringLiteral("backtest_saved"));
    saved_box_->setEditable(true);
    // Typing a name never adds an item; only save_filters does, through the book and read_saved.
    saved_box_->setInsertPolicy(QComboBox::NoInsert);
    saved_box_->lineEdit()->setMaxLength(100);
    saved_box_->lineEdit()->setPlaceholderText(QStringLiteral("a name for these filters"));
    saved_box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Choosing an entry loads its filters straight away.
    connect(saved_box_, &QComboBox::activated, this, &BacktestWindow::use_saved);
    save_button_ = new QPushButton(QStringLiteral("&Save"), box);
    save_button_->setObjectName(QStringLiteral("backtest_save"));
    save_button_->setToolTip(QStringLiteral("Keeps these filters in the book under the name"));
    connect(save_button_, &QPushButton::clicked, this, &BacktestWindow::save_filters);
    delete_button_ = new QPushButton(QStringLiteral("&Delete"), box);
    delete_button_->setObjectName(QStringLiteral("backtest_delete"));
    connect(delete_button_, &QPushButton::clicked, this, &BacktestWindow::delete_filters);
    connect(saved_box_, &QComboBox::editTextChanged, this, [this](const QString& name) {
        // Delete is enabled only while the typed text exactly matches a saved name.
        delete_button_->setEnabled(saved_named(name) != nullptr);
    });
    saved_row->addWidget(buddy_label(QStringLiteral("Sa&ved filters:"), saved_box_, box));
    saved_row->addWidget(saved_box_, 1);
    saved_row->addWidget(save_button_);
    saved_row->addWidget(delete_button_);
    rows->addLayout(saved_row);

    auto* place_row = new QHBoxLayout;
    course_ = new QComboBox(box);
    course_->setObjectName(QStringLiteral("backtest_course"));
    course_->setMinimumContentsLength(16);
    from_ = new QCheckBox(QStringLiteral("Fro&m"), box);
    from_->setObjectName(QStringLiteral("backtest_from"));
    from_date_ = new QDateEdit(box);
    from_date_->setObjectName(QStringLiteral("backtest_from_date"));
    to_ = new QCheckBox(QStringLiteral("&To"), box);
    to_->setObjectName(QStringLiteral("backtest_to"));
    to_date_ = new QDateEdit(box);
    to_date_->setObjectName(QStringLiteral("backtest_to_date"));
    for (QDateEdit* date : {from_date_, to_date_}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        // Each date stays disabled until its checkbox is ticked, and filters() reads it only then.
        date->setEnabled(false);
    }
    connect(from_, &QCheckBox::toggled, from_date_, &QWidget::setEnabled);
    connect(to_, &QCheckBox::toggled, to_date_, &QWidget::setEnabled);
    place_row->addWidget(buddy_label(QStringLiteral("C&ourse:"), course_, box));
    place_row->addWidget(course_, 1);
    place_row->addSpacing(12);
    place_row->addWidget(from_);
    place_row->addWidget(from_date_);
    place_row->addWidget(to_);
    place_row->addWidget(to_date_);
    rows->addLayout(place_row);

    auto* range_row = new QHBoxLayout;
    runners_from_ = range_end(box, "backtest_runners_from", 0, MAX_RUNNERS);
    runners_to_ = range_end(box, "backtest_runners_to", 0, MAX_RUNNERS);
    rank_from_ = range_end(box, "backtest_rank_from", 0, MAX_RUNNERS);
    rank_to_ = range_end(box, "backtest_rank_to", 0, MAX_RUNNERS);
    // The lead ends start at -1 so that -1 means Any and a lead of 0 points can still be chosen.
    lead_from_ = range_end(box, "backtest_lead_from", -1, 99999);
    lead_to_ = range_end(box, "backtest_lead_to", -1, 99999);
    const struct {
        const char* label;
        QSpinBox* from;
        QSpinBox* to;
        const char* tip;
    } ranges[] = {
        {"&Runners:", runners_from_, runners_to_, "Races of this many runners declared"},
        {"R&ank:", rank_from_, rank_to_, "Runners of these ranks, 1 the top rated"},
        {"L&ead:", lead_from_, lead_to_,
         "Races whose top rated leads the second by these rating points"},
    };
    for (const auto& range : ranges) {
        // Spacing goes before every group except the first.
        if (range.from != runners_from_)
            range_row->addSpacing(12);
        range_row->addWidget(buddy_label(QString::fromLatin1(range.label), range.from, box));
        range_row->addWidget(range.from);
        range_row->addWidget(new QLabel(QStringLiteral("to"), box));
        range_row->addWidget(range.to);
        range.from->setToolTip(QString::fromLatin1(range.tip));
        range.to->setToolTip(QString::fromLatin1(range.tip));
        keep_in_order(range.from, range.to);
    }
    range_row->addStretch(1);
    rows->addLayout(range_row);

    auto* price_row = new QHBoxLayout;
    sp_from_ = sp_band_box(box, "backtest_sp_from");
    sp_to_ = sp_band_box(box, "backtest_sp_to");
    // The same ordering rule as keep_in_order, with index 0 as the open end.
    connect(sp_from_, &QComboBox::currentIndexChanged, this, [this](int band) {
        if (band > 0 && sp_to_->currentIndex() > 0 && sp_to_->currentIndex() < band)
            sp_to_->setCurrentIndex(band);
    });
    connect(sp_to_, &QComboBox::currentIndexChanged, this, [this](int band) {
        if (band > 0 && sp_from_->currentIndex() > band)
            sp_from_->setCurrentIndex(band);
    });
    value_ = new QCheckBox(QStringLiteral("Va&lue at SP at least"), box);
    value_->setObjectName(QStringLiteral("backtest_value"));
    value_->setToolTip(QStringLiteral("p \u00d7 SP \u2212 1, p the race's walk-forward chance: "
                                      "the fit on the months before the race's own"));
    value_percent_ = new QDoubleSpinBox(box);
    value_percent_->setObjectName(QStringLiteral("backtest_value_percent"));
    // Read as a fraction in filters(), so the default 10 becomes 0.10.
    value_percent_->setRange(-100, 1000);
    value_percent_->setDecimals(1);
    value_percent_->setSuffix(QStringLiteral(" %"));
    value_percent_->setValue(10);
    value_percent_->setEnabled(false);
    connect(value_, &QCheckBox::toggled, value_percent_, &QWidget::setEnabled);
    price_row->addWidget(buddy_label(QStringLiteral("S&P band:"), sp_from_, box));
    price_row->addWidget(sp_from_);
    price_row->addWidget(new QLabel(QStringLiteral("to"), box));
    price_row->addWidget(sp_to_);
    price_row->addSpacing(12);
    price_row->addWidget(value_);
    price_row->addWidget(value_percent_);
    price_row->addStretch(1);
    rows->addLayout(price_row);

    auto* bets_row = new QHBoxLayout;
    bets_ = new QComboBox(box);
    bets_->setObjectName(QStringLiteral("backtest_bets"));
    // The order matters: index 0 sets no bets filter, 1 means BetOrigin::Suggested and 2
    // BetOrigin::Own, in both filters() and set_filters().
    bets_->addItems({QStringLiteral("Every rated runner, 1 point each"),
                     QStringLiteral("The suggested bets, 4 points or 2 and 2"),
                     QStringLiteral("Your own bets in the book, at their stakes")});
    commission_ = new QDoubleSpinBox(box);
    commission_->setObjectName(QStringLiteral("backtest_commission"));
    // Set in half-point steps and divided by 100 in commission_fraction().
    commission_->setRange(0, 99.5);
    commission_->setDecimals(1);
    commission_->setSingleStep(0.5);
    commission_->setSuffix(QStringLiteral(" %"));
    commission_->setToolTip(QStringLiteral("What the exchange takes from winnings"));
    bets_row->addWidget(buddy_label(QStringLiteral("&Bets:"), bets_, box));
    bets_row->addWidget(bets_);
    bets_row->addSpacing(12);
    bets_row->addWidget(buddy_label(QStringLiteral("Excha&nge commission:"), commission_, box));
    bets_row->addWidget(commission_);
    bets_row->addStretch(1);
    rows->addLayout(bets_row);

    // Every change of a filter runs the back-test again, once the user pauses.
    for (QComboBox* combo : {course_, sp_from_, sp_to_, bets_})
        connect(combo, &QComboBox::currentIndexChanged, this, &BacktestWindow::schedule_run);
    for (QCheckBox* check : {from_, to_, value_})
        connect(check, &QCheckBox::toggled, this, &BacktestWindow::schedule_run);
    for (QDateEdit* date : {from_date_, to_date_})
        connect(date, &QDateEdit::dateChanged, this, &BacktestWindow::schedule_run);
    for (QSpinBox* spin : {runners_from_, runners_to_, rank_from_, rank_to_, lead_from_, lead_to_})
        connect(spin, &QSpinBox::valueChanged, this, &BacktestWindow::schedule_run);
    for (QDoubleSpinBox* spin : {value_percent_, commission_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &BacktestWindow::schedule_run);
    return box;
}

void BacktestWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    run_action_ =
        add_menu_action(file, QStringLiteral("&Run Again"), "backtest_run", QKeySequence::Refresh);
    // Runs straight away, skipping the pause timer.
    connect(run_action_, &QAction::triggered, this, &BacktestWindow::run);
    export_action_ = add_menu_action(file, QStringLiteral("E&xport as CSV..."), "backtest_export",
                                     QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(export_action_, &QAction::triggered, this, &BacktestWindow::export_csv);
    file->addSeparator();
    QAction* close_action = add_menu_action(file, QStringLiteral("&Close"), "backtest_close",
                                            QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(close_action, &QAction::triggered, this, &QWidget::close);
}

// --- The filters -------------------------------------------------------------------------

BacktestFilters BacktestWindow::filters() const {
    BacktestFilters filters;
    // Index 0 is "Every course" and leaves the course empty.
    if (course_->currentIndex() > 0)
        filters.course = from_qt(course_->currentText());
    if (from_->isChecked())
        filters.from_day = filter_day(from_date_->date());
    if (to_->isChecked())
        filters.to_day = filter_day(to_date_->date());
    filters.field_size = range_of(runners_from_, runners_to_);
    filters.rank = range_of(rank_from_, rank_to_);
    filters.lead = range_of(lead_from_, lead_to_);
    if (sp_from_->currentIndex() > 0)
        filters.sp_band.from = sp_from_->currentIndex();
    if (sp_to_->currentIndex() > 0)
        filters.sp_band.to = sp_to_->currentIndex();
    // The percentage counts only while the box is ticked; otherwise value_at_least stays unset and
    // no betas are worked out.
    if (value_->isChecked())
        filters.value_at_least = value_percent_->value() / 100;
    if (bets_->currentIndex() > 0)
        filters.bets = bets_->currentIndex() == 1 ? BetOrigin::Suggested : BetOrigin::Own;
    return filters;
}

void BacktestWindow::set_filters(const BacktestFilters& filters) {
    // Each widget set here emits its change signal, which schedules a run.
    int course = 0;
    if (!filters.course.empty()) {
        // The filter's course ignores case and blanks at the ends, as the list does.
        const std::string key = course_group_key(from_qt(to_qt(filters.course).trimmed()));
        for (int i = 1; i < course_->count() && course == 0; ++i)
            if (course_group_key(from_qt(course_->itemText(i))) == key)
                course = i;
        if (course == 0) { // a course this season has not: kept, and it lets nothing through
            course_->addItem(to_qt(filters.course));
            course = course_->count() - 1;
        }
    }
    course_->setCurrentIndex(course);
    // A day of 0 means that end is open; the date edit then keeps the date it had.
    from_->setChecked(filters.from_day != 0);
    if (filters.from_day != 0)
        from_date_->setDate(filter_date(filters.from_day));
    to_->setChecked(filters.to_day != 0);
    if (filters.to_day != 0)
        to_date_->setDate(filter_date(filters.to_day));
    // From is set before to. keep_in_order may move the other end in between, but the second set
    // restores it when the saved range is in order.
    set_range(runners_from_, runners_to_, filters.field_size);
    set_range(rank_from_, rank_to_, filters.rank);
    set_range(lead_from_, lead_to_, filters.lead);
    sp_from_->setCurrentIndex(filters.sp_band.from.value_or(0));
    sp_to_->setCurrentIndex(filters.sp_band.to.value_or(0));
    value_->setChecked(filters.value_at_least.has_value());
    if (filters.value_at_least)
        value_percent_->setValue(*filters.value_at_least * 100);
    // Maps the optional bets origin back to its combo index.
    bets_->setCurrentIndex(!filters.bets ? 0 : *filters.bets == BetOrigin::Suggested ? 1 : 2);
}

double BacktestWindow::commission_fraction() const {
    return commission_->value() / 100;
}

void BacktestWindow::fill_courses() {
    // The choice is kept by its text across the refill; a course no longer listed falls back to
    // index 0, as findText gives -1.
    const QString chosen = course_->currentText();
    const QSignalBlocker quiet(course_);
    course_->clear();
    course_->addItem(QStringLiteral("Every course"));
    std::map<std::string, std::string> courses; // by course_group_key, as the filter compares
    for (const MoneyRace& race : season_->chances->money().races())
        courses.emplace(course_group_key(race.when.course), race.when.course);
    for (const auto& [key, name] : courses)
        course_->addItem(to_qt(name));
    course_->setCurrentIndex(std::max(0, course_->findText(chosen)));
}

// The dates start at the season's first and last day.
void BacktestWindow::set_dates_to_season() {
    // Races with day 0 are skipped as undated; first and last are the smallest and largest of the
    // rest.
    int first = 0;
    int last = 0;
    for (const MoneyRace& race : season_->chances->money().races()) {
        if (race.when.day == 0)
            continue;
        first = first == 0 ? race.when.day : std::min(first, race.when.day);
        last = std::max(last, race.when.day);
    }
    // With no dated race the date edits keep their dates.
    if (first == 0)
        return;
    const QSignalBlocker quiet_from(from_date_);
    const QSignalBlocker quiet_to(to_date_);
    // Only unticked dates follow the season, so ticked dates stay through set_season.
    if (!from_->isChecked())
        from_date_->setDate(filter_date(first));
    if (!to_->isChecked())
        to_date_->setDate(filter_date(last));
}

// --- Saved filters -----------------------------------------------------------------------

void BacktestWindow::read_saved() {
    // Without a book in the folder the list stays empty and no problem is shown.
    saved_.clear();
    saved_problem_.clear();
    if (book_in_folder(season_->folder)) {
        // Read only; writing goes through book_for_writing in save_filters and delete_filters.
        const BookOpening opening = open_book(season_->folder, {BookAccess::ReadOnly, false});
        std::optional<BookError> error = opening.error;
        if (!error)
            error = opening.book->read_saved_filters(saved_);
        if (error) {
            // A failed read shows no saved sets at all, and its message goes into the tooltip.
            saved_.clear();
            saved_problem_ = to_qt(error->message);
        }
    }
    fill_saved(saved_box_->currentText());
}

void BacktestWindow::fill_saved(const QString& chosen) {
    const QSignalBlocker quiet(saved_box_);
    saved_box_->clear();
    for (const SavedFilters& entry : saved_)
        saved_box_->addItem(to_qt(entry.name));
    // Index -1 and then the edit text, so the box keeps the typed name instead of showing the
    // first entry.
    saved_box_->setCurrentIndex(-1);
    saved_box_->setEditText(chosen);
    delete_button_->setEnabled(saved_named(chosen) != nullptr);
    // Saving needs a season folder to hold the book.
    save_button_->setEnabled(!season_->folder.empty());
    saved_box_->setToolTip(saved_problem_.isEmpty()
                               ? QStringLiteral("Choose filters saved in the book, or type a "
                                                "name to save these under")
                               : QStringLiteral("The book's saved filters could not be read: ") +
                                     saved_problem_);
}

const SavedFilters* BacktestWindow::saved_named(const QString& name) const {
    // An exact, case-sensitive match. The pointer is into saved_ and lasts only until read_saved
    // clears it.
    const std::string wanted = from_qt(name);
    for (const SavedFilters& entry : saved_)
        if (entry.name == wanted)
            return &entry;
    return nullptr;
}

void BacktestWindow::use_saved(int index) {
    // Ignores indices outside saved_, such as -1.
    if (index < 0 || index >= static_cast<int>(saved_.size()))
        return;
    set_filters(saved_[static_cast<std::size_t>(index)].filters);
    delete_button_->setEnabled(true);
    // Runs now rather than waiting out the pause the widget changes scheduled.
    run();
}

void BacktestWindow::save_filters() {
    if (season_->folder.empty())
        return;
    const QString typed = saved_box_->currentText();
    const std::string name = from_qt(typed);
    // Blank or all-blank names are refused, but a valid name is saved exactly as typed, spaces
    // included.
    if (typed.trimmed().isEmpty()) {
        platform_.show_message({MessageIcon::Exclamation, "Save Filters",
                                "Type a name for these filters in the box first.",
                                MessageButtons::Ok});
        saved_box_->setFocus();
        return;
    }
    // An existing name is replaced only after a Yes.
    if (saved_named(typed)) {
        const Message question{MessageIcon::Question, "Save Filters",
                               "Filters are saved as \"" + name +
                                   "\" already.\nReplace them with these?",
                               MessageButtons::YesNo};
        if (platform_.show_message(question) != MessageAnswer::Yes)
            return;
    }
    std::unique_ptr<Book> book = book_for_writing(platform_, season_->folder);
    // A null book or a true from report_book_error stops here, before the list is re-read.
    if (!book || report_book_error(platform_, book->save_filters({name, filters()})))
        return;
    read_saved();
    // read_saved already refilled the box; this keeps the saved name in the edit field.
    fill_saved(typed);
    status_->setText(QStringLiteral("The filters are saved in the book as \"%1\".").arg(typed));
}

void BacktestWindow::delete_filters() {
    const QString typed = saved_box_->currentText();
    if (!saved_named(typed))
        return;
    const Message question{MessageIcon::Question, "Delete Filters",
                           "Delete the filters saved as \"" + from_qt(typed) + "\" from the book?",
                           MessageButtons::YesNo};
    if (platform_.show_message(question) != MessageAnswer::Yes)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, season_->folder);
    if (!book || report_book_error(platform_, book->delete_filters(from_qt(typed))))
        return;
    read_saved();
    // The edit field is emptied, as the deleted name no longer matches anything.
    fill_saved(QString());
    status_->setText(QStringLiteral("The filters saved as \"%1\" are deleted.").arg(typed));
}

// --- The work ----------------------------------------------------------------------------

void BacktestWindow::set_season(std::shared_ptr<const ReadSeason> season) {
    season_ = std::move(season);
    // The cached betas belong to the old season and must not reach a job on the new one.
    betas_.reset();
    fill_courses();
    set_dates_to_season();
    read_saved();
    // If a job is running this only sets run_again_; work_finished also reruns when the season
    // changed.
    run();
}

void BacktestWindow::schedule_run() {
    pause_->start();
}

void BacktestWindow::run() {
    // Stopping the timer keeps a pending scheduled run from starting a second back-test.
    pause_->stop();
    if (working()) {
        // Only one job runs at a time; the rerun reads the filters as they stand when it starts.
        run_again_ = true;
        return;
    }
    job_ = std::make_shared<Job>();
    job_->season = season_;
    job_->filters = filters();
    job_->options = MoneyOptions{commission_fraction()};
    job_->betas = betas_;
    progress_->setValue(0);
    // The lambda holds its own shared pointer, so the job outlives the thread even if job_
    // changes.
    work_->start([job = job_] { job->run(); });
    set_working(true);
    // Shows the first step's status at once instead of after the first poll.
    poll_progress();
}

void BacktestWindow::poll_progress() {
    // Once cancelled, polling stops rewriting the status, so "Cancelling..." stays shown.
    if (!job_ || job_->cancel)
        return;
    const int step = job_->step;
    progress_->setValue(step);
    status_->setText(step == CHANCES_STEP
                         ? QStringLiteral("Working out each race's walk-forward chance...")
                         : QStringLiteral("Settling the bets..."));
}

void BacktestWindow::cancel_work() {
    if (job_ && working()) {
        job_->cancel = true;
        // A cancelled job is not followed by a queued run.
        run_again_ = false;
        status_->setText(QStringLiteral("Cancelling..."));
    }
}

void BacktestWindow::work_finished() {
    // A copy, because run() below replaces job_.
    const std::shared_ptr<Job> job = job_;
    set_working(false);
    // Betas are kept only when the job worked on the current season.
    if (job->season == season_ && job->betas)
        betas_ = job->betas;
    // A queued request or a changed season discards this job's result and starts a fresh run.
    if (run_again_ || job->season != season_) {
        run_again_ = false;
        run();
        return;
    }
    // No result only happens when the cancel came during the betas step; the earlier figures stay
    // shown.
    if (!job->result) {
        status_->setText(QStringLiteral("Cancelled: the figures are those of the back-test "
                                        "before."));
        emit backtest_shown();
        return;
    }
    result_ = std::move(job->result);
    // The filters are stored with the result, so the summary describes the filters that made these
    // figures, not the widgets' current state.
    result_filters_ = job->filters;
    QString status = QStringLiteral("Back-tested over %1").arg(to_qt(season_->read_from));
    if (season_->book_read)
        status += QStringLiteral(", with the prices and bets of the book %1.")
                      .arg(path_to_qt(book_path(season_->folder)));
    else
        status += QStringLiteral(": there is no book with prices there (or it could not be "
                                 "read), so every bet is unpriced.");
    status_->setText(status);
    show_result();
    emit backtest_shown();
}

void BacktestWindow::set_working(bool on) {
    progress_->setVisible(on);
    cancel_button_->setVisible(on);
    // Export is offered only when idle and holding a result.
    export_action_->setEnabled(!on && result_.has_value());
}

void BacktestWindow::closeEvent(QCloseEvent* event) {
    // As in the destructor: stop the job after its current step and wait for the thread before the
    // window goes.
    if (job_)
        job_->cancel = true;
    work_->wait();
    event->accept();
    emit closed();
}

// --- Showing -----------------------------------------------------------------------------

void BacktestWindow::show_result() {
    // Without a result every view is emptied and the warnings hidden.
    if (!result_) {
        summary_->clear();
        warnings_->hide();
        money_->setRowCount(0);
        show_bank_chart(bank_chart_, bank_chart_data({}, QString()));
        return;
    }
    const BacktestResult& r = *result_;
    QString summary =
        QStringLiteral("%1 %2 with a winner and a rated runner let through, on %3 %4 within "
                       "the dates. ")
            .arg(r.races)
            .arg(r.races == 1 ? QStringLiteral("race") : QStringLiteral("races"))
            .arg(r.dates)
            .arg(r.dates == 1 ? QStringLiteral("day") : QStringLiteral("days"));
    // A hold_out_from of 0 means no hold-out; one day reads "day" and more read "N days".
    summary +=
        r.hold_out_from != 0
            ? QStringLiteral("The hold-out is the last %1 of them, from %2.")
                  .arg(r.hold_out_dates == 1 ? QStringLiteral("day")
                                             : QStringLiteral("%1 days").arg(r.hold_out_dates))
                  .arg(day_text(r.hold_out_from))
            : QStringLiteral("Too few days for a hold-out.");
    summary += QStringLiteral("\n%1 (%2 combined).")
                   .arg(joined(filters_text(result_filters_), QStringLiteral("; ")))
                   .arg(r.filters);
    summary_->setText(summary);
    const std::vector<std::string> warnings = backtest_warnings(r);
    warnings_->setText(joined(warnings, QStringLiteral("\n")));
    warnings_->setVisible(!warnings.empty());

    const std::vector<MoneyRow> parts = backtest_rows(r);
    std::vector<std::vector<std::string>> cells;
    for (const MoneyRow& part : parts)
        cells.push_back(money_cells(part.tally));
    QList<FigureRow> rows;
    // The table is transposed: each money heading is a row, and each part from backtest_rows is a
    // column under the headers All, Before the hold-out and Hold-out.
    for (std::size_t h = 0; h < MONEY_HEADINGS.size(); ++h) {
        FigureRow row{to_qt(MONEY_HEADINGS[h]), {}};
        for (const std::vector<std::string>& part : cells)
            row.figures << to_qt(part[h]);
        rows.append(row);
    }
    fill_figure_table(money_, rows);
    fit_table_height(money_);

    std::vector<BankLine> lines = {
        {QStringLiteral("At SP"), r.bank_sp, BACKTEST_SP_COLOUR},
        {QStringLiteral("At the exchange's price"), r.bank_exchange, BACKTEST_EXCHANGE_COLOUR},
    };
    if (r.hold_out_from != 0) {
        // The hold-out drawn over the bank at SP, from the last race before it.
        std::vector<BankPoint> hold_out;
        // Takes the SP points dated on or after the hold-out's first day, skipping undated ones.
        // If points 4 to 6 are in the hold-out, point 3 goes in first so the overlay joins the SP
        // line.
        for (std::size_t i = 0; i < r.bank_sp.size(); ++i) {
            const int day = r.bank_sp[i].race.day;
            if (day == 0 || day < r.hold_out_from)
                continue;
            // When the very first point is already in the hold-out there is nothing earlier to
            // add.
            if (hold_out.empty() && i > 0)
                hold_out.push_back(r.bank_sp[i - 1]);
            hold_out.push_back(r.bank_sp[i]);
        }
        if (!hold_out.empty())
            lines.push_back(
                {QStringLiteral("At SP in the hold-out"), hold_out, BACKTEST_HOLD_OUT_COLOUR});
    }
    BankChartData chart =
        bank_chart_data(lines, QStringLiteral("The bank of the back-test, race by race"));
    // The third line can only be the hold-out; it alone has from_nothing cleared, as it begins
    // partway along the SP line.
    if (lines.size() == 3)
        chart.lines.last().from_nothing = false;
    show_bank_chart(bank_chart_, chart);
}

void BacktestWindow::export_csv() {
    // Nothing is exported while a back-test runs or before any result exists.
    if (!result_ || working())
        return;
    FileDialogRequest request;
    request.title = "Export the Back-Test as CSV";
    request.filter = "CSV Spreadsheet (*.csv)|*.csv";
    request.default_extension = ".csv";
    request.initial_name = platform_.program_folder() + "/Back-Test.csv";
    request.overwrite_prompt = true;
    const FileDialogResult chosen = platform_.save_file_dialog(request);
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    // A write error is shown as a message; success says nothing.
    if (const std::optional<FileError> error = save_backtest_csv(chosen.path, *result_))
        platform_.show_message(file_error_message(*error, WHILE_WRITING, chosen.path));
}

} // namespace gallopex::ui

#include "moc_backtest_window.cpp"
