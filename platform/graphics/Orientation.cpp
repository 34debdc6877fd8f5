/*
 * Builds a new bitmap from packed RGB bytes by walking every output pixel and fetching the stored
 * pixel that the EXIF orientation maps onto it, so each case below maps output coordinates back to
 * stored ones.
 */
#include "platform/graphics/Orientation.h"

namespace graphics {

TBitmap Oriented(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, int orientation,
                 rtl::TMemoryBudget& budget) {
  // Any value outside 5 to 8, unknown ones included, keeps the stored width and height.
  const bool swaps = orientation >= 5 && orientation <= 8;
  const std::int32_t out_width = swaps ? height : width;
  const std::int32_t out_height = swaps ? width : height;
  TBitmap picture(out_width, out_height, TBitmap::TUnfilled{}, budget);
  for (std::int32_t y = 0; y < out_height; ++y) {
    TColor* row = picture.Row(y);
    for (std::int32_t x = 0; x < out_width; ++x) {
      std::int32_t sx = x;
      std::int32_t sy = y;
      switch (orientation) {
        case 2:
          sx = width - 1 - x;
          break;
        case 3:
          sx = width - 1 - x;
          sy = height - 1 - y;
          break;
        case 4:
          sy = height - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        // For a stored 4 x 2 picture, the output is 2 x 4; output (0, 0) takes stored (0, 1), the
        // bottom-left pixel, as a clockwise turn needs.
        case 6:
          sx = y;
          sy = height - 1 - x;
          break;
        case 7:
          sx = width - 1 - y;
          sy = height - 1 - x;
          break;
        case 8:
          sx = width - 1 - y;
          sy = x;
          break;
        // Orientation 1, and any value outside 2 to 8, reads the picture as stored.
        default:
          break;
      }
      // Done in size_t so that sy * width cannot overflow 32 bits.
      const std::uint8_t* in =
          rgb + 3 * (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(sx));
      row[x] = {in[0], in[1], in[2]};
    }
  }
  return picture;
}

}  // namespace graphics
