// A text box of the wizards and the race editor: the Enter key never reaches its
// text but is reported, and it tells when the user moves the focus elsewhere. It holds
// only text the database can store (storable_text.h).
#pragma once

#include <QLineEdit>

namespace gallopex::ui {

class FieldBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* parent = nullptr);

    // Light yellow while enabled; grey while disabled.
    void set_entry_colours();
    // The whole text selected and the focus here.
    void select_and_focus();

signals:
    void enter_pressed();
    // The user moved the focus to another control of the same window (Tab, a click, a
    // program move). Switching to another window or opening a menu is not a move.
    void focus_lost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace gallopex::ui
