#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/MemoryBudget.h"

namespace scan {

// A picture as detection reads it: one luminance byte a pixel, rows top
// first.
struct TLuminancePicture {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// A colour's luminance, weighed as zxing-cpp weighs red, green and blue.
inline int LuminanceOf(graphics::TColor color) {
  return (306 * color.red + 601 * color.green + 117 * color.blue + 512) >> 10;
}

// The memory that the decoder's search of a `width` x `height` picture
// takes with the picture itself: the picture, the decoder's bit matrix of a
// byte a pixel, and its smaller copies of a ninth and less. LocateCodes
// holds it in the process budget while it looks (and each copy of the
// picture it makes, as it makes it): the decoder's part is nowhere else in
// it.
std::uint64_t DetectionBytes(std::int32_t width, std::int32_t height);

// Throws EOutOfMemory when it would not fit beside what `budget` holds.
TLuminancePicture LuminanceOf(const graphics::TBitmap& picture,
                              rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// The picture at `path` (standard input for "-") straight to luminance: a
// PNG file's rows as they are decoded, its colours never held whole. Throws
// what graphics::ReadPictureFile throws.
TLuminancePicture ReadLuminancePicture(const std::string& path,
                                       rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace scan
