/*
 * Builds a New choice's bullet and caption labels in the parent widget and keeps their look in
 * step with its state: set_state takes the bullet picture from bullet_picture, greys the caption
 * when unavailable and switches the cursor. The choice filters both labels' mouse events itself
 * and turns a left-button release inside the label into clicked, leaving any change of state to
 * whoever listens.
 */
#include "ui/main/new_choice.h"

#include "ui/common/pictures.h"

#include <QEvent>
#include <QMouseEvent>

namespace gallopex::ui {

namespace {
constexpr QSize BULLET_SIZE(15, 15);
}

NewChoice::NewChoice(int index, const QString& caption, const QString& tooltip, QWidget* parent)
    : QObject(parent), bullet_(new QLabel(parent)), caption_(new QLabel(caption, parent)) {
    // The index goes into both object names, so choice 2 makes newitem2 and newlabel2.
    bullet_->setObjectName(QStringLiteral("newitem%1").arg(index));
    caption_->setObjectName(QStringLiteral("newlabel%1").arg(index));
    bullet_->setFixedSize(BULLET_SIZE);
    for (QLabel* label : {bullet_, caption_}) {
        label->setToolTip(tooltip);
        label->installEventFilter(this);
    }
    caption_->adjustSize();
    // Running set_state here gives the bullet its picture and the caption its colour and cursor
    // before the window sets the real state.
    set_state(ChoiceState::Available);
}

QString NewChoice::bullet_picture() const {
    switch (state_) {
    case ChoiceState::Chosen:
        return QStringLiteral("bulletinimg");
    case ChoiceState::Available:
        return QStringLiteral("bulletimg");
    case ChoiceState::Unavailable:
        break;
    }
    return QStringLiteral("bulletoffimg");
}

void NewChoice::set_state(ChoiceState state) {
    state_ = state;
    bullet_->setPixmap(picture(bullet_picture(), BULLET_SIZE, bullet_->devicePixelRatioF()));
    const bool unavailable = state == ChoiceState::Unavailable;
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::WindowText, unavailable ? QColor(192, 192, 192) : QColor(Qt::black));
    caption_->setPalette(palette);
    const Qt::CursorShape cursor = unavailable ? Qt::ArrowCursor : Qt::PointingHandCursor;
    bullet_->setCursor(cursor);
    caption_->setCursor(cursor);
}

bool NewChoice::eventFilter(QObject* watched, QEvent* event) {
    // A click, as for a button: released over the bullet or caption it was pressed on.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            emit clicked();
            // Returning true keeps the release from reaching the label.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gallopex::ui

#include "moc_new_choice.cpp"
