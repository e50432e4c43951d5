// The program's pictures (icons, button faces, bullets, banners, speech bubbles, the
// horse-and-jockey boxes) are SVG drawings compiled into the program. They are rendered
// at the size asked for and the screen's pixel ratio, so they stay crisp at 1x and 2x.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace gallopex::ui {

// The picture `name` (its file name in assets/pictures without ".svg") drawn at `size`
// logical pixels. An empty size uses the drawing's own size. An unknown name gives a
// transparent pixmap of that size.
QPixmap picture(const QString& name, QSize size = {}, qreal device_pixel_ratio = 0);

// The drawing's own size in logical pixels; empty for an unknown name.
QSize picture_size(const QString& name);

} // namespace gallopex::ui
