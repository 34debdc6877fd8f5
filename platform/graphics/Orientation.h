#pragma once

#include <cstdint>

#include "platform/graphics/Bitmap.h"

namespace graphics {

// The picture stored as `width` x `height` RGB pixels (three bytes each, row
// by row) as it is meant to be seen under EXIF orientation `orientation`:
//
//   1 as stored        2 mirrored left-right   3 turned 180    4 mirrored top-bottom
//   5 transposed       6 turned 90 clockwise   7 transversed   8 turned 90 anticlockwise
//
// Orientations 5 to 8 swap width and height. Throws what TBitmap throws.
TBitmap Oriented(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, int orientation,
                 rtl::TMemoryBudget& budget);

}  // namespace graphics
