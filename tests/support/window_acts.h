// The acts every window test needs, whether through a harness or on a window of its own:
// finding a control, letting closed windows go, making a window the active one, and typing
// at whatever has a window's keyboard focus.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace gallopex::ui {

// The control of `window` named `name`; a test without it stops there.
template <typename T> T* find(const QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("%s has no %s", qPrintable(window->objectName()), qPrintable(name));
    return found;
}

// A closed window deletes itself once the events are handled.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window becomes the active one, as a click on it makes it; the application learns of
// it an event later than the window itself.
inline void activate(QWidget* window) {
    window->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i)
        QTest::qWait(10);
    if (QApplication::activeWindow() != window)
        qWarning("the window did not become active");
}

// The keyboard of a user: keys go to whatever has the focus in `window`.
inline void type_at_focus(QWidget* window, const QString& text) {
    QVERIFY2(window->focusWidget(), "nothing has the keyboard focus");
    QTest::keyClicks(window->focusWidget(), text);
}
inline void enter_at_focus(QWidget* window) {
    QVERIFY2(window->focusWidget(), "nothing has the keyboard focus");
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    settle();
}

} // namespace gallopex::ui
