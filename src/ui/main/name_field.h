// The name field `editfield`: an editable drop-down of course names in which a meeting is
// named. Enter is the user's "done" and is reported rather than handled by the drop-down;
// losing the keyboard focus to anything but the field's own list is reported too.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace gallopex::ui {

class NameField : public QComboBox {
    Q_OBJECT
public:
    explicit NameField(QWidget* parent = nullptr);

    // Replaces the list with `names`, sorted without regard to case (names that differ
    // only in case keep a fixed order; duplicates stay).
    void set_courses(const std::vector<std::string>& names);
    std::vector<std::string> courses() const;

    // Shows the field with `text` in its line, all of it selected, and the keyboard focus.
    void open_with(const QString& text);

    // Opens the list on the first course that starts with what is typed.
    void showPopup() override;

signals:
    void enter_pressed();
    void focus_lost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace gallopex::ui
