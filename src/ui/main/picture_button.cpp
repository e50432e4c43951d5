/*
 * Paints a PictureButton from its named faces: face picks the unavailable face while disabled
 * (when one is named), otherwise the pressed face while held down, and paintEvent draws it with a
 * focus frame when focused. changeEvent keeps the cursor in step with whether the button takes
 * clicks.
 */
#include "ui/main/picture_button.h"

#include "ui/common/pictures.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace gallopex::ui {

PictureButton::PictureButton(QString normal, QString pressed, QString unavailable, QSize size,
                             QWidget* parent)
    : QAbstractButton(parent), normal_(std::move(normal)), pressed_(std::move(pressed)),
      unavailable_(std::move(unavailable)), size_(size) {
    setFixedSize(size_);
    // The button takes the focus from Tab only, never from a mouse click.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QString PictureButton::face() const {
    if (!isEnabled() && !unavailable_.isEmpty())
        return unavailable_;
    return isDown() ? pressed_ : normal_;
}

void PictureButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture(face(), size_, devicePixelRatioF()));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus frame is drawn 3 pixels inside each edge of the button.
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace gallopex::ui

#include "moc_picture_button.cpp"
