/*
 * For each main window, one application-wide event filter is installed. When a control of that
 * window claims a key through ShortcutOverride and an enabled, visible item of the window's menu
 * bar, or of one of its submenus, holds that key, the filter turns the claim down so the window's
 * shortcut fires instead. The filter is a child of the window and goes with it.
 */
#include "ui/common/menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace gallopex::ui {

namespace {

// The search goes depth-first into submenus. A disabled or hidden item also keeps its whole
// submenu out of the search.
bool held_by_menu(const QList<QAction*>& actions, const QKeySequence& key) {
    for (const QAction* action : actions) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        if (action->shortcuts().contains(key))
            return true;
        if (action->menu() && held_by_menu(action->menu()->actions(), key))
            return true;
    }
    return false;
}

// Watches the keys offered to the controls of one window, before the controls see them.
class MenuKeyFilter : public QObject {
public:
    explicit MenuKeyFilter(QMainWindow& window) : QObject(&window), window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* control = qobject_cast<QWidget*>(watched);
        // Events for other windows, and for objects that are not widgets, pass untouched.
        if (!control || control->window() != &window_)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!held_by_menu(window_.menuBar()->actions(), QKeySequence(key->keyCombination())))
            return false;
        // Turned down: the key goes on to the window's shortcuts.
        key->ignore();
        return true;
    }

private:
    QMainWindow& window_;
};

} // namespace

void let_menu_keys_win(QMainWindow& window) {
    new MenuKeyFilter(window);
}

} // namespace gallopex::ui
