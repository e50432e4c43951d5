#include "ui/main/name_field.h"

#include "qt_text/latin1.h"
#include "ui/common/storable_text.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace gallopex::ui {

NameField::NameField(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The name is one line of the database file.
    keep_text_storable(lineEdit());
    // Enter names the meeting; it must not also add the typed text to the course list.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    // The meeting takes the name as typed: "Newb" is not Newbury unless the user chooses
    // it from the list.
    setCompleter(nullptr);
}

void NameField::set_courses(const std::vector<std::string>& names) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        items.append(to_qt(name));
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    const QString text = currentText();
    clear();
    addItems(items);
    setEditText(text);
}

std::vector<std::string> NameField::courses() const {
    std::vector<std::string> names;
    for (int i = 0; i < count(); ++i)
        names.push_back(from_qt(itemText(i)));
    return names;
}

void NameField::open_with(const QString& text) {
    setEditText(text);
    show();
    raise();
    lineEdit()->selectAll();
    setFocus(Qt::OtherFocusReason);
}

void NameField::showPopup() {
    QComboBox::showPopup();
    // Highlight what the typed text leads to, without changing the text itself.
    const int match = findText(currentText(), Qt::MatchStartsWith);
    if (match >= 0) {
        const QModelIndex item = model()->index(match, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(item);
        view()->scrollTo(item, QAbstractItemView::PositionAtTop);
    }
}

void NameField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enter_pressed();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void NameField::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the field's own list (its arrow, Alt+Down) moves the focus into the list; on
    // a real X server the field then loses it once more while the list is open. Neither is
    // leaving the field.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        emit focus_lost();
}

} // namespace gallopex::ui

#include "moc_name_field.cpp"
