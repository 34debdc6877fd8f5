#include "platform/graphics/BmpRunLength.h"

namespace graphics::bmp {
namespace {

// RLE8 and RLE4: runs and absolute stretches of palette indices, with escapes
// for end of line, end of bitmap and a delta jump. Rows count from the bottom
// unless the picture is stored top-down. Checks the whole stream as it goes
// and hands each pixel inside the picture to `put(x, y, colour)`; with a
// `put` that does nothing it checks a stream in time bounded by its length,
// before any raster is made for it.
template <typename Put>
void WalkRunLength(const ByteReader& in, const Header& header, Put&& put) {
  const bool four_bit = header.compression == kRle4;
  const std::int64_t width = header.width;
  const std::int64_t height = header.height;
  std::int64_t x = 0, row = 0;
  std::uint64_t at = header.pixel_offset;

  auto pixel = [&](unsigned index) {
    TColor color = PaletteColor(header, index);
    if (row >= height) Invalid();  // runs past the picture
    // Writers encode a row's padding too: pixels right of the picture are
    // dropped, as other readers drop them.
    if (x >= width) return;
    std::int64_t y = header.top_down ? row : height - 1 - row;
    put(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), color);
    ++x;
  };

  while (true) {
    if (at >= in.Size()) {
      if (row >= height) return;  // every row ended; the end marker is missing
      Invalid();
    }
    unsigned count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    if (count > 0) {  // a run of `count` pixels
      for (unsigned n = 0; n < count; ++n) {
        pixel(four_bit ? (n % 2 == 0 ? value >> 4 : value & 0xF) : value);
      }
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++row;
        break;  // end of line
      case 1:
        return;  // end of bitmap
      case 2:    // delta
        x += in.U8(at);
        row += in.U8(at + 1);
        at += 2;
        break;
      default: {  // `value` literal pixels, padded to a 16-bit boundary
        std::uint64_t bytes = four_bit ? (value + 1u) / 2 : value;
        if (at + bytes > in.Size()) Invalid();
        for (unsigned n = 0; n < value; ++n) {
          unsigned byte = in.U8(at + (four_bit ? n / 2 : n));
          pixel(four_bit ? (n % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
        }
        at += (bytes + 1) / 2 * 2;
      }
    }
  }
}

}  // namespace

void CheckRunLength(const ByteReader& in, const Header& header) {
  WalkRunLength(in, header, [](std::int32_t, std::int32_t, TColor) {});
}

void DecodeRunLength(const ByteReader& in, const Header& header, TBitmap& picture) {
  WalkRunLength(in, header, [&picture](std::int32_t x, std::int32_t y, TColor color) {
    picture.SetPixel(x, y, color);
  });
}

}  // namespace graphics::bmp
