/*
 * Matches the rows of an exchange's price file to the runners of the saved evenings on a
 * background thread, then lets the user keep the matched prices in the book. The window copies the
 * model and, when first shown, starts a Job on BackgroundWork: the job reads every evening's
 * runners and then matches the file against them. While it runs, the job publishes progress
 * through atomics that poll() reads on BackgroundWork's timer; finish() reads the job's plain
 * results only once the thread has ended. keep_prices writes the matched prices in one book write
 * and closes the window, while Cancel first stops a running reading and closes the window only
 * when no reading runs.
 */
#include "ui/book/exchange_window.h"

#include "book/book.h"
#include "commands/exchange_import.h"
#include "commands/file_commands.h"
#include "commands/season_reading.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"
#include "ui/common/background_work.h"
#include "ui/common/book_place.h"
#include "ui/common/help_button.h"
#include "ui/import/import_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace gallopex::ui {

namespace {

// The help topic the Help button opens.
constexpr int EXCHANGE_HELP_TOPIC = 20;
// How often, in milliseconds, the progress is read while the work runs.
constexpr int EXCHANGE_POLL_MS = 50;
// While the file is matched, the bar runs from 0 to this number rather than over byte counts,
// which could be larger than an int.
constexpr int EXCHANGE_PROGRESS_STEPS = 1000;

} // namespace

// One reading: the evenings' runners, then the file. The thread writes the findings; the
// window reads them only after it has finished.
struct ExchangeWindow::Job {
    // The sources hold a raw pointer to the window's copy of the model, which is why the
    // destructor waits for the thread.
    SeasonSources sources;
    std::string file;
    // Set on the GUI thread and checked by the thread in both phases.
    std::atomic<bool> cancel = false;
    std::atomic<bool> matching = false; // the evenings are read; the file is being read
    std::atomic<int> evenings_done = 0;
    std::atomic<int> evenings = 0;
    std::atomic<std::size_t> bytes_done = 0;
    std::atomic<std::size_t> bytes = 0;
    // read, found and unmatched are not atomic: only the thread writes them, and the window reads
    // them after the work has finished.
    SourcesRead read;
    ExchangeFileMatch found;
    std::vector<std::pair<int, std::string>> unmatched; // line, why (UTF-8)

    // Runs on the worker thread: first the runner records are collected from each database read,
    // and the file is matched only if no cancel came during that first phase.
    void run() {
        std::vector<RunnerRecord> runners;
        read = read_season_sources(
            sources,
            [&](const Model& model, const std::string&) { add_runner_records(model, runners); },
            [this](int done, int total) {
                // total is stored before done, so poll never sees a done count without its total.
                evenings = total;
                evenings_done = done;
            },
            &cancel);
        // After a cancel, found stays default-built; finish reports the cancel before it looks at
        // found.
        if (cancel)
            return;
        // Switches poll from counting evenings to counting bytes.
        matching = true;
        found = match_exchange_path(
            file, std::move(runners),
            [this](int line, const std::string& why) { unmatched.emplace_back(line, why); },
            [this](std::size_t done, std::size_t total) {
                bytes_done = done;
                bytes = total;
                // The callback answers false once cancel is set, which is how a cancel reaches the
                // matcher.
                return !cancel;
            });
    }
};

