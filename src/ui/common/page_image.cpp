/*
 * Converts a Qt image to the printouts' pixel record. The image is first brought to 32-bit ARGB,
 * whose pixels are 0xAARRGGBB words, and then each scanline is copied, width times four bytes.
 */
#include "ui/common/page_image.h"

#include <QImage>

#include <cstring>

namespace gallopex::ui {

Image page_image(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Image picture;
    picture.width = argb.width();
    picture.height = argb.height();
    picture.pixels.resize(static_cast<size_t>(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * argb.width(),
                    argb.constScanLine(y), static_cast<size_t>(argb.width()) * 4);
    return picture;
}

} // namespace gallopex::ui
