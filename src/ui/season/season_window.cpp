#include "ui/season/season_window.h"

#include "analysis/season_tables.h"
#include "commands/file_commands.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"
#include "ui/common/help_button.h"
#include "ui/common/menu_keys.h"
#include "ui/common/page_image.h"
#include "ui/common/pictures.h"
#include "ui/season/season_chart.h"
#include "ui/season/season_tables_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace gallopex::ui {

namespace {

constexpr int PROGRESS_POLL_MS = 30;
constexpr int SEASON_HELP_TOPIC = 19;
// The chart on paper, in points of the screen, drawn at twice the pixels.
constexpr QSize PRINTED_CHART(640, 320);
constexpr qreal PRINTED_CHART_RATIO = 2;

// What a user reads of a path: its own characters, as far as single-byte text holds them.
std::string shown_path(const std::string& path) {
    return from_qt(path_to_qt(path));
}

QString plural(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

// One reading: what it reads, how far it got, and what it found. The thread writes the
// results; the window reads them only after the thread has finished.
struct SeasonWindow::Job {
    SeasonSources sources;
    std::atomic<bool> cancel = false;
    std::atomic<int> done = 0;
    std::atomic<int> total = 0;
    SourcesRead read;
    SeasonFigures figures;
};

SeasonWindow::SeasonWindow(const Model& model, Platform& platform, QWidget* parent)
    : QMainWindow(parent), model_(std::make_unique<Model>(model)), platform_(platform) {
    setObjectName(QStringLiteral("season_figures"));
    setWindowTitle(QStringLiteral("Season Figures"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);
    folder_ = platform_.setting(FOLDER_SETTING).value_or(std::string());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(build_top(central));

    summary_ = make_summary_table(central);
    layout->addWidget(summary_);

    tabs_ = new QTabWidget(central);
    tables_ = make_figures_table(tabs_);
    tabs_->addTab(tables_, QStringLiteral("&Tables"));
    if (const SeasonChartModule* module = season_chart_module()) {
        chart_ = module->create_view(tabs_);
    } else {
        auto* missing = new QLabel(QString::fromLatin1("The chart cannot be shown: %1 is missing "
                                                       "from the program's installation.")
                                       .arg(QString::fromLatin1(SEASON_CHART_MODULE_FILE)),
                                   tabs_);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        chart_ = missing;
    }
    chart_->setObjectName(QStringLiteral("season_chart"));
    chart_->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(chart_, QStringLiteral("C&hart"));
    skipped_ = new QListWidget(tabs_);
    skipped_->setObjectName(QStringLiteral("season_skipped"));
    tabs_->addTab(skipped_, QString());
    layout->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_help_button(*this, platform_, SEASON_HELP_TOPIC));
    buttons->addStretch(1);
    setCentralWidget(central);
    build_menus();
    let_menu_keys_win(*this);
    for (QAction* action : {print_action_, pdf_action_, csv_action_}) {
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

    poll_ = new QTimer(this);
    poll_->setInterval(PROGRESS_POLL_MS);
    connect(poll_, &QTimer::timeout, this, &SeasonWindow::poll_progress);
    // Escape stops a reading; the window itself closes with Close or Ctrl+C.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &SeasonWindow::cancel_reading);

    show_skipped({});
    set_reading(false);
    resize(820, 660);
}

SeasonWindow::~SeasonWindow() {
    stop_thread();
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
    folder_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    choose_button_ = new QPushButton(QStringLiteral("Choose &Folder..."), top);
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

void SeasonWindow::build_menus() {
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
}

// --- Reading -----------------------------------------------------------------------------

std::string SeasonWindow::open_database_name() const {
    const std::string& file = model_->state.db_file_name;
    return file.empty() ? std::string("the open database") : file;
}

void SeasonWindow::read_again() {
    if (reading())
        return;
    job_ = std::make_shared<Job>();
    job_->sources = SeasonSources{model_.get(), open_database_name(), folder_};
    // The thread holds the job; the model it reads lives as long as the window, which
    // waits for the thread before it goes.
    thread_ = QThread::create([job = job_] {
        SeasonTally tally;
        job->read = read_season_sources(
            job->sources, tally,
            [&job](int done, int total) {
                job->total = total;
                job->done = done;
            },
            &job->cancel);
        job->figures = tally.figures();
    });
    connect(thread_, &QThread::finished, this, &SeasonWindow::reading_finished);
    progress_->setRange(0, 0); // busy until the first file is counted
    status_->setText(QStringLiteral("Reading..."));
    set_reading(true);
    thread_->start();
    poll_->start();
}

void SeasonWindow::poll_progress() {
    if (!job_)
        return;
    const int total = job_->total;
    if (total == 0)
        return;
    progress_->setRange(0, total);
    progress_->setValue(job_->done);
    status_->setText(QStringLiteral("Reading %1 of %2 .gxd files...")
                         .arg(std::min<int>(job_->done + 1, total))
                         .arg(total));
}

void SeasonWindow::cancel_reading() {
    if (job_ && reading()) {
        job_->cancel = true;
        status_->setText(QStringLiteral("Cancelling..."));
    }
}

void SeasonWindow::stop_thread() {
    if (!thread_)
        return;
    job_->cancel = true;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void SeasonWindow::reading_finished() {
    if (!thread_)
        return;
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
    poll_->stop();

    const SourcesRead& read = job_->read;
    figures_ = job_->figures;
    skipped_files_ = read.read.skipped;
    // What the figures cover, for the window and the printout.
    QString from;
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
    if (read.open_file_left_out)
        status += QStringLiteral(" The open database's own file is counted once, as it is open.");
    if (!skipped_files_.empty())
        status += QStringLiteral(" %1 skipped (see Skipped Files).")
                      .arg(plural(static_cast<int>(skipped_files_.size()), "file", "files"));
    if (read.read.cancelled)
        status = QStringLiteral("Reading cancelled after %1 of %2 .gxd files: the figures "
                                "show what was read until then. ")
                     .arg(job_->done.load())
                     .arg(read.folder_files) +
                 status;
    if (folder_.empty())
        status += QStringLiteral(" Choose a folder of saved evenings to see the whole season.");
    status_->setText(status);

    show_figures(*figures_);
    show_skipped(skipped_files_);
    set_reading(false);
    emit figures_shown();
}

void SeasonWindow::set_reading(bool reading) {
    progress_->setVisible(reading);
    cancel_button_->setVisible(reading);
    const bool shown = figures_.has_value() && !reading;
    for (QAction* action : {print_action_, pdf_action_, csv_action_})
        action->setEnabled(shown);
    choose_button_->setEnabled(!reading);
    read_button_->setEnabled(!reading);
    choose_action_->setEnabled(!reading);
    read_action_->setEnabled(!reading);
    folder_label_->setText(folder_.empty() ? QStringLiteral("(none chosen)") : path_to_qt(folder_));
    folder_label_->setToolTip(path_to_qt(folder_));
    if (reading)
        cancel_button_->setFocus();
}

void SeasonWindow::choose_folder() {
    if (reading())
        return;
    std::string start = folder_;
    if (start.empty() && !model_->state.db_file_name.empty())
        start = folder_of(model_->state.db_file_name);
    if (start.empty())
        start = platform_.program_folder();
    const FileDialogResult chosen =
        platform_.choose_folder("Choose the Folder of Your Saved Evenings", start);
    if (chosen.outcome != DialogOutcome::Accepted)
        return;
    folder_ = chosen.path;
    platform_.store_setting(FOLDER_SETTING, folder_);
    read_again();
}

// --- Showing -----------------------------------------------------------------------------

QChartView* SeasonWindow::chart() const {
    const SeasonChartModule* module = season_chart_module();
    return module ? module->chart_view(chart_) : nullptr;
}

void SeasonWindow::show_figures(const SeasonFigures& figures) {
    fill_summary(summary_, figures);
    summary_->resizeColumnsToContents();
    int height = 2 * summary_->frameWidth();
    for (int row = 0; row < summary_->rowCount(); ++row)
        height += summary_->rowHeight(row);
    summary_->setFixedHeight(height);
    fill_figures(tables_, figures);
    if (const SeasonChartModule* module = season_chart_module())
        module->show(chart_, season_chart_data(figures));
}

void SeasonWindow::show_skipped(const std::vector<SkippedFile>& skipped) {
    skipped_->clear();
    for (const SkippedFile& file : skipped) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(path_to_qt(file_name_of(file.path)), to_qt(file.reason)),
            skipped_);
        item->setToolTip(path_to_qt(file.path));
    }
    tabs_->setTabText(2, QStringLiteral("S&kipped Files (%1)").arg(skipped.size()));
}

void SeasonWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_) {
        started_ = true;
        // The window is on screen first; the reading runs behind it.
        QTimer::singleShot(0, this, &SeasonWindow::read_again);
    }
}

void SeasonWindow::closeEvent(QCloseEvent* event) {
    stop_thread();
    event->accept();
    emit closed();
}

// --- Printing and saving -----------------------------------------------------------------

SeasonPrintContent SeasonWindow::print_content() const {
    SeasonPrintContent content;
    content.read_from = read_from_;
    if (figures_) {
        content.figures = *figures_;
        if (const SeasonChartModule* module = season_chart_module())
            content.chart = page_image(module->picture(season_chart_data(*figures_, false),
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
    if (const std::optional<FileError> error = save_season_csv(*path, *figures_))
        platform_.show_message(file_error_message(*error, WHILE_WRITING, *path));
}

} // namespace gallopex::ui
