/*
 * Centres a window's frame, title bar included, on its parent's screen or its own, falling back to
 * the primary screen. With no screen at all, the window is left where it is.
 */
#include "ui/common/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace gallopex::ui {

void centre_on_screen(QWidget* window) {
    QScreen* screen = window->parentWidget() ? window->parentWidget()->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace gallopex::ui
