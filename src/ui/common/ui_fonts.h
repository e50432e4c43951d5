// Fonts of every window. The main window's list rows are 16 pixels apart, so text is sized in
// pixels; the family is a clean sans that every supported system has (Liberation Sans is
// metric-compatible with Arial).
#pragma once

#include <QFont>

namespace gallopex::ui {

inline QFont sans_font(int pixel_size, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

// Captions and dates of the list rows, and the name field.
inline QFont list_font(bool bold) {
    return sans_font(12, bold);
}

} // namespace gallopex::ui
