/*
 * Shows every bet of the book kept in the folder of saved evenings, settled against the open
 * database and the saved evenings, with filters, totals, a bank chart and commands to change,
 * delete and export bets. read_again runs a Job on BackgroundWork that reads the book and then
 * each database; reading_finished moves the job's ledger into ledger_, refills the course list and
 * date range, and calls show_ledger. The date, course, state and origin filters feed filter(),
 * which show_ledger uses for the table, the totals and the chart. change_bet and delete_bet write
 * to the book first and only then update ledger_ in place, without reading again, and set_reading
 * turns off the commands that touch the folder or book while a reading runs.
 */
#include "ui/book/ledger_window.h"

#include "analysis/season_bands.h"
#include "book/book.h"
#include "commands/book_reading.h"
#include "commands/evenings_book.h"
#include "commands/file_commands.h"
#include "commands/season_reading.h"
#include "import/season_money.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"
#include "ui/book/bet_dialog.h"
#include "ui/book/bets_table.h"
#include "ui/common/background_work.h"
#include "ui/common/bank_chart.h"
#include "ui/common/book_place.h"
#include "ui/common/help_button.h"
#include "ui/common/menu_action.h"
#include "ui/common/menu_keys.h"
#include "ui/common/pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <map>

namespace gallopex::ui {

namespace {

// The help topic the Help button opens.
constexpr int LEDGER_HELP_TOPIC = 21;
// How often, in milliseconds, the progress is read while the work runs.
constexpr int LEDGER_POLL_MS = 30;
// The colour of the bank's line in the chart.
const QColor LEDGER_BANK_COLOUR(220, 120, 20);

// Packs a date as year * 10000 + month * 100 + day, so that days compare in calendar order as
// plain ints.
int day_of(const QDate& date) {
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// The inverse of day_of; a day of 0 gives an invalid QDate, which is why reading_finished skips
// such days.
QDate date_of(int day) {
    return QDate(day / 10000, day / 100 % 100, day % 100);
}

} // namespace

// One reading: the book and the evenings, and the ledger they make. The thread writes the
// results; the window reads them only after it has finished.
struct LedgerWindow::Job {
    SeasonSources sources;
    std::string folder;
    std::atomic<bool> cancel = false;
    std::atomic<int> done = 0;
    std::atomic<int> total = 0;
    // Stays false when the folder holds no book; run then returns before anything else is read.
    bool book_found = false;
    // Set when the book cannot be opened or its contents cannot be read.
    std::optional<BookError> book_error;
    SourcesRead read;
    std::vector<LedgerBet> ledger;

