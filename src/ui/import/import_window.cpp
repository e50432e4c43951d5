/*
 * Previews race cards or results, read from a CSV file or from the clipboard, and then imports
 * them into the model, optionally writing prices to the book kept beside the saved evenings. Each
 * reading copies its source and settings into a Reading that runs on its own thread. A 50 ms timer
 * polls that Reading's atomic counters for the progress bar. When the thread finishes,
 * finish_reading waits for it and moves the plan and preview into the window. Only one reading
 * runs at a time. Import applies the stored plan, and done and the destructor stop the thread and
 * wait for it before the window goes.
 */
#include "ui/import/import_window.h"

#include "commands/evenings_book.h"
#include "commands/fair_prices.h"
#include "commands/file_commands.h"
#include "import/card_import.h"
#include "import/card_prices.h"
#include "import/csv_reader.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"
#include "storage/regular_file.h"
#include "ui/common/book_place.h"
#include "ui/common/help_button.h"
#include "ui/import/preview_table_model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace gallopex::ui {

namespace {

// fit_columns adds 12 pixels to a measured text width and caps every column at 220.
constexpr int CELL_PADDING = 12;
constexpr int CARDS_HELP_TOPIC = 17;
constexpr int RESULTS_HELP_TOPIC = 18;
constexpr int WIDEST_COLUMN = 220;
// The bar runs from 0 to 1000, so its value is how many thousandths of the card have been read.
constexpr int IMPORT_POLL_MS = 50;
constexpr int PROGRESS_STEPS = 1000;

// Plain text, so a file name or a card's text is never taken as rich text.
QLabel* wrapped_label(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The dialog opens in the remembered folder with a *.csv pattern; the filter is description and
// pattern pairs separated by bars.
FileDialogRequest import_request(ImportKind kind, const std::string& folder) {
    FileDialogRequest request;
    request.title = kind == ImportKind::Cards ? "Import Race Cards..." : "Import Results...";
    request.filter = "Race Cards and Results (*.csv;*.txt)|*.csv;*.txt|All Files (*.*)|*.*";
    request.default_extension = ".csv";
    request.initial_name = folder + "/*.csv";
    request.hide_read_only = true;
    return request;
}

} // namespace

// One reading of a card: what it reads, how far it got, and what it found. The thread
// writes the findings; the window reads them only after the thread has finished.
struct ImportWindow::Reading {
    ImportKind kind = ImportKind::Cards;
    std::string path;  // the file to read; empty when `bytes` are the card
    std::string bytes; // the clipboard's text
    QString source;    // what the window calls the card: the file's name, or the clipboard
    CardOptions card_options;
    std::unique_ptr<Model> database; // results: the database as it is now, to match against
    Settings settings;
    bool book_prices = false;   // results: read the prices and outcome codes for the book
    std::optional<double> beta; // cards: the chance model's, for the fair prices

    // stop is written on the window's thread and read by the reading thread, while done, total and
    // checking go the other way, polled every 50 ms; that crossing is why these four are atomic.
    std::atomic<bool> stop = false;
    std::atomic<std::size_t> done = 0;
    std::atomic<std::size_t> total = 0;
    std::atomic<bool> checking = false; // read; the rows are being checked

    std::optional<FileError> error;
    std::optional<CardPlan> card;
    std::optional<ResultsPlan> results;
    ImportPreview preview;

