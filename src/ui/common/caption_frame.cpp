/*
 * Gives a frameless dialog a caption bar and a border of its own drawing. frame_with_caption sets
 * the window's flags, lays out the bar above a body widget inside a one-pixel margin, and installs
 * a FrameWatcher. The watcher repaints the bar when the title or activation changes and draws the
 * border on each paint of the window. The bar paints a gradient, the window's icon and its elided
 * title. It moves the window through the window manager where possible, and by following the mouse
 * otherwise.
 */
#include "ui/common/caption_frame.h"

#include "ui/common/colours.h"
#include "ui/common/ui_fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace gallopex::ui {

namespace {

constexpr int BORDER = 1;
constexpr int TEXT_SIZE = 12;
constexpr int ICON_SIZE = 16;
constexpr int PADDING = 6;

const QColor INACTIVE_GREY(128, 128, 128);

QColor caption_colour(bool active) {
    return active ? HEADING_GREEN : INACTIVE_GREY;
}

// A white cross, for the close button on the dark bar.
QIcon close_icon() {
    // A 10×10 transparent pixmap, so only the two strokes show on the bar's colour.
    QPixmap cross(10, 10);
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawLine(QPointF(1, 1), QPointF(9, 9));
    painter.drawLine(QPointF(9, 1), QPointF(1, 9));
    return QIcon(cross);
}

// Keeps the bar and the border in step with the window: its title, whether it is active,
// and the border drawn round its edge.
class FrameWatcher : public QObject {
public:
    // Parented to the window, so it goes when the window does.
    FrameWatcher(QWidget& window, CaptionBar& bar) : QObject(&window), window_(window), bar_(bar) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        switch (event->type()) {
        case QEvent::WindowTitleChange:
            bar_.update();
            break;
        case QEvent::ActivationChange:
            bar_.update();
            window_.update();
            break;
        // The border is drawn into the one-pixel margin the layout leaves, which the bar and the
        // body never cover.
        case QEvent::Paint: {
            QPainter painter(&window_);
            painter.setPen(caption_colour(window_.isActiveWindow()).darker(130));
            // adjusted(-1) keeps a one-pixel pen inside the widget: for a 300×200 window the
            // outline runs from (0, 0) to (299, 199), the last visible pixels.
            painter.drawRect(window_.rect().adjusted(0, 0, -1, -1));
            break;
        }
        default:
            break;
        }
        // false passes every event on, so the window still handles its own title, activation and
        // paint.
        return false;
    }

private:
    QWidget& window_;
    CaptionBar& bar_;
};

} // namespace

CaptionBar::CaptionBar(QWidget& window, bool closable) : QWidget(&window) {
    setObjectName(QStringLiteral("caption"));
    setFont(sans_font(TEXT_SIZE, true));
    // Font height plus PADDING above and below: a 15-pixel font gives a bar 27 pixels high.
    setFixedHeight(fontMetrics().height() + 2 * PADDING);
    if (closable) {
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("caption_close"));
        close_->setIcon(close_icon());
        close_->setToolTip(QStringLiteral("Close"));
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setAutoRaise(true);
        close_->setStyleSheet(QStringLiteral("QToolButton { border: none; }"
                                             "QToolButton:hover { background: #c0392b; }"));
        // Four pixels less than the bar, matching the 2-pixel margins above and below that the row
        // sets.
        const int side = height() - 4;
        close_->setFixedSize(side, side);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 2, 2);
        row->addStretch(1);
        row->addWidget(close_);
        connect(close_, &QToolButton::clicked, &window, &QWidget::close);
    }
}

QString CaptionBar::title() const {
    return window()->windowTitle();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor colour = caption_colour(window()->isActiveWindow());
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour);
    painter.fillRect(rect(), shade);

    // The icon, when there is one, comes first and pushes the text PADDING to its right.
    int x = PADDING;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        const int y = (height() - ICON_SIZE) / 2;
        icon.paint(&painter, QRect(x, y, ICON_SIZE, ICON_SIZE));
        x += ICON_SIZE + PADDING;
    }
    // The text stops PADDING short of the close button, or of the bar's right edge.
    const int right = close_ ? close_->x() - PADDING : width() - PADDING;
    // max(0) keeps the width from going negative when the bar is narrower than the icon and the
    // padding.
    const QRect text_area(x, 0, std::max(0, right - x), height());
    painter.setPen(Qt::white);
    painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(title(), Qt::ElideRight, text_area.width()));
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The window manager moves the window where there is one; otherwise it follows the
    // mouse from here.
    QWindow* handle = window()->windowHandle();
    // startSystemMove returns false where the window manager cannot move the window; the manual
    // drag below is used only then.
    if (handle && handle->startSystemMove())
        return;
    // The offset from the window's top left corner to the mouse, kept so the window does not jump
    // to the cursor while it is dragged.
    grip_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
    // grip_ is set only during a manual drag, so moves after a system move or with other buttons
    // do nothing.
    if (grip_)
        window()->move(event->globalPosition().toPoint() - *grip_);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
    grip_.reset();
    QWidget::mouseReleaseEvent(event);
}

void CaptionBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

QWidget* frame_with_caption(QWidget& window, bool closable) {
    // These flags replace all the window's flags, which is why the window must not be shown yet.
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* bar = new CaptionBar(window, closable);
    auto* body = new QWidget(&window);
    body->setObjectName(QStringLiteral("body"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(BORDER, BORDER, BORDER, BORDER);
    layout->setSpacing(0);
    // SetFixedSize fixes the window at the layout's size hint, so the body's size decides the
    // window's.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(bar);
    layout->addWidget(body);
    new FrameWatcher(window, *bar);
    return body;
}

} // namespace gallopex::ui

#include "moc_caption_frame.cpp"