ExchangeWindow::ExchangeWindow(const Model& model, Platform& platform, std::string folder,
                               std::string file, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<Model>(model)), platform_(platform),
      folder_(std::move(folder)), file_(std::move(file)) {
    setObjectName(QStringLiteral("exchange_window"));
    setWindowTitle(QStringLiteral("Import Exchange Prices"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(path_to_qt(file_name_of(file_)), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setToolTip(path_to_qt(file_));
    layout->addWidget(heading);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("exchange_status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("exchange_progress"));
    layout->addWidget(progress_);
    auto* label = new QLabel(QStringLiteral("&Rows not matched (a row that fits no saved runner, "
                                            "or several, is never guessed at):"),
                             this);
    unmatched_ = new QListWidget(this);
    unmatched_->setObjectName(QStringLiteral("exchange_unmatched"));
    label->setBuddy(unmatched_);
    layout->addWidget(label);
    layout->addWidget(unmatched_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, EXCHANGE_HELP_TOPIC));
    buttons->addStretch(1);
    keep_ = new QPushButton(QStringLiteral("&Keep the Prices"), this);
    keep_->setObjectName(QStringLiteral("exchange_keep"));
    keep_->setDefault(true);
    // Stays disabled until finish finds prices to keep.
    keep_->setEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("exchange_cancel"));
    // Without auto-default, Enter on the Cancel button's focus does not press it in place of "Keep
    // the Prices".
    cancel_->setAutoDefault(false);
    buttons->addWidget(keep_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(keep_, &QPushButton::clicked, this, &ExchangeWindow::keep_prices);
    // Cancel goes through the reject override, so it cancels a running reading before it closes
    // anything.
    connect(cancel_, &QPushButton::clicked, this, &ExchangeWindow::reject);

    // BackgroundWork emits poll every EXCHANGE_POLL_MS while the work runs, and finished once it
    // ends.
    work_ = new BackgroundWork(EXCHANGE_POLL_MS, this);
    connect(work_, &BackgroundWork::poll, this, &ExchangeWindow::poll);
    connect(work_, &BackgroundWork::finished, this, &ExchangeWindow::finish);
    resize(760, 480);
}

ExchangeWindow::~ExchangeWindow() {
    // The work reads this window's copy of the database: it ends before the copy goes.
    if (job_)
        job_->cancel = true;
    // Waits even when no cancel was set, so the thread never outlives the model copy or the job
    // results it writes.
    work_->wait();
}

bool ExchangeWindow::reading() const {
    return work_->running();
}

void ExchangeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ keeps a window shown again from starting a second reading; the zero-delay timer
    // lets the window appear before the reading begins.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &ExchangeWindow::start_reading);
    }
}

const ExchangeMatching& ExchangeWindow::matching() const {
    static const ExchangeMatching none;
    // Gives an empty matching while a job runs or before any job, since found is written by the
    // thread until the work ends.
    return job_ && !reading() ? job_->found.matching : none;
}

void ExchangeWindow::start_reading() {
    // A second start while the work runs is ignored.
    if (reading())
        return;
    // A fresh Job each time; the lambda below holds its own shared_ptr, so the job lives as long
    // as the thread needs it.
    job_ = std::make_shared<Job>();
    const std::string& open_file = model_->state.db_file_name;
    job_->sources = SeasonSources{
        model_.get(), open_file.empty() ? std::string("the open database") : open_file, folder_};
    job_->file = file_;
    // A range of 0 to 0 makes the bar a busy indicator until the first total is known.
    progress_->setRange(0, 0);
    progress_->show();
    status_->setText(QStringLiteral("Reading the saved evenings..."));
    keep_->setEnabled(false);
    cancel_->setFocus(Qt::OtherFocusReason);
    work_->start([job = job_] { job->run(); });
}

void ExchangeWindow::poll() {
    if (!job_)
        return;
    if (!job_->matching) {
        // No total has arrived yet, so the bar stays busy.
        if (job_->evenings > 0) {
            progress_->setRange(0, job_->evenings);
            progress_->setValue(job_->evenings_done);
            // Shows the evening being read, capped at the total: 3 done of 10 reads "Reading 4 of
            // 10", and 10 done reads "Reading 10 of 10".
            status_->setText(QStringLiteral("Reading %1 of %2 saved evenings...")
                                 .arg(std::min<int>(job_->evenings_done + 1, job_->evenings))
                                 .arg(job_->evenings));
        }
        return;
    }
    const std::size_t total = job_->bytes;
    progress_->setRange(0, EXCHANGE_PROGRESS_STEPS);
    if (total > 0)
        progress_->setValue(static_cast<int>(job_->bytes_done * EXCHANGE_PROGRESS_STEPS / total));
    status_->setText(QStringLiteral("Matching the rows of the exchange's file..."));
}

void ExchangeWindow::cancel_reading() {
    if (job_ && reading()) {
        job_->cancel = true;
        status_->setText(QStringLiteral("Cancelling..."));
    }
}

void ExchangeWindow::finish() {
    progress_->hide();
    unmatched_->clear();
    const ExchangeFileMatch& found = job_->found;
    // The outcomes are checked in order: a cancel, then a file error, then a refusal of the file's
    // content, and only then the matched rows.
    if (job_->cancel) {
        status_->setText(QStringLiteral("Cancelled: nothing was read, nothing is kept."));
    } else if (found.error) {
        platform_.show_message(file_error_message(*found.error, WHILE_OPENING, file_));
        status_->setText(QStringLiteral("The file could not be read: nothing is kept."));
    } else if (found.matching.reading.refusal) {
        status_->setText(QStringLiteral("Nothing can be kept: ") +
                         utf8_to_qt(*found.matching.reading.refusal));
    } else {
        for (const auto& [line, why] : job_->unmatched) {
            auto* item = new QListWidgetItem(
                QStringLiteral("Line %1: %2").arg(line).arg(utf8_to_qt(why)), unmatched_);
            item->setToolTip(item->text());
        }
        const ExchangeMatching& matching = found.matching;
        status_->setText(
            QStringLiteral("%1 rows matched to runners of %2 saved %3, %4 not matched: %5 "
                           "exchange prices to keep in the book %6.")
                .arg(matching.matched)
                .arg(job_->read.read.read)
                .arg(job_->read.read.read == 1 ? QStringLiteral("evening")
                                               : QStringLiteral("evenings"))
                .arg(matching.unmatched)
                .arg(matching.prices.size())
                .arg(path_to_qt(book_path(folder_))));
        // Keep is enabled only when at least one price was matched.
        keep_->setEnabled(!matching.prices.empty());
    }
    // The "None" line appears only after a successful match that left no row unmatched.
    if (unmatched_->count() == 0 && !job_->cancel && !found.error &&
        !found.matching.reading.refusal)
        new QListWidgetItem(QStringLiteral("None: every row found its runner."), unmatched_);
    (keep_->isEnabled() ? static_cast<QWidget*>(keep_) : cancel_)->setFocus(Qt::OtherFocusReason);
    emit reading_finished();
}

void ExchangeWindow::keep_prices() {
    // Nothing is written while reading, before any job, or when no price was matched.
    if (reading() || !job_ || job_->found.matching.prices.empty())
        return;
    std::unique_ptr<Book> book = book_for_writing(platform_, folder_);
    // With no book to write to, nothing is written and the window stays open.
    if (!book)
        return;
    BookWrite write;
    write.prices = job_->found.matching.prices;
    // A true result means an error was reported; the window stays open so the user can try again
    // or cancel.
    if (report_book_error(platform_, book->write(write).error))
        return;
    accept();
}

// While reading, Escape and Cancel only cancel; once the work has finished the next press closes
// the window.
void ExchangeWindow::reject() {
    // Cancel stops a reading first; the next one closes the window.
    if (reading()) {
        cancel_reading();
        return;
    }
    QDialog::reject();
}

// Gives nullptr when no folder of evenings is known or the user cancels the file dialog.
ExchangeWindow* open_exchange_window(const Model& model, Platform& platform, QWidget* parent) {
    const std::string folder = evenings_folder_or_ask(platform, model);
    if (folder.empty())
        return nullptr;
    // The file dialog starts in the folder last used for imports, or in the evenings folder when
    // none was stored.
    std::string start = platform.setting(ImportWindow::FOLDER_SETTING).value_or(std::string());
    if (start.empty())
        start = folder;
    FileDialogRequest request;
    request.title = "Import Exchange Prices...";
    request.filter = "Exchange Prices (*.csv)|*.csv|All Files (*.*)|*.*";
    request.default_extension = ".csv";
    request.initial_name = start + "/*.csv";
    request.hide_read_only = true;
    const FileDialogResult chosen = platform.open_file_dialog(request);
    if (chosen.outcome != DialogOutcome::Accepted)
        return nullptr;
    // The chosen file's folder is stored under the same setting, so the next import starts there.
    platform.store_setting(ImportWindow::FOLDER_SETTING, folder_of(chosen.path));
    auto* window = new ExchangeWindow(model, platform, folder, chosen.path, parent);
    // The window deletes itself when closed; open() shows it window-modal and returns at once, so
    // the caller gets a live pointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    return window;
}

} // namespace gallopex::ui

#include "moc_exchange_window.cpp"
