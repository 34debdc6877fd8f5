#include "render/GlyphCoverage.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"

namespace render {
namespace {

// The first byte of the top row: with a negative pitch the rows run up from
// the buffer's start, so the top one is stored last.
const unsigned char* TopRow(const FT_Bitmap& bitmap) {
  if (bitmap.pitch >= 0) return bitmap.buffer;
  return bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1) * -bitmap.pitch;
}

// Pixel `x` of a row packed `bits` (1, 2 or 4) to a pixel, the leftmost in
// the most significant bits, as 0 to 255.
std::uint8_t Packed(const unsigned char* row, int x, int bits) {
  const int per_byte = 8 / bits;
  const int shift = 8 - bits * (x % per_byte + 1);
  const int most = (1 << bits) - 1;
  return static_cast<std::uint8_t>(((row[x / per_byte] >> shift) & most) * 255 / most);
}

// An 8-bit grey with `levels` levels (FreeType's num_grays, 256 as a rule).
std::uint8_t Grey(unsigned char value, int levels) {
  if (levels < 2 || levels >= 256) return value;
  return static_cast<std::uint8_t>(std::min(255, value * 255 / (levels - 1)));
}

}  // namespace

TGlyphCoverage CoverageOf(const FT_Bitmap& bitmap, std::string_view family, char32_t code_point) {
  TGlyphCoverage coverage;
  if (bitmap.width == 0 || bitmap.rows == 0) return coverage;  // whitespace: nothing to read
  coverage.width = static_cast<int>(bitmap.width);
  coverage.rows = static_cast<int>(bitmap.rows);
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
    case FT_PIXEL_MODE_GRAY2:
    case FT_PIXEL_MODE_GRAY4:
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_BGRA:
      break;
    case FT_PIXEL_MODE_LCD:
      coverage.width /= 3;
      break;
    case FT_PIXEL_MODE_LCD_V:
      coverage.rows /= 3;
      break;
    default:
      throw rtl::Exception("the font " + std::string(family) + " draws '" +
                           rtl::Utf8Of(code_point) + "' (" + rtl::CodePointName(code_point) +
                           ") in a pixel format unknown here (FreeType's mode " +
                           std::to_string(bitmap.pixel_mode) + ")");
  }
  coverage.values.resize(static_cast<std::size_t>(coverage.width) *
                         static_cast<std::size_t>(coverage.rows));
  const unsigned char* top = TopRow(bitmap);
  const auto row = [&](int y) { return top + static_cast<std::ptrdiff_t>(y) * bitmap.pitch; };
  auto out = coverage.values.begin();
  for (int y = 0; y < coverage.rows; ++y) {
    for (int x = 0; x < coverage.width; ++x, ++out) {
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          *out = Packed(row(y), x, 1);
          break;
        case FT_PIXEL_MODE_GRAY2:
          *out = Packed(row(y), x, 2);
          break;
        case FT_PIXEL_MODE_GRAY4:
          *out = Packed(row(y), x, 4);
          break;
        case FT_PIXEL_MODE_GRAY:
          *out = Grey(row(y)[x], bitmap.num_grays);
          break;
        case FT_PIXEL_MODE_LCD:
          *out = static_cast<std::uint8_t>(
              (row(y)[3 * x] + row(y)[3 * x + 1] + row(y)[3 * x + 2] + 1) / 3);
          break;
        case FT_PIXEL_MODE_LCD_V:
          *out = static_cast<std::uint8_t>(
              (row(3 * y)[x] + row(3 * y + 1)[x] + row(3 * y + 2)[x] + 1) / 3);
          break;
        default:  // BGRA, premultiplied: the alpha is the coverage
          *out = row(y)[4 * x + 3];
          break;
      }
    }
  }
  return coverage;
}

}  // namespace render
