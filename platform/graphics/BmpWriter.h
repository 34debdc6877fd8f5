#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace graphics {

// `picture` as a 24-bit uncompressed BMP file, rows bottom-up.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& picture);

}  // namespace graphics
