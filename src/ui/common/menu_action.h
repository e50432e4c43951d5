// A menu item with its name and shortcut.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace gallopex::ui {

inline QAction* add_menu_action(QMenu* menu, const QString& text, const char* name,
                                const QKeySequence& key) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
}

} // namespace gallopex::ui
