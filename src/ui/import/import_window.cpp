#include "ui/import/import_window.h"

#include "import/card_import.h"
#include "import/csv_reader.h"
#include "qt_text/latin1.h"
#include "ui/common/help_button.h"
#include "ui/import/preview_table_model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace gallopex::ui {

namespace {

constexpr int CELL_PADDING = 12;
constexpr int CARDS_HELP_TOPIC = 17;
constexpr int RESULTS_HELP_TOPIC = 18;
constexpr int WIDEST_COLUMN = 220;

QLabel* wrapped_label(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Reads the text, with a progress dialog (which can cancel) when it is large.
CsvTable read_with_progress(std::string_view bytes, QWidget* parent, const QString& what) {
    if (bytes.size() < ImportWindow::LARGE_TEXT)
        return read_csv(bytes);
    QProgressDialog progress(QStringLiteral("Reading %1...").arg(what), QStringLiteral("Cancel"), 0,
                             100, parent);
    progress.setWindowTitle(QStringLiteral("Gallopex"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    return read_csv(bytes, [&progress](std::size_t done, std::size_t total) {
        progress.setValue(static_cast<int>(done * 100 / std::max<std::size_t>(total, 1)));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
}

} // namespace

ImportWindow::ImportWindow(Model& model, Platform& platform, ImportKind kind, QWidget* parent)
    : QDialog(parent), model_(model), platform_(platform), kind_(kind) {
    setObjectName(QStringLiteral("import_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(kind == ImportKind::Cards ? QStringLiteral("Import Race Cards")
                                             : QStringLiteral("Import Results"));
    setSizeGripEnabled(true);
    build();
    resize(1180, 660);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::build() {
    auto* layout = new QVBoxLayout(this);

    source_ = wrapped_label(this);
    source_->setObjectName(QStringLiteral("source"));
    QFont bold = source_->font();
    bold.setBold(true);
    source_->setFont(bold);
    layout->addWidget(source_);

    refusal_ = wrapped_label(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setStyleSheet(QStringLiteral("color: #a01818;"));
    refusal_->hide();
    layout->addWidget(refusal_);

    ignored_ = wrapped_label(this);
    ignored_->setObjectName(QStringLiteral("ignored"));
    ignored_->hide();
    layout->addWidget(ignored_);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);

    auto* upper = new QWidget(splitter);
    auto* upper_layout = new QVBoxLayout(upper);
    upper_layout->setContentsMargins(0, 0, 0, 0);
    auto* rows_label = new QLabel(kind_ == ImportKind::Cards ? QStringLiteral("&Runners:")
                                                             : QStringLiteral("&Results:"),
                                  upper);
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
    layout->addWidget(splitter, 1);

    totals_ = wrapped_label(this);
    totals_->setObjectName(QStringLiteral("totals"));
    layout->addWidget(totals_);

    auto* buttons = new QHBoxLayout;
    paste_ = new QPushButton(QStringLiteral("&Paste from the Clipboard"), this);
    paste_->setObjectName(QStringLiteral("paste"));
    paste_->setAutoDefault(false);
    paste_->setToolTip(QStringLiteral("Preview the clipboard's text as the card: copy the rows "
                                      "of a spreadsheet with their header row"));
    import_ = new QPushButton(QStringLiteral("&Import"), this);
    import_->setObjectName(QStringLiteral("import"));
    import_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setAutoDefault(false);
    buttons->addWidget(paste_);
    buttons->addStretch(1);
    buttons->addWidget(import_);
    buttons->addWidget(cancel_);
    // Help comes last in the keyboard's order, first in the row.
    buttons->insertWidget(
        0, make_help_button(*this, platform_,
                            kind_ == ImportKind::Cards ? CARDS_HELP_TOPIC : RESULTS_HELP_TOPIC));
    layout->addLayout(buttons);
    connect(paste_, &QPushButton::clicked, this, &ImportWindow::paste);
    connect(import_, &QPushButton::clicked, this, &ImportWindow::import_now);
    connect(cancel_, &QPushButton::clicked, this, &ImportWindow::reject);

    setTabOrder(table_, problems_);
    setTabOrder(problems_, paste_);
    setTabOrder(paste_, import_);
    setTabOrder(import_, cancel_);
    show_preview();
}

void ImportWindow::load(std::string_view bytes, const QString& source, const QString& source_tip) {
    const bool cards = kind_ == ImportKind::Cards;
    source_->setText(source);
    source_->setToolTip(source_tip);
    const CsvTable table = read_with_progress(
        bytes, this, cards ? QStringLiteral("the race card") : QStringLiteral("the results"));
    card_.reset();
    results_.reset();
    if (cards) {
        card_ = plan_card(table, {platform_.today(), free_entries(model_)});
        preview_ = card_preview(*card_, model_.settings);
    } else {
        results_ = plan_results(table, model_);
        preview_ = results_preview(*results_);
    }
    show_preview();
}

void ImportWindow::show_preview() {
    rows_->set_preview(preview_);
    fit_columns();

    refusal_->setVisible(preview_.refusal.has_value());
    if (preview_.refusal)
        refusal_->setText(QStringLiteral("Nothing can be imported: ") +
                          utf8_to_qt(*preview_.refusal));
    QStringList ignored;
    for (const std::string& heading : preview_.ignored_columns)
        ignored << QStringLiteral("\"%1\"").arg(utf8_to_qt(heading));
    ignored_->setVisible(!ignored.isEmpty());
    ignored_->setText(QStringLiteral("Columns ignored: ") + ignored.join(QStringLiteral(", ")));

    problems_->clear();
    for (const ImportProblem& problem : preview_.problems) {
        auto* item = new QListWidgetItem(utf8_to_qt(problem_line(problem)), problems_);
        item->setData(PreviewTableModel::LINE_ROLE, problem.line);
    }
    if (preview_.problems.empty() && !preview_.rows.empty()) {
        auto* none =
            new QListWidgetItem(QStringLiteral("None: every row comes in as it is."), problems_);
        none->setFlags(Qt::NoItemFlags);
    }
    totals_->setText(source_->text().isEmpty() ? QString() : utf8_to_qt(preview_.totals));
    import_->setEnabled(preview_.can_import);
}

bool ImportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == problems_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = problems_->currentItem())
                go_to_problem(item);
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
        if (c == preview_.problem_column)
            continue;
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

void ImportWindow::paste() {
    load(platform_.clipboard_text(), QStringLiteral("From the clipboard"));
}

void ImportWindow::import_now() {
    if (!preview_.can_import)
        return;
    int16_t first = 0;
    if (card_) {
        first = import_card(model_, *card_);
        if (first == 0)
            return;
    } else if (results_) {
        import_results(model_, *results_);
    }
    if (on_imported)
        on_imported(first);
    accept();
}

void ImportWindow::done(int result) {
    QDialog::done(result);
    if (closed_)
        return;
    closed_ = true;
    if (on_closed)
        on_closed();
}

} // namespace gallopex::ui