    // On the reading's own thread: nothing but the core's work on the card's bytes.
    void run() {
        // For a file, bytes is empty and read_card_file fills text. The bytes are moved out, so
        // after run the Reading no longer holds them.
        std::string text = std::move(bytes);
        if (!path.empty()) {
            if (const std::optional<FileError> failed = read_card_file(path, text)) {
                error = failed;
                return;
            }
        }
        // Set before parsing, so the first poll already has a total to divide by.
        total = text.size();
        const CsvTable table =
            read_csv(std::move(text), [this](std::size_t so_far, std::size_t of) {
                done = so_far;
                total = of;
                return !stop;
            });
        // A stopped reading leaves card, results and preview unset.
        if (stop)
            return;
        // From here the window shows a busy bar, because checking reports no progress.
        checking = true;
        if (kind == ImportKind::Cards) {
            card = plan_card(table, card_options);
            preview = card_preview(*card, settings, beta);
        } else {
            // Matched against the copy of the model made in start_reading, so this thread never
            // touches the live model; a clipboard reading is named "clipboard".
            results = plan_results(table, *database,
                                   {book_prices, path.empty() ? std::string("clipboard") : path});
            preview = results_preview(*results);
        }
    }
};

ImportWindow::ImportWindow(Model& model, Platform& platform, ImportKind kind, QWidget* parent)
    : QDialog(parent), model_(model), platform_(platform), kind_(kind) {
    setObjectName(QStringLiteral("import_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(kind == ImportKind::Cards ? QStringLiteral("Import Race Cards")
                                             : QStringLiteral("Import Results"));
    setSizeGripEnabled(true);
    // Computed before read_fair_price_model and build, since both use the book folder.
    book_folder_ = evenings_folder(platform_, model_);
    if (kind == ImportKind::Cards)
        read_fair_price_model();
    poll_ = new QTimer(this);
    poll_->setInterval(IMPORT_POLL_MS);
    connect(poll_, &QTimer::timeout, this, &ImportWindow::poll_progress);
    build();
    resize(1180, 660);
}

ImportWindow::~ImportWindow() {
    // Asks a running reading to stop and then waits for it; the thread must have ended before the
    // window's members go.
    if (reading_)
        reading_->stop = true;
    join_thread();
}

void ImportWindow::build() {
    auto* layout = new QVBoxLayout(this);
    add_texts(layout);
    layout->addWidget(make_preview(), 1);
    layout->addWidget(make_status());
    layout->addLayout(make_buttons());
    add_shortcuts();

    // The order is set by hand, since the help button is inserted at the front of the row, after
    // the others.
    setTabOrder(table_, problems_);
    setTabOrder(problems_, stop_);
    setTabOrder(stop_, choose_);
    setTabOrder(choose_, paste_);
    setTabOrder(paste_, keep_prices_);
    setTabOrder(keep_prices_, import_);
    setTabOrder(import_, cancel_);
    // Starts idle: the totals page shows, and Import stays off for the empty preview.
    set_reading(false);
    show_preview();
}

// Above the preview: where the card comes from, how to choose one, why it was refused and
// which of its columns are used for nothing.
void ImportWindow::add_texts(QVBoxLayout* layout) {
    const bool cards = kind_ == ImportKind::Cards;
    source_ = wrapped_label(this);
    source_->setObjectName(QStringLiteral("source"));
    QFont bold = source_->font();
    bold.setBold(true);
    source_->setFont(bold);
    layout->addWidget(source_);

    hint_ = wrapped_label(this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setText(
        cards ? QStringLiteral("Choose the file of the race cards with Choose File... (Ctrl+O), "
                               "or copy the rows of a spreadsheet with their header row and "
                               "press Paste from the Clipboard (Ctrl+V).")
              : QStringLiteral("Choose the file of the results with Choose File... (Ctrl+O), or "
                               "copy the rows of a spreadsheet with their header row and press "
                               "Paste from the Clipboard (Ctrl+V)."));
    layout->addWidget(hint_);

    refusal_ = wrapped_label(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setStyleSheet(QStringLiteral("color: #a01818;"));
    refusal_->hide();
    layout->addWidget(refusal_);

    ignored_ = wrapped_label(this);
    ignored_->setObjectName(QStringLiteral("ignored"));
    ignored_->hide();
    layout->addWidget(ignored_);
}

// The rows of the card above, its problems below.
QSplitter* ImportWindow::make_preview() {
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);

    auto* upper = new QWidget(splitter);
    auto* upper_layout = new QVBoxLayout(upper);
    upper_layout->setContentsMargins(0, 0, 0, 0);
    auto* rows_label = new QLabel(kind_ == ImportKind::Cards ? QStringLiteral("&Runners:")
                                                             : QStringLiteral("&Results:"),
                                  upper);
    // The table shows the sort model, so a table row number need not be the preview's row;
    // go_to_problem therefore searches the sorted rows.
    rows_ = new PreviewTableModel(this);
    sorted_ = new PreviewSortModel(this);
    sorted_->setSourceModel(rows_);
    table_ = new QTableView(upper);
    table_->setObjectName(QStringLiteral("preview_table"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    rows_label->setBuddy(table_);
    upper_layout->addWidget(rows_label);
    upper_layout->addWidget(table_);

    auto* lower = new QWidget(splitter);
    auto* lower_layout = new QVBoxLayout(lower);
    lower_layout->setContentsMargins(0, 0, 0, 0);
    auto* problems_label = new QLabel(QStringLiteral("Pro&blems (Enter shows the row):"), lower);
    problems_ = new QListWidget(lower);
    problems_->setObjectName(QStringLiteral("problems"));
    problems_label->setBuddy(problems_);
    lower_layout->addWidget(problems_label);
    lower_layout->addWidget(problems_);
    connect(problems_, &QListWidget::itemActivated, this, &ImportWindow::go_to_problem);
    // Enter on a problem shows its row; it must not reach the default button, Import.
    problems_->installEventFilter(this);

    splitter->addWidget(upper);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

// The totals, or while a card is read, how far it got: one line either way, so the window
// does not jump.
QStackedWidget* ImportWindow::make_status() {
    status_ = new QStackedWidget(this);
    totals_ = wrapped_label(status_);
    totals_->setObjectName(QStringLiteral("totals"));
    status_->addWidget(totals_);
    auto* progress_page = new QWidget(status_);
    auto* progress_row = new QHBoxLayout(progress_page);
    progress_row->setContentsMargins(0, 0, 0, 0);
    progress_label_ = new QLabel(progress_page);
    progress_label_->setObjectName(QStringLiteral("progress_label"));
    progress_ = new QProgressBar(progress_page);
    progress_->setObjectName(QStringLiteral("progress"));
    stop_ = new QPushButton(QStringLiteral("&Stop Reading"), progress_page);
    stop_->setObjectName(QStringLiteral("stop_reading"));
    // Not auto-default, so focusing this button does not take Enter away from Import; the same
    // holds for the other buttons below.
    stop_->setAutoDefault(false);
    progress_row->addWidget(progress_label_);
    progress_row->addWidget(progress_, 1);
    progress_row->addWidget(stop_);
    status_->addWidget(progress_page);
    status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(stop_, &QPushButton::clicked, this, &ImportWindow::stop_reading);
    return status_;
}

QHBoxLayout* ImportWindow::make_buttons() {
    auto* buttons = new QHBoxLayout;
    choose_ = new QPushButton(QStringLiteral("Choose &File..."), this);
    choose_->setObjectName(QStringLiteral("choose_file"));
    choose_->setAutoDefault(false);
    choose_->setToolTip(QStringLiteral("Preview a CSV file as the card (Ctrl+O)"));
    paste_ = new QPushButton(QStringLiteral("&Paste from the Clipboard"), this);
    paste_->setObjectName(QStringLiteral("paste"));
    paste_->setAutoDefault(false);
    paste_->setToolTip(QStringLiteral("Preview the clipboard's text as the card: copy the rows "
                                      "of a spreadsheet with their header row (Ctrl+V)"));
    import_ = new QPushButton(QStringLiteral("&Import"), this);
    import_->setObjectName(QStringLiteral("import"));
    import_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setAutoDefault(false);
    keep_prices_ = new QCheckBox(QStringLiteral("&Keep the prices in the book"), this);
    keep_prices_->setObjectName(QStringLiteral("keep_prices"));
    // Shown only when there is a folder for the book, and ticked at first when a book is already
    // there.
    keep_prices_->setVisible(!book_folder_.empty());
    keep_prices_->setChecked(book_in_folder(book_folder_));
    keep_prices_->setToolTip(
        QStringLiteral("%1 in %2: the book of prices, outcomes and bets beside your saved "
                       "evenings")
            .arg(QString::fromLatin1(BOOK_FILE_NAME), path_to_qt(book_folder_)));
    // book_prices is copied into each Reading when it starts, so a change to this box reads the
    // last card again to update the plan.
    connect(keep_prices_, &QCheckBox::toggled, this, &ImportWindow::read_again);
    buttons->addWidget(choose_);
    buttons->addWidget(paste_);
    buttons->addStretch(1);
    buttons->addWidget(keep_prices_);
    buttons->addWidget(import_);
    buttons->addWidget(cancel_);
    // Help comes last in the keyboard's order, first in the row.
    buttons->insertWidget(
        0, make_help_button(*this, platform_,
                            kind_ == ImportKind::Cards ? CARDS_HELP_TOPIC : RESULTS_HELP_TOPIC));
    connect(choose_, &QPushButton::clicked, this, &ImportWindow::choose_file);
    connect(paste_, &QPushButton::clicked, this, &ImportWindow::paste);
    connect(import_, &QPushButton::clicked, this, &ImportWindow::import_now);
    connect(cancel_, &QPushButton::clicked, this, &ImportWindow::reject);
    return buttons;
}

// Ctrl+O and Ctrl+V, while their buttons are on.
void ImportWindow::add_shortcuts() {
    auto* open = new QShortcut(QKeySequence::Open, this);
    // A QShortcut fires whatever its button's state, so each shortcut checks that its button is
    // enabled.
    connect(open, &QShortcut::activated, this, [this] {
        if (choose_->isEnabled())
            choose_file();
    });
    auto* paste_key = new QShortcut(QKeySequence::Paste, this);
    connect(paste_key, &QShortcut::activated, this, [this] {
        if (paste_->isEnabled())
            paste();
    });
}

// --- Reading --------------------------------------------------------------------------

void ImportWindow::choose_file() {
    if (reading())
        return;
    // The remembered folder, or else the program's folder; the chosen file's folder is remembered
    // next time.
    std::string folder = platform_.setting(FOLDER_SETTING).value_or(std::string());
    if (folder.empty())
        folder = platform_.program_folder();
    const FileDialogResult chosen = platform_.open_file_dialog(import_request(kind_, folder));
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    platform_.store_setting(FOLDER_SETTING, folder_of(chosen.path));
    load_file(chosen.path);
}

void ImportWindow::load_file(const std::string& path) {
    auto reading = std::make_shared<Reading>();
    reading->path = path;
    // The full path is kept as the source; show_reading shows only the file name and puts the full
    // path in the tooltip.
    reading->source = path_to_qt(path);
    start_reading(std::move(reading));
}

void ImportWindow::load(std::string bytes, const QString& source) {
    auto reading = std::make_shared<Reading>();
    reading->bytes = std::move(bytes);
    reading->source = source;
    start_reading(std::move(reading));
}

void ImportWindow::paste() {
    load(platform_.clipboard_text(), QStringLiteral("From the clipboard"));
}

void ImportWindow::start_reading(std::shared_ptr<Reading> reading) {
    // Ignored while another reading runs, since reading_ holds at most one.
    if (reading_)
        return;
    last_path_ = reading->path;
    // The bytes are copied here because run moves them out, and read_again needs them for a
    // clipboard card.
    last_bytes_ = reading->bytes;
    last_source_ = reading->source;
    reading->book_prices = keeps_prices();
    reading->kind = kind_;
    // The options, settings and beta are copied on this thread, so the reading thread reads none
    // of the window's state.
    reading->card_options = {platform_.today(), free_entries(model_)};
    reading->settings = model_.settings;
    reading->beta = fair_model_.beta;
    if (kind_ == ImportKind::Results)
        reading->database = std::make_unique<Model>(model_);
    reading_ = std::move(reading);
    // The thread holds the reading; the window waits for the thread before it goes.
    thread_ = QThread::create([reading = reading_] { reading->run(); });
    // finished comes from the worker thread, so the automatic connection queues finish_reading
    // onto the window's thread.
    connect(thread_, &QThread::finished, this, &ImportWindow::finish_reading);
    set_reading(true);
    thread_->start();
    poll_->start();
}

void ImportWindow::poll_progress() {
    // After a stop request the bar is left as it is, and "Stopping..." stays shown.
    if (!reading_ || reading_->stop)
        return;
    const QString name = reading_->path.empty() ? QStringLiteral("the clipboard")
                                                : path_to_qt(file_name_of(reading_->path));
    if (reading_->checking) {
        // A range of 0 to 0 makes the bar show that work is going on, but not how far.
        progress_->setRange(0, 0);
        progress_label_->setText(QStringLiteral("Checking the rows of %1...").arg(name));
        return;
    }
    const std::size_t total = reading_->total;
    progress_->setRange(0, PROGRESS_STEPS);
    // For example, 250000 of 1000000 bytes gives 250000 * 1000 / 1000000 = 250. A total of 0
    // leaves the bar unchanged and avoids dividing by zero.
    if (total > 0)
        progress_->setValue(static_cast<int>(reading_->done * PROGRESS_STEPS / total));
    progress_label_->setText(QStringLiteral("Reading %1...").arg(name));
}

void ImportWindow::stop_reading() {
    if (!reading_)
        return;
    reading_->stop = true;
    progress_label_->setText(QStringLiteral("Stopping..."));
}

void ImportWindow::join_thread() {
    if (!thread_)
        return;
    thread_->wait();
    // Deleted here after waiting, and then set to null; a null thread_ means no thread is running.
    delete thread_;
    thread_ = nullptr;
}

void ImportWindow::finish_reading() {
    if (!thread_)
        return; // stopped and waited for as the window closed
    join_thread();
    poll_->stop();
    // Taking the reading out of reading_ lets a new one start, and the local pointer keeps it
    // alive for the code below.
    const std::shared_ptr<Reading> reading = std::move(reading_);
    set_reading(false);
    // Stopped is stopped, even when the thread had just finished: the preview stays.
    if (!reading->stop) {
        if (reading->error)
            platform_.show_message(
                file_error_message(*reading->error, WHILE_OPENING, reading->path));
        else
            show_reading(*reading);
    }
    // The keyboard goes on to the rows read, or back to choosing a card.
    if (preview_.rows.empty())
        choose_->setFocus(Qt::OtherFocusReason);
    else
        table_->setFocus(Qt::OtherFocusReason);
}

void ImportWindow::show_reading(Reading& reading) {
    // Each reading takes the window's kind, so a card reading leaves results_ empty, and a results
    // reading leaves card_ empty.
    card_ = std::move(reading.card);
    results_ = std::move(reading.results);
    preview_ = std::move(reading.preview);
    // Empty for the clipboard, which later names the forecast prices "clipboard" and sends no
    // folder with imported.
    card_file_ = reading.path;
    source_->setText(reading.path.empty() ? reading.source
                                          : path_to_qt(file_name_of(reading.path)));
    source_->setToolTip(reading.path.empty() ? QString() : reading.source);
    show_preview();
}

void ImportWindow::set_reading(bool on) {
    // Page 0 holds the totals, page 1 the progress row.
    status_->setCurrentIndex(on ? 1 : 0);
    if (on) {
        progress_->setRange(0, PROGRESS_STEPS);
        progress_->setValue(0);
        progress_label_->setText(QStringLiteral("Reading..."));
    }
    choose_->setEnabled(!on);
    paste_->setEnabled(!on);
    keep_prices_->setEnabled(!on);
    import_->setEnabled(!on && can_import_now());
    if (on)
        stop_->setFocus(Qt::OtherFocusReason);
}

// --- The preview ----------------------------------------------------------------------

void ImportWindow::show_preview() {
    rows_->set_preview(preview_);
    fit_columns();

    // Until something has been read the hint shows; afterwards the source shows in its place.
    source_->setVisible(!source_->text().isEmpty());
    hint_->setVisible(source_->text().isEmpty());
    refusal_->setVisible(preview_.refusal.has_value());
    if (preview_.refusal)
        refusal_->setText(QStringLiteral("Nothing can be imported: ") +
                          utf8_to_qt(*preview_.refusal));
    const bool ignored = !preview_.ignored_columns.empty();
    ignored_->setVisible(ignored);
    ignored_->setText(ignored ? QStringLiteral("Columns ignored: ") +
                                    utf8_to_qt(ignored_columns_text(preview_))
                              : QString());

    problems_->clear();
    // A copy, so that the book's problems join the list only while prices are kept, and preview_
    // is left unchanged.
    std::vector<ImportProblem> problems = preview_.problems;
    if (results_ && keeps_prices())
        problems.insert(problems.end(), results_->book_problems.begin(),
                        results_->book_problems.end());
    for (const ImportProblem& problem : problems) {
        auto* item = new QListWidgetItem(utf8_to_qt(problem_line(problem)), problems_);
        // The problem's line number goes with the item, for go_to_problem to find its row.
        item->setData(PreviewTableModel::LINE_ROLE, problem.line);
    }
    if (problems.empty() && !preview_.rows.empty()) {
        auto* none =
            new QListWidgetItem(QStringLiteral("None: every row comes in as it is."), problems_);
        // With no flags this line cannot be selected or activated, so Enter does nothing on it.
        none->setFlags(Qt::NoItemFlags);
    }
    // Totals appear only once a card has been read, and the note and book lines are added only to
    // totals that are shown.
    QString totals = source_->text().isEmpty() ? QString() : utf8_to_qt(preview_.totals);
    if (!totals.isEmpty() && card_ && fair_model_.beta)
        totals += QLatin1Char('\n') + to_qt(fair_model_.note);
    if (!totals.isEmpty() && keeps_prices()) {
        if (results_ && !results_->refusal)
            totals += QStringLiteral("\nFor the book: ") + utf8_to_qt(book_totals(*results_));
        else if (card_ && card_->can_import())
            totals += QStringLiteral("\nFor the book: %1 forecast prices")
                          .arg(book_records().prices.size());
    }
    totals_->setText(totals);
    import_->setEnabled(!reading() && can_import_now());
}

void ImportWindow::read_fair_price_model() {
    // Without a book, or with one that cannot be read now, the preview is as it always was;
    // the import itself says what is wrong with the book.
    if (!book_in_folder(book_folder_))
        return;
    // Opened read-only, so the preview never changes the book; fair_model_ changes only when the
    // book opens.
    const BookOpening opening = open_book(book_folder_, {BookAccess::ReadOnly, false});
    FairPriceSetup setup;
    if (!opening.book)
        return;
    read_fair_price_setup(*opening.book, setup);
    fair_model_ = setup.model;
}

bool ImportWindow::keeps_prices() const {
    // Without a book folder, prices are never kept, whatever the hidden checkbox says.
    return !book_folder_.empty() && keep_prices_->isChecked();
}

bool ImportWindow::can_import_now() const {
    // A results file that the preview refuses can still be imported for its book records when
    // prices are kept.
    return preview_.can_import || (keeps_prices() && results_ && results_->has_book_records());
}

BookWrite ImportWindow::book_records() const {
    BookWrite write;
    if (card_)
        write.prices = card_forecast_prices(*card_, card_file_.empty() ? std::string("clipboard")
                                                                       : card_file_);
    // The results' records take the place of all of write; only one of card_ and results_ is ever
    // set.
    if (results_ && results_->has_book_records())
        write = BookWrite{results_->prices, results_->outcomes, results_->finished};
    return write;
}

void ImportWindow::read_again() {
    // A source is needed: a clipboard reading has no path but does have a source, so it can be
    // read again.
    if (reading() || (last_path_.empty() && last_source_.isEmpty()))
        return;
    auto reading = std::make_shared<Reading>();
    reading->path = last_path_;
    reading->bytes = last_bytes_;
    reading->source = last_source_;
    start_reading(std::move(reading));
}

bool ImportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == problems_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = problems_->currentItem())
                go_to_problem(item);
            // Enter is used up even with no current item, so it never reaches the default Import
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ImportWindow::fit_columns() {
    // Each column as wide as its heading or its longest text, measured once: Qt's own
    // fitting would measure a thousand rows of every column. A long name would take the
    // whole width; the problems, last, fill what is left (each is in full in its row's
    // tool tip and in the list below).
    const QFontMetrics metrics = table_->fontMetrics();
    QHeaderView* header = table_->horizontalHeader();
    for (int c = 0; c < rows_->columnCount(); ++c) {
        // The problem column is skipped, and the header's last section stretches over what is
        // left.
        if (c == preview_.problem_column)
            continue;
        // Picks the text with the most bytes and measures only that one string. For example, with
        // a header hint of 60 and a longest text of 150 pixels the width is 162; a 300-pixel name
        // is capped at 220.
        const std::string* longest = nullptr;
        for (const PreviewRow& row : preview_.rows) {
            const std::string& text = row.cells[static_cast<std::size_t>(c)].text;
            if (!longest || text.size() > longest->size())
                longest = &text;
        }
        int width = header->sectionSizeHint(c);
        if (longest)
            width = std::max(width, metrics.horizontalAdvance(utf8_to_qt(*longest)) + CELL_PADDING);
        table_->setColumnWidth(c, std::min(width, WIDEST_COLUMN));
    }
}

void ImportWindow::go_to_problem(QListWidgetItem* item) {
    const int line = item->data(PreviewTableModel::LINE_ROLE).toInt();
    // Searches the sorted rows by line number, so the row selected is the one shown; when no row
    // has that line, nothing happens.
    for (int r = 0; r < sorted_->rowCount(); ++r) {
        const QModelIndex index = sorted_->index(r, 0);
        if (index.data(PreviewTableModel::LINE_ROLE).toInt() == line) {
            table_->selectRow(r);
            table_->scrollTo(index);
            table_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// --- Import and closing -----------------------------------------------------------------

void ImportWindow::import_now() {
    if (reading() || !can_import_now())
        return;
    // A book that cannot be written stops the import before anything changes.
    std::unique_ptr<Book> book;
    if (keeps_prices()) {
        // When the book cannot be opened for writing, the import returns here with the window
        // still open.
        book = book_for_writing(platform_, book_folder_);
        if (!book)
            return;
    }
    const BookWrite for_the_book = book_records();
    int16_t first = 0;
    if (card_) {
        first = import_card(model_, *card_);
        // A first of 0 means the card did not go in: the window stays open and the book is not
        // written.
        if (first == 0)
            return;
    } else if (results_ && results_->can_import()) {
        import_results(model_, *results_);
    }
    if (book)
        report_book_error(platform_, book->write(for_the_book).error);
    // Sends the value returned by import_card (0 for results), and for a card read from a file,
    // that file's folder.
    emit imported(first, card_ && !card_file_.empty() ? folder_of(card_file_) : std::string());
    accept();
}

void ImportWindow::keyPressEvent(QKeyEvent* event) {
    // Escape stops a reading first; the next one closes the window.
    if (event->key() == Qt::Key_Escape && reading()) {
        stop_reading();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ImportWindow::done(int result) {
    if (reading_)
        reading_->stop = true;
    // After this wait, a finished signal that is already queued finds thread_ null and does
    // nothing.
    join_thread();
    reading_.reset();
    poll_->stop();
    QDialog::done(result);
    // done can run more than once, but closed is emitted only the first time.
    if (closed_)
        return;
    closed_ = true;
    emit closed();
}

} // namespace gallopex::ui

#include "moc_import_window.cpp"