    void run() {
        if (!book_in_folder(folder))
            return;
        book_found = true;
        // The book is opened read-only.
        const BookOpening opening = open_book(folder, {BookAccess::ReadOnly, false});
        BookContents contents;
        book_error = opening.error;
        // The contents are read only when opening gave no error.
        if (!book_error)
            book_error = read_book_contents(*opening.book, contents);
        if (book_error)
            return;
        // The money is built from the book's index and bets; each database read below adds to it.
        SeasonMoney money(contents.index, contents.bets);
        read = read_season_sources(
            sources, [&](const Model& model, const std::string&) { money.add_database(model); },
            [this](int so_far, int of) {
                total = of;
                done = so_far;
            },
            &cancel);
        // The ledger is made even after a cancel, so bets whose evenings were read are settled and
        // the rest stay open.
        ledger = money.ledger();
    }
};

LedgerWindow::LedgerWindow(const Model& model, Platform& platform, QWidget* parent)
    : QMainWindow(parent), model_(std::make_unique<Model>(model)), platform_(platform) {
    setObjectName(QStringLiteral("ledger_window"));
    setWindowTitle(QStringLiteral("Ledger of Bets"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);
    // folder_ may be empty when no folder has been chosen yet; reading_finished reports that case.
    folder_ = evenings_folder(platform_, *model_);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(build_top(central));
    layout->addWidget(build_filters(central));

    tabs_ = new QTabWidget(central);
    bets_ = make_bets_table(tabs_, true);
    bets_->setObjectName(QStringLiteral("ledger_bets"));
    tabs_->addTab(bets_, QStringLiteral("&Bets"));
    bank_chart_ = make_chart_view(tabs_);
    bank_chart_->setObjectName(QStringLiteral("ledger_bank_chart"));
    bank_chart_->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(bank_chart_, QStringLiteral("Ban&k"));
    layout->addWidget(tabs_, 1);
    totals_ = new QLabel(central);
    totals_->setObjectName(QStringLiteral("ledger_totals"));
    totals_->setWordWrap(true);
    layout->addWidget(totals_);

    setCentralWidget(central);
    build_menus();
    let_menu_keys_win(*this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, LEDGER_HELP_TOPIC));
    buttons->addStretch(1);
    change_button_ = new QPushButton(QStringLiteral("&Change Bet..."), central);
    delete_button_ = new QPushButton(QStringLiteral("&Delete Bet"), central);
    auto* export_button = new QPushButton(QStringLiteral("E&xport as CSV..."), central);
    auto* close_button = new QPushButton(QStringLiteral("Close"), central);
    connect(change_button_, &QPushButton::clicked, this, &LedgerWindow::change_bet);
    connect(delete_button_, &QPushButton::clicked, this, &LedgerWindow::delete_bet);
    connect(export_button, &QPushButton::clicked, this, &LedgerWindow::export_csv);
    // The Export button follows the Export action's enabled state, which set_reading changes.
    connect(export_action_, &QAction::enabledChanged, export_button, &QWidget::setEnabled);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton* button : {change_button_, delete_button_, export_button, close_button})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Activating a row, by Enter or a double click, changes its bet.
    connect(bets_, &QTableWidget::cellActivated, this, [this] { change_bet(); });
    connect(bets_, &QTableWidget::itemSelectionChanged, this, [this] {
        // Change and Delete are enabled only with a bet selected and no reading running.
        const bool chosen = selected_entry() != nullptr && !reading();
        change_button_->setEnabled(chosen);
        delete_button_->setEnabled(chosen);
        change_action_->setEnabled(chosen);
        delete_action_->setEnabled(chosen);
    });
    auto* remove = new QShortcut(QKeySequence::Delete, bets_);
    // With WidgetShortcut the Delete key deletes a bet only while the table has focus.
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &LedgerWindow::delete_bet);

    work_ = new BackgroundWork(LEDGER_POLL_MS, this);
    connect(work_, &BackgroundWork::poll, this, &LedgerWindow::poll_progress);
    connect(work_, &BackgroundWork::finished, this, &LedgerWindow::reading_finished);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape cancels a running reading; with nothing running, cancel_reading does nothing.
    connect(escape, &QShortcut::activated, this, &LedgerWindow::cancel_reading);
    // Sets the buttons and the folder label before the first reading, and show_ledger draws the
    // empty table, totals and chart.
    set_reading(false);
    show_ledger();
    resize(980, 640);
}

LedgerWindow::~LedgerWindow() {
    // The work reads this window's copy of the database: it ends before the copy goes.
    if (job_)
        job_->cancel = true;
    // Waits even without a cancel, so the thread never outlives the model copy it reads.
    work_->wait();
}

QChartView* LedgerWindow::bank_chart() const {
    return chart_view_of(bank_chart_);
}

bool LedgerWindow::reading() const {
    return work_->running();
}

QWidget* LedgerWindow::build_top(QWidget* parent) {
    auto* top = new QWidget(parent);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* folder_row = new QHBoxLayout;
    folder_label_ = new QLabel(top);
    folder_label_->setObjectName(QStringLiteral("ledger_folder"));
    folder_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An Ignored horizontal policy lets a long folder path be cut off rather than widen the
    // window.
    folder_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    read_button_ = new QPushButton(QStringLiteral("&Read Again"), top);
    connect(read_button_, &QPushButton::clicked, this, &LedgerWindow::read_again);
    folder_row->addWidget(new QLabel(QStringLiteral("Folder of saved evenings:"), top));
    folder_row->addWidget(folder_label_, 1);
    folder_row->addWidget(read_button_);
    rows->addLayout(folder_row);
    auto* progress_row = new QHBoxLayout;
    progress_ = new QProgressBar(top);
    progress_->setObjectName(QStringLiteral("ledger_progress"));
    cancel_button_ = new QPushButton(QStringLiteral("Cancel"), top);
    connect(cancel_button_, &QPushButton::clicked, this, &LedgerWindow::cancel_reading);
    progress_row->addWidget(progress_, 1);
    progress_row->addWidget(cancel_button_);
    rows->addLayout(progress_row);
    status_ = new QLabel(top);
    status_->setObjectName(QStringLiteral("ledger_status"));
    status_->setWordWrap(true);
    rows->addWidget(status_);
    return top;
}

