/*
 * Shows the help file's topics in a window with a contents list and a browser, and in small
 * pop-ups. HelpViewer owns the one HelpFile, reads it again whenever its modification time
 * changes, and keeps at most one window and one pop-up, each parented to the window that asked.
 * HelpBrowser fetches every page and picture through loadResource from that HelpFile, so "topic:N"
 * links never reach the disk. HelpWindow keeps its contents list and back and forward buttons in
 * step with the browser's signals.
 */
#include "platform_qt/help_viewer.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>

namespace gallopex {

namespace {

// Set as the default style sheet of every browser's document, so each page gets it without
// repeating it.
const char* const PAGE_STYLE = "body { margin: 6px; }"
                               "h1 { color: #1f5e3a; font-size: x-large; }"
                               "h2 { color: #1f5e3a; font-size: large; }"
                               "h3 { color: #2b2b2b; }"
                               "a { color: #1f5e3a; }"
                               "td, th { padding: 3px 6px; }";

// An empty file means the help could not be read at all. A file that has topics but not this one
// gets a link back to topic 1.
QString unavailable_page(const HelpFile& file, int number) {
    if (file.empty())
        return QStringLiteral("<h2>Help not available</h2>"
                              "<p>The help file could not be read, so this help topic "
                              "cannot be shown.</p>");
    return QStringLiteral("<h2>Topic not available</h2>"
                          "<p>Help topic %1 is not in the help file.</p>"
                          "<p><a href=\"topic:1\">Back to the contents</a></p>")
        .arg(number);
}

// The title is plain text from the heading line, so it is escaped; the body is HTML and goes in as
// it is.
QString page_html(const HelpTopic& topic) {
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
        .arg(topic.title.toHtmlEscaped(), topic.body);
}

bool is_web_address(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

} // namespace

// The modal dialog when there is one, otherwise the active window; null when the program has no
// active window.
QWidget* calling_window() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// --- HelpBrowser -----------------------------------------------------------------------

HelpBrowser::HelpBrowser(const HelpFile* file, QString data_folder, QWidget* parent)
    : QTextBrowser(parent), file_(file), data_folder_(std::move(data_folder)) {
    // Links are not followed by the browser itself. Topic links load through loadResource, web and
    // mail addresses go to the desktop, and any other link does nothing.
    setOpenLinks(false);
    document()->setDefaultStyleSheet(QString::fromLatin1(PAGE_STYLE));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (topic_number(url) > 0)
            setSource(url, QTextDocument::HtmlResource);
        else if (is_web_address(url))
            QDesktopServices::openUrl(url);
    });
}

// A page request for an unknown topic, or an address that names none (number 0), returns the "not
// available" page. A picture whose path is empty or fails to load comes back as a null image.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::HtmlResource) {
        const int number = topic_number(name);
        if (const HelpTopic* topic = file_->topic(number))
            return page_html(*topic);
        return unavailable_page(*file_, number);
    }
    if (type == QTextDocument::ImageResource) {
        const QString path = help_picture_file(name, data_folder_);
        QImage image;
        if (!path.isEmpty())
            image.load(path);
        return image;
    }
    return {};
}

void HelpBrowser::show_topic(int number) {
    const QUrl url = topic_url(number);
    // Asking for the page already shown reloads it, so a help file read anew shows its new text.
    if (source() == url)
        reload();
    else
        setSource(url, QTextDocument::HtmlResource);
}

// --- HelpWindow ------------------------------------------------------------------------

HelpWindow::HelpWindow(const HelpFile* file, QString data_folder, QWidget* parent)
    : QMainWindow(parent, Qt::Window), file_(file) {
    setWindowTitle(QStringLiteral("Gallopex Help"));
    setObjectName(QStringLiteral("help_window"));

    // Created without a parent; the splitter takes it over when it is added.
    browser_ = new HelpBrowser(file, std::move(data_folder));
    browser_->setObjectName(QStringLiteral("help_page"));
    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("help_contents"));
    contents_->setSpacing(2);

    auto* splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    // The two widths add up to the 900 pixels the window is resized to below.
    splitter->setSizes({210, 690});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"),
                           browser_, &QTextBrowser::backward);
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                              QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    forward_->setShortcut(QKeySequence::Forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"), this,
                   [this] { show_topic(1); });
    // Both buttons stay off until the browser reports that it has history in that direction.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // Runs for every page change, including links and back or forward, so the contents selection
    // follows the page.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { sync_contents(topic_number(url)); });
    // Activating an item and a single click both show its topic; each item's UserRole data holds
    // the topic number.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { show_topic(item->data(Qt::UserRole).toInt()); });
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { show_topic(item->data(Qt::UserRole).toInt()); });

    refill_contents();
    resize(900, 620);
}

// Built from the viewer's HelpFile, so after refresh reads the file again this shows the new
// topics. A topic without a title is listed as "Topic N".
void HelpWindow::refill_contents() {
    contents_->clear();
    for (const HelpTopic& topic : file_->topics()) {
        auto* item = new QListWidgetItem(
            topic.title.isEmpty() ? QStringLiteral("Topic %1").arg(topic.number) : topic.title);
        item->setData(Qt::UserRole, topic.number);
        contents_->addItem(item);
    }
    sync_contents(topic_number(browser_->source()));
}

void HelpWindow::show_topic(int number) {
    browser_->show_topic(number);
}

// Selects the first row holding the topic number; when no row does, as on a "not available" page,
// the selection is cleared.
void HelpWindow::sync_contents(int number) {
    for (int row = 0; row < contents_->count(); ++row) {
        if (contents_->item(row)->data(Qt::UserRole).toInt() == number) {
            contents_->setCurrentRow(row);
            return;
        }
    }
    contents_->clearSelection();
}

