#pragma once

#include <QImage>

#include "platform/graphics/Bitmap.h"

namespace widgets {

// A Qt image (a pasted picture, say) as a decoded picture: its pixels'
// colours, transparency laid over white as the picture readers lay it.
// Throws EOutOfMemory when the raster would not fit the memory budget.
graphics::TBitmap PictureFromImage(const QImage& image);

}  // namespace widgets
