/*
 * Turns a QLabel into a click source. A left press sets pressed_. A left release inside the
 * label's rect then emits clicked, after the base handler has run.
 */
#include "ui/support/click_label.h"

#include <QMouseEvent>

namespace gallopex::ui {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press followed by a release dragged outside the label does not count as a click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace gallopex::ui

#include "moc_click_label.cpp"
