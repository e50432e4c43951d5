// Windows and controls carry the names the program and its tests know them by.
#pragma once

#include <QString>

namespace gallopex::ui {

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace gallopex::ui
