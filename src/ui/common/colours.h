// The colours the windows share, and setting a widget's text colour.
#pragma once

#include "platform/page_output.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace gallopex::ui {

// Headings, step numbers and meeting names.
inline const QColor HEADING_GREEN(31, 94, 58);
// The boxes the user types in, and a stones box that is switched off.
inline const QColor ENTRY_YELLOW(255, 255, 192);
inline const QColor DISABLED_GREY(224, 224, 224);

// A colour of the core (the figures', the printouts') on the screen.
inline QColor qt_colour(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

// The colour of `widget`'s text, through its palette (so that styles keep it).
inline void set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

} // namespace gallopex::ui
