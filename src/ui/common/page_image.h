// A picture drawn by a window handed to the printouts, which take plain pixels.
#pragma once

#include "platform/page_output.h"

class QImage;

namespace gallopex::ui {

// The pixels of `image`, row by row, as 0xAARRGGBB.
Image page_image(const QImage& image);

} // namespace gallopex::ui