QWidget* LedgerWindow::build_filters(QWidget* parent) {
    auto* filters = new QWidget(parent);
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    from_ = new QCheckBox(QStringLiteral("Fro&m"), filters);
    from_->setObjectName(QStringLiteral("ledger_from"));
    from_date_ = new QDateEdit(filters);
    from_date_->setObjectName(QStringLiteral("ledger_from_date"));
    to_ = new QCheckBox(QStringLiteral("&To"), filters);
    to_->setObjectName(QStringLiteral("ledger_to"));
    to_date_ = new QDateEdit(filters);
    to_date_->setObjectName(QStringLiteral("ledger_to_date"));
    for (QDateEdit* date : {from_date_, to_date_}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        // Both dates start at today until a reading sets them to the bets' first and last day.
        date->setDate(
            QDate(platform_.today().year, platform_.today().month, platform_.today().day));
        // A date stays disabled until its check box is ticked.
        date->setEnabled(false);
        connect(date, &QDateEdit::dateChanged, this, &LedgerWindow::show_ledger);
    }
    connect(from_, &QCheckBox::toggled, from_date_, &QWidget::setEnabled);
    connect(to_, &QCheckBox::toggled, to_date_, &QWidget::setEnabled);
    connect(from_, &QCheckBox::toggled, this, &LedgerWindow::show_ledger);
    connect(to_, &QCheckBox::toggled, this, &LedgerWindow::show_ledger);

    auto* course_label = new QLabel(QStringLiteral("Co&urse:"), filters);
    course_ = new QComboBox(filters);
    course_->setObjectName(QStringLiteral("ledger_course"));
    course_label->setBuddy(course_);
    auto* state_label = new QLabel(QStringLiteral("&Show:"), filters);
    state_ = new QComboBox(filters);
    state_->setObjectName(QStringLiteral("ledger_state"));
    // The order matters: filter() reads index 1 as settled and index 2 as open.
    state_->addItems(
        {QStringLiteral("Every bet"), QStringLiteral("Settled"), QStringLiteral("Open")});
    state_label->setBuddy(state_);
    auto* origin_label = new QLabel(QStringLiteral("&Origin:"), filters);
    origin_ = new QComboBox(filters);
    origin_->setObjectName(QStringLiteral("ledger_origin"));
    origin_->addItems(
        {QStringLiteral("Own and suggested"), QStringLiteral("Own"), QStringLiteral("Suggested")});
    origin_label->setBuddy(origin_);
    // Any change of course, state or origin shows the ledger again.
    for (QComboBox* box : {course_, state_, origin_})
        connect(box, &QComboBox::currentIndexChanged, this, &LedgerWindow::show_ledger);

    row->addWidget(from_);
    row->addWidget(from_date_);
    row->addWidget(to_);
    row->addWidget(to_date_);
    row->addSpacing(12);
    row->addWidget(course_label);
    row->addWidget(course_, 1);
    row->addWidget(state_label);
    row->addWidget(state_);
    row->addWidget(origin_label);
    row->addWidget(origin_);
    return filters;
}

void LedgerWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    choose_action_ = add_menu_action(file, QStringLiteral("Choose &Folder..."),
                                     "ledger_choose_folder", QKeySequence::Open);
    connect(choose_action_, &QAction::triggered, this, &LedgerWindow::choose_folder);
    read_action_ = add_menu_action(file, QStringLiteral("&Read Again"), "ledger_read_again",
                                   QKeySequence::Refresh);
    connect(read_action_, &QAction::triggered, this, &LedgerWindow::read_again);
    file->addSeparator();
    export_action_ = add_menu_action(file, QStringLiteral("E&xport as CSV..."), "ledger_export",
                                     QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(export_action_, &QAction::triggered, this, &LedgerWindow::export_csv);
    file->addSeparator();
    QAction* close_action = add_menu_action(file, QStringLiteral("&Close"), "ledger_close",
                                            QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(close_action, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Enter on a bet changes it, as in the prices window; the item keeps no key of its own.
    change_action_ =
        add_menu_action(edit, QStringLiteral("&Change Bet..."), "ledger_change", QKeySequence());
    connect(change_action_, &QAction::triggered, this, &LedgerWindow::change_bet);
    delete_action_ = add_menu_action(edit, QStringLiteral("&Delete Bet"), "ledger_delete",
                                     QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(delete_action_, &QAction::triggered, this, &LedgerWindow::delete_bet);
}

// --- Reading -----------------------------------------------------------------------------

void LedgerWindow::read_again() {
    // A second reading while one runs is ignored.
    if (reading())
        return;
    // A fresh Job each time; the lambda holds its own shared_ptr, so the job outlives any later
    // replacement of job_.
    job_ = std::make_shared<Job>();
    const std::string& open_file = model_->state.db_file_name;
    job_->sources = SeasonSources{
        model_.get(), open_file.empty() ? std::string("the open database") : open_file, folder_};
    job_->folder = folder_;
    progress_->setRange(0, 0);
    status_->setText(QStringLiteral("Reading the book and the evenings..."));
    work_->start([job = job_] { job->run(); });
    set_reading(true);
}

void LedgerWindow::poll_progress() {
    // Until the first total arrives, the bar stays a busy indicator.
    if (!job_ || job_->total == 0)
        return;
    progress_->setRange(0, job_->total);
    progress_->setValue(job_->done);
    // Shows the file being read, capped at the total: 3 done of 10 reads "Reading 4 of 10".
    status_->setText(QStringLiteral("Reading %1 of %2 .gxd files...")
                         .arg(std::min<int>(job_->done + 1, job_->total))
                         .arg(job_->total));
}

void LedgerWindow::cancel_reading() {
    if (job_ && reading()) {
        job_->cancel = true;
        status_->setText(QStringLiteral("Cancelling..."));
    }
}

void LedgerWindow::reading_finished() {
    // The job's ledger is moved out, so the job no longer holds it after this.
    ledger_ = std::move(job_->ledger);
    QString status;
    // The status is chosen in order: no folder, a book error, no book, then the counts; a
    // cancelled reading adds its prefix to whichever was chosen.
    if (folder_.empty())
        status = QStringLiteral("No folder of saved evenings is chosen yet: choose it with "
                                "File > Choose Folder (Ctrl+O).");
    else if (job_->book_error)
        status = QStringLiteral("The book could not be read: ") + to_qt(job_->book_error->message);
    else if (!job_->book_found)
        status = QStringLiteral("No book in this folder yet: record a bet in Prices and Bets "
                                "(Graph menu) and the book is made.");
    else
        status = QStringLiteral("%1 %2 in the book, settled against %3 %4.")
                     .arg(ledger_.size())
                     .arg(ledger_.size() == 1 ? QStringLiteral("bet") : QStringLiteral("bets"))
                     .arg(job_->read.read.read)
                     .arg(job_->read.read.read == 1 ? QStringLiteral("database")
                                                    : QStringLiteral("databases"));
    if (job_->read.read.cancelled)
        status =
            QStringLiteral("Reading cancelled: bets of the evenings not read stay open. ") + status;
    status_->setText(status);
    set_reading(false);
    fill_courses();
    // The dates start at the first and last day of the bets.
    int first = 0;
    int last = 0;
    for (const LedgerBet& entry : ledger_) {
        const int day = bet_day(entry.bet);
        // A bet with a day of 0 plays no part in the range.
        if (day == 0)
            continue;
        first = first == 0 ? day : std::min(first, day);
        last = std::max(last, day);
    }
    if (first != 0) {
        // The blockers stop each setDate from showing the ledger; show_ledger runs once below.
        const QSignalBlocker quiet_from(from_date_);
        const QSignalBlocker quiet_to(to_date_);
        from_date_->setDate(date_of(first));
        to_date_->setDate(date_of(last));
    }
    show_ledger();
    emit ledger_shown();
}

void LedgerWindow::set_reading(bool on) {
    // The progress bar and Cancel show only while reading, and the commands that read or write are
    // off then.
    progress_->setVisible(on);
    cancel_button_->setVisible(on);
    read_button_->setEnabled(!on);
    read_action_->setEnabled(!on);
    choose_action_->setEnabled(!on);
    export_action_->setEnabled(!on);
    // Change and Delete also need a selected bet, as in the table's selection handler.
    const bool chosen = !on && selected_entry() != nullptr;
    change_button_->setEnabled(chosen);
    delete_button_->setEnabled(chosen);
    change_action_->setEnabled(chosen);
    delete_action_->setEnabled(chosen);
    folder_label_->setText(folder_.empty() ? QStringLiteral("(none chosen)") : path_to_qt(folder_));
    folder_label_->setToolTip(path_to_qt(folder_));
    if (on)
        cancel_button_->setFocus();
}

void LedgerWindow::choose_folder() {
    if (reading())
        return;
    const FileDialogResult chosen =
        platform_.choose_folder("Choose the Folder of Your Saved Evenings",
                                folder_.empty() ? platform_.program_folder() : folder_);
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    folder_ = chosen.path;
    // The folder is stored for next time, then read straight away.
    platform_.store_setting(EVENINGS_FOLDER_SETTING, folder_);
    read_again();
}

// --- Showing -----------------------------------------------------------------------------

void LedgerWindow::fill_courses() {
    // The course chosen before is chosen again if it is still listed, otherwise "Every course".
    const QString chosen = course_->currentText();
    // Blocked so that clearing and refilling the box does not show the ledger at each step.
    const QSignalBlocker quiet(course_);
    course_->clear();
    course_->addItem(QStringLiteral("Every course"));
    std::map<std::string, std::string> courses; // by course_group_key, as the filter compares
    for (const LedgerBet& entry : ledger_)
        courses.emplace(course_group_key(entry.bet.meeting_name), entry.bet.meeting_name);
    for (const auto& [key, name] : courses)
        course_->addItem(to_qt(name));
    course_->setCurrentIndex(std::max(0, course_->findText(chosen)));
}

LedgerFilter LedgerWindow::filter() const {
    LedgerFilter filter;
    // An unticked date leaves that bound unset.
    if (from_->isChecked())
        filter.from_day = day_of(from_date_->date());
    if (to_->isChecked())
        filter.to_day = day_of(to_date_->date());
    // Index 0 of each box means no filter of that kind.
    if (course_->currentIndex() > 0)
        filter.course = from_qt(course_->currentText());
    if (state_->currentIndex() > 0)
        filter.settled = state_->currentIndex() == 1;
    if (origin_->currentIndex() > 0)
        filter.origin = origin_->currentIndex() == 1 ? BetOrigin::Own : BetOrigin::Suggested;
    return filter;
}

std::vector<const LedgerBet*> LedgerWindow::shown() const {
    const LedgerFilter chosen = filter();
    std::vector<const LedgerBet*> bets;
    // The pointers point into ledger_ and last only until ledger_ changes.
    for (const LedgerBet& entry : ledger_)
        if (shown_by(entry, chosen))
            bets.push_back(&entry);
    return bets;
}

void LedgerWindow::show_ledger() {
    // The selected bet is remembered by id and selected again after the refill, if it is still
    // shown.
    const int64_t chosen = selected_bet_id(bets_);
    fill_bets_table(bets_, shown(), true);
    if (chosen != 0)
        select_bet(bets_, chosen);
    const LedgerFilter chosen_filter = filter();
    // Totals and bank are worked out from ledger_ with the filter, not from the table's rows.
    totals_->setText(totals_text(ledger_totals(ledger_, chosen_filter)));
    show_bank_chart(bank_chart_,
                    bank_chart_data({{QStringLiteral("The bets shown"),
                                      ledger_bank(ledger_, chosen_filter), LEDGER_BANK_COLOUR}},
                                    QStringLiteral("The bank of the bets shown, "
                                                   "race by race")));
}

LedgerBet* LedgerWindow::selected_entry() {
    const int64_t id = selected_bet_id(bets_);
    // Gives a pointer into ledger_; an id of 0, meaning no selection, matches no bet.
    for (LedgerBet& entry : ledger_)
        if (id != 0 && entry.bet.id == id)
            return &entry;
    return nullptr;
}

// --- Changing -----------------------------------------------------------------------------

void LedgerWindow::change_bet() {
    LedgerBet* entry = selected_entry();
    if (!entry || reading())
        return;
    const BetRecord before = entry->bet;
    // The horse stays: the ledger knows only the bet's own runner.
    BetDialog dialog(platform_, {{before.key.horseno, before.horse_name}}, before, true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const BetRecord after = dialog.bet();
    // A bet left as it was writes nothing and asks nothing.
    if (after == before)
        return;
    const auto words = [](const BetRecord& bet) {
        return QString::number(bet.terms.stake, 'f', 2).toStdString() + " points on horse " +
               std::to_string(bet.key.horseno) + " (" + bet.horse_name + ") at " +
               bet_price_text(bet);
    };
    const Message question{MessageIcon::Question, "Change Bet",
                           "Change the bet of " + words(before) + "\nto " + words(after) + "?",
                           MessageButtons::YesNo};
    // The user confirms the change, shown before and after, before the book is written.
    if (platform_.show_message(question) != MessageAnswer::Yes)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    // A missing book or a reported write error leaves ledger_ and the table as they were.
    if (!book || report_book_error(platform_, book->update_bet(after)))
        return;
    // The entry is looked up again by the selected id; if none is selected, ledger_ is left as it
    // is and only the table is redrawn.
    entry = selected_entry();
    if (entry) {
        entry->bet = after;
        // The bet is settled again on its new terms without reading the evenings again.
        settle(*entry);
    }
    show_ledger();
}

void LedgerWindow::delete_bet() {
    LedgerBet* entry = selected_entry();
    if (!entry || reading())
        return;
    const BetRecord bet = entry->bet;
    const Message question{MessageIcon::Question, "Delete Bet",
                           "Delete the bet of " +
                               QString::number(bet.terms.stake, 'f', 2).toStdString() +
                               " points on horse " + std::to_string(bet.key.horseno) + " (" +
                               bet.horse_name + "), " + bet.meeting_name + " " + bet.key.race.time +
                               " on " + bet.key.race.date + ",\nAre you sure?",
                           MessageButtons::YesNo};
    if (platform_.show_message(question) != MessageAnswer::Yes)
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    // A missing book or a reported error leaves the bet in ledger_.
    if (!book || report_book_error(platform_, book->delete_bet(bet.id)))
        return;
    // The bet is removed from ledger_ by id, so the table no longer shows it without reading
    // again.
    std::erase_if(ledger_, [&](const LedgerBet& kept) { return kept.bet.id == bet.id; });
    show_ledger();
}

void LedgerWindow::export_csv() {
    if (reading())
        return;
    FileDialogRequest request;
    request.title = "Export the Ledger as CSV";
    request.filter = "CSV Spreadsheet (*.csv)|*.csv";
    request.default_extension = ".csv";
    request.initial_name = platform_.program_folder() + "/Ledger of Bets.csv";
    request.overwrite_prompt = true;
    const FileDialogResult chosen = platform_.save_file_dialog(request);
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    // Only the bets the filters show are exported, copied in table order.
    std::vector<LedgerBet> bets;
    for (const LedgerBet* entry : shown())
        bets.push_back(*entry);
    if (const std::optional<FileError> error = save_ledger_csv(chosen.path, bets))
        platform_.show_message(file_error_message(*error, WHILE_WRITING, chosen.path));
}

void LedgerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // started_ keeps a window shown again from reading once more; the zero-delay timer lets the
    // window appear first.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &LedgerWindow::read_again);
    }
}

void LedgerWindow::closeEvent(QCloseEvent* event) {
    // Closing cancels a running reading and blocks until the thread ends, before closed is
    // emitted.
    if (job_)
        job_->cancel = true;
    work_->wait();
    event->accept();
    emit closed();
}

} // namespace gallopex::ui

#include "moc_ledger_window.cpp"
