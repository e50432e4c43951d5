/*
 * The picture is drawn on the label's first show, at the label's size at that moment, and that
 * pixmap is kept for every later show.
 */
#include "ui/common/lazy_picture_label.h"

#include "ui/common/pictures.h"

namespace gallopex::ui {

LazyPictureLabel::LazyPictureLabel(QString picture_name, QWidget* parent)
    : QLabel(parent), picture_name_(std::move(picture_name)) {}

void LazyPictureLabel::showEvent(QShowEvent* event) {
    if (pixmap().isNull())
        setPixmap(ui::picture(picture_name_, size())); // not QLabel::picture()
    QLabel::showEvent(event);
}

} // namespace gallopex::ui