// --- HelpPopup -------------------------------------------------------------------------

HelpPopup::HelpPopup(const HelpFile* file, const QString& data_folder, int number, QWidget* owner)
    : QFrame(owner, Qt::Popup) {
    // Deleted when closed; as a Qt::Popup it also closes when the user clicks outside it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("help_popup"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Tooltip colours, so the pop-up looks like a tooltip rather than a window.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);

    browser_ = new HelpBrowser(file, data_folder, this);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser_->setPalette(colours);
    // A press anywhere on the text reaches eventFilter, which closes the pop-up.
    browser_->viewport()->installEventFilter(this);
    // The topic is loaded before sizing, so the document has its text to measure.
    browser_->show_topic(number);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(browser_);

    // Lay the text out at a comfortable reading width and fit the pop-up around it.
    const int text_width = 340;
    browser_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    browser_->setLineWrapColumnOrWidth(text_width);
    QTextDocument* document = browser_->document();
    document->setTextWidth(text_width);
    // The height follows the text, up to 420 pixels. With the scroll bars off, a longer text is
    // cut at that height.
    const int text_height = qMin(420, qCeil(document->size().height()));
    browser_->setFixedSize(text_width, text_height);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Activating the layout now gives width() and height() their final values for the placement
    // below.
    layout->activate();

    // Just below the mouse pointer (which is on the "?" button that asked for it); when the
    // pointer is elsewhere, over the middle of the calling window. Always on the screen.
    const QPoint pointer = QCursor::pos();
    // Centred under the pointer and 18 pixels below it.
    QPoint place = pointer + QPoint(-width() / 2, 18);
    if (owner && !owner->frameGeometry().contains(pointer)) {
        const QRect frame = owner->frameGeometry();
        place = QPoint(frame.center().x() - width() / 2, frame.top() + frame.height() / 3);
    }
    QScreen* screen = owner ? owner->screen() : QApplication::screenAt(pointer);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Clamped so that the whole pop-up lies inside the screen's available area.
        place.setX(qBound(area.left(), place.x(), area.right() - width()));
        place.setY(qBound(area.top(), place.y(), area.bottom() - height()));
    }
    move(place);
}

void HelpPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Any mouse press on the text closes the pop-up, and the press goes no further.
bool HelpPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_->viewport() && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// --- HelpViewer ------------------------------------------------------------------------

HelpViewer::HelpViewer(QString help_path, QString data_folder)
    : help_path_(std::move(help_path)), data_folder_(std::move(data_folder)) {}

HelpViewer::~HelpViewer() {
    // quit removes the event filter from the owner before the viewer goes, so the owner no longer
    // reports to it.
    quit();
    delete window_;
}

// The file is read on the first call and then only when its modification time differs. A missing
// file reads as empty once; its invalid time then matches on each later call, so it is not read
// again until the file appears.
void HelpViewer::refresh() {
    const QDateTime time = QFileInfo(help_path_).lastModified();
    if (file_read_ && time == file_time_)
        return;
    file_ = HelpFile::load(help_path_);
    file_time_ = time;
    file_read_ = true;
    if (window_)
        window_->refill_contents();
}

void HelpViewer::set_owner(QWidget* owner) {
    // The help window never becomes its own owner, for instance when help is asked for from within
    // it.
    if (owner == window_)
        return;
    if (owner_ != owner) {
        if (owner_)
            owner_->removeEventFilter(this);
        owner_ = owner;
        if (owner_)
            owner_->installEventFilter(this);
    }
    if (window_ && window_->parentWidget() != owner) {
        // Reparenting hides a window; put it back where it was.
        const QRect frame = window_->geometry();
        const bool was_visible = window_->isVisible();
        // The window flags are passed on, so the window stays a window of its own beside its new
        // parent.
        window_->setParent(owner, window_->windowFlags());
        window_->setGeometry(frame);
        if (was_visible)
            window_->show();
    }
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    // A dialog that owned the help window is closing: the help stays open, handed on to the
    // window the dialog belonged to.
    if (watched == owner_ && event->type() == QEvent::Hide && window_ && window_->isVisible()) {
        // The help goes to the top-level window of the hiding owner's parent. With no parent it
        // gets no owner and stands alone.
        QWidget* next = owner_->parentWidget() ? owner_->parentWidget()->window() : nullptr;
        set_owner(next);
    }
    return QObject::eventFilter(watched, event);
}

void HelpViewer::show_topic(int number) {
    refresh();
    QWidget* owner = calling_window();
    if (!window_) {
        // Closing the window deletes it, so the next call builds a new one. A new window is
        // centred on the owner's screen; with no owner it goes where Qt puts it.
        window_ = new HelpWindow(&file_, data_folder_, owner);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        if (owner) {
            const QRect area = owner->screen()->availableGeometry();
            QRect frame(QPoint(), window_->size());
            frame.moveCenter(area.center());
            window_->move(frame.topLeft());
        }
    }
    // For a window just built, its parent is already this owner, so only the event filter moves.
    set_owner(owner);
    window_->show_topic(number);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::show_popup(int number) {
    refresh();
    // Any earlier pop-up closes first, even when the new topic does not exist. Unlike the window,
    // an unknown topic shows nothing at all.
    if (popup_)
        popup_->close();
    if (!file_.topic(number))
        return;
    popup_ = new HelpPopup(&file_, data_folder_, number, calling_window());
    popup_->show();
}

// Closing deletes both the pop-up and the window, and the owner is dropped along with its event
// filter.
void HelpViewer::quit() {
    if (popup_)
        popup_->close();
    if (window_)
        window_->close();
    if (owner_)
        owner_->removeEventFilter(this);
    owner_ = nullptr;
}

} // namespace gallopex

#include "moc_help_viewer.cpp"
