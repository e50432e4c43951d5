// A sunken horizontal line between parts of a window.
#pragma once

#include <QFrame>
#include <QRect>

namespace gallopex::ui {

inline QFrame* horizontal_rule(QWidget* parent, const QRect& where) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(where);
    return line;
}

} // namespace gallopex::ui
