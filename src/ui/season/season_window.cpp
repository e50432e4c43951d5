/*
 * Reads the season's figures from a copy of the open database and from every database file of a
 * chosen folder, then shows them as tables, charts, money and a list of skipped files. read_again
 * fills a new Job and hands it to BackgroundWork, which runs Job::run on its own thread. The Job
 * is the only state the two threads share: its atomics carry progress and cancelling while it
 * runs, and its other results are read only in reading_finished, after the thread has ended.
 * showEvent starts the first reading, choose_folder stores the folder and reads again, and
 * set_commission works out the money again and writes the commission to the book. The destructor
 * and closeEvent both cancel the reading and wait for its thread.
 */
#include "ui/season/season_window.h"

#include "analysis/money_tables.h"
#include "analysis/season_tables.h"
#include "book/book_messages.h"
#include "commands/file_commands.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"
#include "ui/common/background_work.h"
#include "ui/common/bank_chart.h"
#include "ui/common/help_button.h"
#include "ui/common/menu_keys.h"
#include "ui/common/page_image.h"
#include "ui/common/pictures.h"
#include "ui/season/backtest_window.h"
#include "ui/season/chances_window.h"
#include "ui/season/season_chart.h"
#include "ui/season/season_tables_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace gallopex::ui {

namespace {

// Passed to BackgroundWork as its poll interval; each poll calls poll_progress while the thread
// runs.
constexpr int PROGRESS_POLL_MS = 30;
// Passed to make_help_button for the window's Help button.
constexpr int SEASON_HELP_TOPIC = 19;
// The chart on paper, in points of the screen, drawn at twice the pixels.
constexpr QSize PRINTED_CHART(640, 320);
constexpr qreal PRINTED_CHART_RATIO = 2;
// The bank chart's lines: the suggested bets at SP and at the exchange's price, own bets.
const QColor BANK_SP_COLOUR(31, 94, 58);
const QColor BANK_EXCHANGE_COLOUR(40, 90, 170);
const QColor BANK_OWN_COLOUR(220, 120, 20);

// What a user reads of a path: its own characters, as far as single-byte text holds them.
std::string shown_path(const std::string& path) {
    // Used only for the skipped lines of the printout, whose text is std::string rather than
    // QString.
    return from_qt(path_to_qt(path));
}

// plural(1, "file", "files") gives "1 file" and plural(3, ...) gives "3 files"; zero takes the
// many form, "0 files".
QString plural(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

// One reading: what it reads, how far it got, and what it found. The thread writes the
// results; the window reads them only after the thread has finished.
struct SeasonWindow::Job {
    // Filled by read_again before the thread starts; the thread only reads it.
    SeasonSources sources;
    // Set on the window's thread by cancel_reading, the destructor and closeEvent;
    // read_season_sources gets its address and checks it.
    std::atomic<bool> cancel = false;
    // Written by the progress callback on the reading's thread and read by poll_progress. Being
    // atomic, neither needs a lock.
    std::atomic<int> done = 0;
    // Stays 0 until the first progress report, and poll_progress keeps the bar busy for as long as
    // it does.
    std::atomic<int> total = 0;
    // These are plain members, not atomics: only the thread writes them, and the window reads them
    // after the finished signal.
    SourcesRead read;
    SeasonFigures figures;

    // The book of the folder, when there is one there, and the races with their prices.
    std::shared_ptr<ReadSeason> season;
    // True only while read_book is opening and reading the book, so poll_progress can say so.
    std::atomic<bool> reading_book = false;
    // Written on the thread before any database is read; reading_finished reads them to choose
    // what the Money tab says.
    bool book_found = false;
    std::optional<BookError> book_error;

    // On the reading's thread: the book first (a book that cannot be read leaves the figures
    // without money), then the databases into the figures and the season's races.
    void run() {
        // The book must come first: SeasonChances is built from the contents' index and bets,
        // which read_book fills.
        read_book();
        // Built even when there is no book, so the windows over the season always have races.
        season->chances =
            std::make_unique<SeasonChances>(season->contents.index, season->contents.bets);
        SeasonTally tally;
        SeasonChances& races = *season->chances;
        read = read_season_sources(
            sources,
            [&](const Model& model, const std::string& source) {
                // Each database goes both to the tally and to the races, so the figures and the
                // chances cover the same databases.
                tally.add_database(model, source);
                races.add_database(model);
            },
            [this](int so_far, int of) {
                // This runs on the reading's thread; so_far counts files finished, of counts all
                // files found.
                total = of;
                done = so_far;
            },
            &cancel);
        // Taken even after a cancel: the tally holds what had been read until then.
        figures = tally.figures();
    }

    void read_book() {
        // Without a book this returns with book_found false and no error. reading_finished then
        // passes an empty state, which hides the Money tab.
        if (!book_in_folder(season->folder))
            return;
        book_found = true;
        reading_book = true;
        // Opened read-only, so a reading never changes the book.
        const BookOpening opening = open_book(season->folder, {BookAccess::ReadOnly, false});
        book_error = opening.error;
        // The contents are read only when the opening gave no error, the only case where
        // opening.book is dereferenced.
        if (!book_error)
            book_error = read_book_contents(*opening.book, season->contents);
        // money() hangs on this flag: a failure at either step leaves the season without money.
        season->book_read = !book_error;
        reading_book = false;
    }
};

// Builds the widgets, menus, buttons and background worker but does not read; the first reading is
// started by showEvent.
SeasonWindow::SeasonWindow(const Model& model, Platform& platform, QWidget* parent)
    : QMainWindow(parent), model_(std::make_unique<Model>(model)), platform_(platform) {
    setObjectName(QStringLiteral("season_figures"));
    setWindowTitle(QStringLiteral("Season Figures"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    // The window is deleted after it closes; closeEvent and the destructor both wait for the
    // thread first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);
    // The folder remembered from earlier runs, empty when none was stored.
    folder_ = platform_.setting(FOLDER_SETTING).value_or(std::string());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(build_top(central));

    summary_ = make_summary_table(central);
    layout->addWidget(summary_);

    tabs_ = new QTabWidget(central);
    tables_ = make_figures_table(tabs_);
    tabs_->addTab(tables_, QStringLiteral("&Tables"));
    tabs_->addTab(build_money_page(tabs_), QStringLiteral("&Money"));
    chart_ = make_chart_view(tabs_);
    chart_->setObjectName(QStringLiteral("season_chart"));
    chart_->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(chart_, QStringLiteral("C&hart"));
    bank_chart_ = make_chart_view(tabs_);
    bank_chart_->setObjectName(QStringLiteral("season_bank_chart"));
    bank_chart_->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(bank_chart_, QStringLiteral("&Bank"));
    skipped_ = new QListWidget(tabs_);
    skipped_->setObjectName(QStringLiteral("season_skipped"));
    // Left without a title here; show_skipped, called below, sets it with the count.
    tabs_->addTab(skipped_, QString());
    layout->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, SEASON_HELP_TOPIC));
    buttons->addStretch(1);
    setCentralWidget(central);
    // The menus are built before the loop below because it reads the actions' text and object
    // names, which are null until build_menus runs.
    build_menus();
    let_menu_keys_win(*this);
    for (QAction* action :
         {print_action_, pdf_action_, csv_action_, chances_action_, backtest_action_}) {
        // Each button mirrors its action: a click triggers it, and enabledChanged keeps the button
        // in step, so set_reading only has to enable the actions.
        auto* button = new QPushButton(action->text(), central);
        button->setObjectName(action->objectName() + QStringLiteral("_button"));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        buttons->addWidget(button);
    }
    auto* close_button = new QPushButton(QStringLiteral("Close"), central);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    // Its poll and finished signals drive poll_progress and reading_finished on the window's
    // thread.
    work_ = new BackgroundWork(PROGRESS_POLL_MS, this);
    connect(work_, &BackgroundWork::poll, this, &SeasonWindow::poll_progress);
    connect(work_, &BackgroundWork::finished, this, &SeasonWindow::reading_finished);
    // Escape stops a reading; the window itself closes with Close or Ctrl+C.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &SeasonWindow::cancel_reading);

    // The start state: "Skipped Files (0)", the money tabs hidden since there are no money
    // figures, and no printing or saving until figures exist.
    show_skipped({});
    show_money();
    set_reading(false);
    resize(820, 660);
}

// Covers deletion without a close; cancelling first makes the wait end after the file being read,
// not after the whole season.
SeasonWindow::~SeasonWindow() {
    // The work reads this window's copy of the database: it ends before the copy goes.
    if (job_)
        job_->cancel = true;
    work_->wait();
}

// True from work_->start until the thread has ended.
bool SeasonWindow::reading() const {
    return work_->running();
}

QWidget* SeasonWindow::build_top(QWidget* parent) {
    auto* top = new QWidget(parent);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(0, 0, 0, 0);

    auto* folder_row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Folder of saved evenings:"), top);
    folder_label_ = new QLabel(top);
    folder_label_->setObjectName(QStringLiteral("season_folder"));
    folder_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An Ignored width keeps a long folder path from widening the window; the full path is in the
    // tooltip.
    folder_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    choose_button_ = new QPushButton(QStringLiteral("Choose F&older..."), top);
    connect(choose_button_, &QPushButton::clicked, this, &SeasonWindow::choose_folder);
    read_button_ = new QPushButton(QStringLiteral("&Read Again"), top);
    connect(read_button_, &QPushButton::clicked, this, &SeasonWindow::read_again);
    folder_row->addWidget(caption);
    folder_row->addWidget(folder_label_, 1);
    folder_row->addWidget(choose_button_);
    folder_row->addWidget(read_button_);
    rows->addLayout(folder_row);

    auto* progress_row = new QHBoxLayout;
    progress_ = new QProgressBar(top);
    progress_->setObjectName(QStringLiteral("season_progress"));
    cancel_button_ = new QPushButton(QStringLiteral("Cancel"), top);
    cancel_button_->setObjectName(QStringLiteral("season_cancel"));
    connect(cancel_button_, &QPushButton::clicked, this, &SeasonWindow::cancel_reading);
    progress_row->addWidget(progress_, 1);
    progress_row->addWidget(cancel_button_);
    rows->addLayout(progress_row);

    status_ = new QLabel(top);
    status_->setObjectName(QStringLiteral("season_status"));
    status_->setWordWrap(true);
    rows->addWidget(status_);
    return top;
}

// The book's money: where the book is, the commission, the money's own tables, the note on
// the marked rows, and the book's prices that were not used.
QWidget* SeasonWindow::build_money_page(QWidget* parent) {
    money_page_ = new QWidget(parent);
    money_page_->setObjectName(QStringLiteral("season_money_page"));
    auto* rows = new QVBoxLayout(money_page_);

    auto* book_row = new QHBoxLayout;
    book_label_ = new QLabel(money_page_);
    book_label_->setObjectName(QStringLiteral("season_book"));
    book_label_->setWordWrap(true);
    book_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* commission_label = new QLabel(QStringLiteral("Exchange comm&ission:"), money_page_);
    commission_ = new QDoubleSpinBox(money_page_);
    commission_->setObjectName(QStringLiteral("season_commission"));
    // The box holds percent, from 0 to 99.9 in steps of 0.5; set_commission divides by 100, so 5.0
    // becomes 0.05.
    commission_->setRange(0, 99.9);
    commission_->setDecimals(1);
    commission_->setSingleStep(0.5);
    commission_->setSuffix(QStringLiteral(" %"));
    commission_->setKeyboardTracking(false); // the figures again on Enter, not on each key
    commission_->setToolTip(QStringLiteral("What the exchange takes from winnings; the book "
                                           "keeps it"));
    commission_label->setBuddy(commission_);
    // show_money sets the value with signals blocked, so only the user's changes reach
    // set_commission and the book.
    connect(commission_, &QDoubleSpinBox::valueChanged, this, &SeasonWindow::set_commission);
    book_row->addWidget(book_label_, 1);
    book_row->addWidget(commission_label);
    book_row->addWidget(commission_);
    rows->addLayout(book_row);

    money_table_ = make_money_table(money_page_);
    rows->addWidget(money_table_, 3);
    // The note's text is Latin-1, read as such.
    money_note_ = new QLabel(QString::fromLatin1(FEW_WINNERS_NOTE), money_page_);
    money_note_->setWordWrap(true);
    rows->addWidget(money_note_);
    refused_ = new QListWidget(money_page_);
    refused_->setObjectName(QStringLiteral("season_refused"));
    rows->addWidget(refused_, 1);
    return money_page_;
}

void SeasonWindow::build_menus() {
    // Adds an action with its object name and shortcut; an empty QKeySequence leaves it without a
    // shortcut.
    auto add = [this](QMenu* menu, const QString& text, const char* name, const QKeySequence& key) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    choose_action_ =
        add(file, QStringLiteral("Choose &Folder..."), "season_choose_folder", QKeySequence::Open);
    connect(choose_action_, &QAction::triggered, this, &SeasonWindow::choose_folder);
    read_action_ =
        add(file, QStringLiteral("&Read Again"), "season_read_again", QKeySequence::Refresh);
    connect(read_action_, &QAction::triggered, this, &SeasonWindow::read_again);
    file->addSeparator();
    print_action_ = add(file, QStringLiteral("&Print..."), "season_print", QKeySequence::Print);
    connect(print_action_, &QAction::triggered, this, &SeasonWindow::print);
    pdf_action_ = add(file, QStringLiteral("Save as P&DF..."), "season_save_pdf",
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(pdf_action_, &QAction::triggered, this, &SeasonWindow::save_pdf);
    // Ctrl+S and Ctrl+C are Save Database and Close in every other window: Ctrl+S here
    // would save no database, so the tables go out with Ctrl+E (export).
    csv_action_ = add(file, QStringLiteral("Save Tables as &CSV..."), "season_save_csv",
                      QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(csv_action_, &QAction::triggered, this, &SeasonWindow::save_csv);
    file->addSeparator();
    QAction* close_action =
        add(file, QStringLiteral("&Close"), "season_close", QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(close_action, &QAction::triggered, this, &QWidget::close);

    // The windows over the season read, after what the figures themselves offer.
    QMenu* analyse = menuBar()->addMenu(QStringLiteral("&Analyse"));
    chances_action_ =
        add(analyse, QStringLiteral("Cha&nces and Checks..."), "season_chances", QKeySequence());
    connect(chances_action_, &QAction::triggered, this, &SeasonWindow::open_chances);
    backtest_action_ =
        add(analyse, QStringLiteral("Back-Te&ster..."), "season_backtest", QKeySequence());
    connect(backtest_action_, &QAction::triggered, this, &SeasonWindow::open_backtest);
}

// --- Reading -----------------------------------------------------------------------------

std::string SeasonWindow::open_database_name() const {
    // An unsaved database has an empty file name and is named "the open database" among the
    // sources.
    const std::string& file = model_->state.db_file_name;
    return file.empty() ? std::string("the open database") : file;
}

void SeasonWindow::read_again() {
    // One reading at a time: a second start while the thread runs is refused, as are the disabled
    // buttons and actions.
    if (reading())
        return;
    // Each reading has a new Job. The lambda below holds its own shared_ptr, so the old Job lives
    // on until its thread drops it.
    job_ = std::make_shared<Job>();
    job_->sources = SeasonSources{model_.get(), open_database_name(), folder_};
    job_->season = std::make_shared<ReadSeason>();
    job_->season->folder = folder_;
    // The thread holds the job; the model it reads lives as long as the window, which
    // waits for the thread before it goes.
    progress_->setRange(0, 0); // busy until the first file is counted
    status_->setText(QStringLiteral("Reading..."));
    work_->start([job = job_] { job->run(); });
    // Comes after start, so reading() is already true and the buttons and actions are disabled.
    set_reading(true);
}

// On each poll the book's line comes first; once a total is known, the file count replaces it.
// With done 2 and total 5 the bar is at 2 of 5 and the text reads "Reading 3 of 5", since done + 1
// names the file being read; min caps it at "5 of 5" once all are done.
void SeasonWindow::poll_progress() {
    if (!job_)
        return;
    const int total = job_->total;
    if (job_->reading_book)
        status_->setText(QStringLiteral("Reading the book..."));
    // While the book is read, total is still 0, so the book's line stays and the bar stays busy.
    if (total == 0)
        return;
    progress_->setRange(0, total);
    progress_->setValue(job_->done);
    status_->setText(QStringLiteral("Reading %1 of %2 .gxd files...")
                         .arg(std::min<int>(job_->done + 1, total))
                         .arg(total));
}

void SeasonWindow::cancel_reading() {
    // Only while a reading runs; the status stays "Cancelling..." until reading_finished replaces
    // it.
    if (job_ && reading()) {
        job_->cancel = true;
        status_->setText(QStringLiteral("Cancelling..."));
    }
}

// Runs on the window's thread after the finished signal, so the Job's plain results can be read
// here.
void SeasonWindow::reading_finished() {

    const SourcesRead& read = job_->read;
    figures_ = job_->figures;
    skipped_files_ = read.read.skipped;
    // What the figures cover, for the window and the printout.
    QString from;
    // With the open database counted, unsaved, and three files in the folder, from reads "the open
    // database (not saved) and 3 .gxd files in" the folder; with neither it is "nothing".
    if (read.open_counted)
        from = QStringLiteral("the open database (%1)")
                   .arg(model_->state.db_file_name.empty()
                            ? QStringLiteral("not saved")
                            : path_to_qt(file_name_of(model_->state.db_file_name)));
    if (!folder_.empty()) {
        if (!from.isEmpty())
            from += QStringLiteral(" and ");
        from += QStringLiteral("%1 in %2")
                    .arg(plural(read.folder_files, ".gxd file", ".gxd files"), path_to_qt(folder_));
    }
    read_from_ = from_qt(from.isEmpty() ? QStringLiteral("nothing") : from);

    QString status = QStringLiteral("Read %1: %2.")
                         .arg(plural(read.read.read, "database", "databases"), to_qt(read_from_));
    // The open database's own file, when it is in the folder too, is counted once.
    if (read.open_file_left_out)
        status += QStringLiteral(" The open database's own file is counted once, as it is open.");
    if (!skipped_files_.empty())
        status += QStringLiteral(" %1 skipped (see Skipped Files).")
                      .arg(plural(static_cast<int>(skipped_files_.size()), "file", "files"));
    // A cancel puts its sentence before the rest of the status; done is the count at the last
    // progress report.
    if (read.read.cancelled)
        status = QStringLiteral("Reading cancelled after %1 of %2 .gxd files: the figures "
                                "show what was read until then. ")
                     .arg(job_->done.load())
                     .arg(read.folder_files) +
                 status;
    if (folder_.empty())
        status += QStringLiteral(" Choose a folder of saved evenings to see the whole season.");

    // The new season replaces the old; the windows over the season get it at the end.
    season_ = job_->season;
    season_->read_from = read_from_;
    // Reset first, so a reading without a readable book drops the money of an earlier one. The
    // money is worked out at the book's own commission.
    money_figures_.reset();
    if (const SeasonMoney* money = this->money())
        money_figures_ = money->figures({season_->contents.commission});
    if (money_figures_)
        status += QStringLiteral(" In money with the book's prices and bets.");
    else if (job_->book_error)
        status += QStringLiteral(" The book could not be read (see Money).");
    status_->setText(status);

    // money_figures_ must be set before this, since show_figures passes it to the tables for their
    // money columns.
    show_figures(*figures_);
    show_money();
    // A failed book shows its reason on the Money tab. No book gives an empty state, which hides
    // the tab, and a book that was read already has its label from show_money.
    if (job_->book_error)
        show_book_state(QStringLiteral("The book of this folder could not be read: ") +
                        to_qt(job_->book_error->message));
    else if (!job_->book_found)
        show_book_state(QString());
    show_skipped(skipped_files_);
    set_reading(false);
    // The windows over the season follow it.
    if (chances_window_)
        chances_window_->set_season(season_);
    if (backtest_window_)
        backtest_window_->set_season(season_);
    emit figures_shown();
}

void SeasonWindow::set_reading(bool reading) {
    progress_->setVisible(reading);
    cancel_button_->setVisible(reading);
    // Printing and saving need figures and no reading in progress.
    const bool shown = figures_.has_value() && !reading;
    for (QAction* action : {print_action_, pdf_action_, csv_action_})
        action->setEnabled(shown);
    choose_button_->setEnabled(!reading);
    read_button_->setEnabled(!reading);
    choose_action_->setEnabled(!reading);
    read_action_->setEnabled(!reading);
    folder_label_->setText(folder_.empty() ? QStringLiteral("(none chosen)") : path_to_qt(folder_));
    folder_label_->setToolTip(path_to_qt(folder_));
    // The commission can change only when there is money and no reading.
    commission_->setEnabled(money_figures_.has_value() && !reading);
    for (QAction* action : {chances_action_, backtest_action_})
        action->setEnabled(season_ && !reading);
    // Focus moves to Cancel while the other buttons are disabled.
    if (reading)
        cancel_button_->setFocus();
}

void SeasonWindow::choose_folder() {
    if (reading())
        return;
    // The dialog starts in the chosen folder, else in the open database's folder, else in the
    // program's folder.
    std::string start = folder_;
    if (start.empty() && !model_->state.db_file_name.empty())
        start = folder_of(model_->state.db_file_name);
    if (start.empty())
        start = platform_.program_folder();
    const FileDialogResult chosen =
        platform_.choose_folder("Choose the Folder of Your Saved Evenings", start);
    // A cancelled dialog keeps the folder and reads nothing.
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    folder_ = chosen.path;
    // Stored before the reading, so the next run starts from this folder.
    platform_.store_setting(FOLDER_SETTING, folder_);
    read_again();
}

// --- Showing -----------------------------------------------------------------------------

const SeasonMoney* SeasonWindow::money() const {
    // Null before the first reading and whenever the book was not read; chances is always made by
    // Job::run.
    return season_ && season_->book_read ? &season_->chances->money() : nullptr;
}

QChartView* SeasonWindow::chart() const {
    return chart_view_of(chart_);
}

QChartView* SeasonWindow::bank_chart() const {
    return chart_view_of(bank_chart_);
}

void SeasonWindow::show_figures(const SeasonFigures& figures) {
    fill_summary(summary_, figures);
    summary_->resizeColumnsToContents();
    // The height is the rows plus the frame on both edges, so the summary takes no more room than
    // its rows and the tabs get the stretch.
    int height = 2 * summary_->frameWidth();
    for (int row = 0; row < summary_->rowCount(); ++row)
        height += summary_->rowHeight(row);
    summary_->setFixedHeight(height);
    // With money figures, the tables get their money columns; without them, a null leaves those
    // columns out.
    fill_figures(tables_, figures, money_figures_ ? &*money_figures_ : nullptr);
    show_season_chart(chart_, season_chart_data(figures));
}

void SeasonWindow::show_money() {
    const bool money = money_figures_.has_value();
    // Both money tabs are hidden without money; show_book_state may show the Money tab again to
    // give a failure's reason.
    tabs_->setTabVisible(tabs_->indexOf(bank_chart_), money);
    tabs_->setTabVisible(tabs_->indexOf(money_page_), money);
    commission_->setEnabled(money && !reading());
    money_table_->setVisible(money);
    money_note_->setVisible(money);
    refused_->clear();
    // The list is shown only when some of the book's prices were not used; the && keeps money()
    // from being called without money figures.
    refused_->setVisible(money && !this->money()->refused().empty());
    if (!money)
        return;
    show_book_state(QStringLiteral("Prices and bets from the book %1, at level stakes of one "
                                   "point.")
                        .arg(path_to_qt(book_path(season_->folder))));
    {
        // The blocker keeps this setValue from calling set_commission and writing the book back. A
        // fraction of 0.05 shows as 5.0.
        const QSignalBlocker quiet(commission_);
        commission_->setValue(money_figures_->commission * 100);
    }
    fill_money(money_table_, *money_figures_);
    for (const RefusedEntry& entry : this->money()->refused())
        new QListWidgetItem(to_qt(refused_text(entry)), refused_);

    // This filter picks the ledger's own bets for the third line of the bank chart.
    LedgerFilter own;
    own.origin = BetOrigin::Own;
    const std::vector<BankLine> lines = {
        {QStringLiteral("Suggested bets at SP"), money_figures_->suggested_bank_sp, BANK_SP_COLOUR},
        {QStringLiteral("Suggested bets at the exchange's price"),
         money_figures_->suggested_bank_exchange, BANK_EXCHANGE_COLOUR},
        {QStringLiteral("Own bets"), ledger_bank(this->money()->ledger(), own), BANK_OWN_COLOUR},
    };
    show_bank_chart(bank_chart_, bank_chart_data(lines, QStringLiteral("The bank, race by race")));
}

// Why there is no money, or where it comes from; a book that failed shows its reason on
// the Money tab, the only part of it shown.
void SeasonWindow::show_book_state(const QString& state) {
    book_label_->setText(state);
    // Without money, the Money tab is shown only to give a failure's reason: an empty state hides
    // it, and the commission stays off.
    if (!money_figures_) {
        const bool failed = !state.isEmpty();
        tabs_->setTabVisible(tabs_->indexOf(money_page_), failed);
        commission_->setEnabled(false);
    }
}

// Works out the money again at the new commission and shows it, then writes the commission to the
// book. The on-screen figures change even when the write fails.
void SeasonWindow::set_commission(double percent) {
    if (!money() || reading())
        return;
    // 2.5 percent becomes 0.025.
    const double fraction = percent / 100;
    money_figures_ = money()->figures({fraction});
    show_figures(*figures_);
    show_money();
    // The book keeps it for the next time, and for gallopex-cli.
    const BookOpening opening = open_book(season_->folder, {BookAccess::ReadWrite, false});
    std::optional<BookError> error = opening.error;
    // A book that opens read-only is reported as an error, with book_messages::read_only.
    if (!error && opening.book->read_only())
        error = book_messages::read_only(opening.book->path());
    if (!error)
        error = opening.book->set_commission(fraction);
    if (error)
        platform_.show_message(book_error_message(*error));
    else
        season_->contents.commission = fraction;
}

// --- The windows over the season ----------------------------------------------------------

ChancesWindow* SeasonWindow::chances_window() const {
    return chances_window_;
}

BacktestWindow* SeasonWindow::backtest_window() const {
    return backtest_window_;
}

// One window at a time: while it exists it is raised, and once it has been destroyed the QPointer
// is null and a new one is made.
void SeasonWindow::open_chances() {
    if (!season_ || reading())
        return;
    if (!chances_window_) {
        chances_window_ = new ChancesWindow(season_, platform_, this);
        chances_window_->show();
    }
    chances_window_->raise();
    chances_window_->activateWindow();
}

void SeasonWindow::open_backtest() {
    if (!season_ || reading())
        return;
    if (!backtest_window_) {
        backtest_window_ = new BacktestWindow(season_, platform_, this);
        backtest_window_->show();
    }
    backtest_window_->raise();
    backtest_window_->activateWindow();
}

void SeasonWindow::show_skipped(const std::vector<SkippedFile>& skipped) {
    skipped_->clear();
    for (const SkippedFile& file : skipped) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(path_to_qt(file_name_of(file.path)), to_qt(file.reason)),
            skipped_);
        item->setToolTip(path_to_qt(file.path));
    }
    // The title shows the count, e.g. "Skipped Files (2)"; the & makes K its shortcut key.
    tabs_->setTabText(tabs_->indexOf(skipped_),
                      QStringLiteral("S&kipped Files (%1)").arg(skipped.size()));
}

void SeasonWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show starts a reading; a zero timer puts it after the window is on screen.
    if (!started_) {
        started_ = true;
        // The window is on screen first; the reading runs behind it.
        QTimer::singleShot(0, this, &SeasonWindow::read_again);
    }
}

void SeasonWindow::closeEvent(QCloseEvent* event) {
    // The thread is cancelled and waited for before the close is accepted; WA_DeleteOnClose then
    // deletes the window.
    if (job_)
        job_->cancel = true;
    work_->wait();
    event->accept();
    emit closed();
}

// --- Printing and saving -----------------------------------------------------------------

SeasonPrintContent SeasonWindow::print_content() const {
    // Even without figures, the content carries what was read and the skipped files. The chart is
    // drawn only when the chart module is loaded.
    SeasonPrintContent content;
    content.read_from = read_from_;
    if (figures_) {
        content.figures = *figures_;
        if (const ChartModule* module = chart_module())
            content.chart = page_image(module->season_picture(season_chart_data(*figures_, false),
                                                              PRINTED_CHART, PRINTED_CHART_RATIO));
    }
    for (const SkippedFile& file : skipped_files_)
        content.skipped.push_back(shown_path(file.path) + ": " + file.reason);
    return content;
}

void SeasonWindow::print() {
    if (!figures_ || reading())
        return;
    print_season(platform_, print_content());
}

// The file the user names in the save dialog, "Season Figures" in the program's folder
// offered; none when the dialog was cancelled.
std::optional<std::string> SeasonWindow::choose_file_to_save(const std::string& title,
                                                             const std::string& filter,
                                                             const std::string& extension) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.default_extension = extension;
    // For a PDF the offered name is "Season Figures.pdf" in the program's folder.
    request.initial_name = platform_.program_folder() + "/Season Figures" + extension;
    request.overwrite_prompt = true;
    const FileDialogResult chosen = platform_.save_file_dialog(request);
    if (chosen.outcome != DialogOutcome::Accepted)
        return std::nullopt;
    return chosen.path;
}

void SeasonWindow::save_pdf() {
    if (!figures_ || reading())
        return;
    const std::optional<std::string> path =
        choose_file_to_save("Save Season Figures as PDF", "PDF Document (*.pdf)|*.pdf", ".pdf");
    if (path)
        save_season_pdf(platform_, *path, print_content());
}

void SeasonWindow::save_csv() {
    if (!figures_ || reading())
        return;
    const std::optional<std::string> path =
        choose_file_to_save("Save Season Tables as CSV", "CSV Spreadsheet (*.csv)|*.csv", ".csv");
    if (!path)
        return;
    // The money columns go into the CSV only when there are money figures. A write error is shown,
    // and the file's path is named in it.
    if (const std::optional<FileError> error =
            save_season_csv(*path, *figures_, money_figures_ ? &*money_figures_ : nullptr))
        platform_.show_message(file_error_message(*error, WHILE_WRITING, *path));
}

} // namespace gallopex::ui

#include "moc_season_window.cpp"
