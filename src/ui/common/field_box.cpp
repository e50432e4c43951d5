/*
 * A line edit that keeps its text storable and shows entry colours. It turns Return and Enter into
 * enter_pressed, and turns a focus loss within the window into focus_lost.
 */
#include "ui/common/field_box.h"

#include "ui/common/colours.h"
#include "ui/common/storable_text.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace gallopex::ui {

FieldBox::FieldBox(QWidget* parent) : QLineEdit(parent) {
    keep_text_storable(this);
    set_entry_colours();
}

void FieldBox::set_entry_colours() {
    QPalette colours = palette();
    // Active and Inactive are both yellow, so the box keeps its colour while another window is
    // active.
    colours.setColor(QPalette::Active, QPalette::Base, ENTRY_YELLOW);
    colours.setColor(QPalette::Inactive, QPalette::Base, ENTRY_YELLOW);
    colours.setColor(QPalette::Disabled, QPalette::Base, DISABLED_GREY);
    setPalette(colours);
}

void FieldBox::select_and_focus() {
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void FieldBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted and not passed on, so QLineEdit never sees it and the key does not reach the
        // parent dialog's default button.
        event->accept();
        emit enter_pressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldBox::focusOutEvent(QFocusEvent* event) {
    // The base class handles the loss first; only the signal depends on the reason.
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    // A focus loss from a window switch, a popup or the menu bar is not a move, so no signal is
    // emitted.
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        emit focus_lost();
    }
}

} // namespace gallopex::ui

#include "moc_field_box.cpp"
