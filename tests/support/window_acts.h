// Two acts every window test needs, whether it uses a harness or drives the windows itself:
// letting closed windows go, and making a window the active one.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace gallopex::ui {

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

} // namespace gallopex::ui
