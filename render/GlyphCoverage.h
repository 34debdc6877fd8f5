#pragma once

// A glyph's bitmap as FreeType gives it, in whichever of its formats (a
// font's embedded bitmaps are often one bit a pixel), as one byte a pixel.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

struct TGlyphCoverage {
  int width = 0;
  int rows = 0;
  // 0 (no ink) to 255 (all ink), width x rows, the top row first.
  std::vector<std::uint8_t> values;
};

// `bitmap` as coverage: one bit a pixel (the most significant first), two,
// four or eight bits of grey, LCD subpixels (the three of a pixel averaged),
// BGRA (its alpha), its rows top down or, for a negative pitch, bottom up.
// Throws rtl::Exception naming the font `family` and `code_point` for a
// pixel format it does not know.
TGlyphCoverage CoverageOf(const FT_Bitmap& bitmap, std::string_view family, char32_t code_point);

}  // namespace render
