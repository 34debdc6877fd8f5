#include "render/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"
#include "render/FontFace.h"
#include "render/GlyphCoverage.h"

namespace render {
namespace {

// A character drawn once, as FreeType gives it, and stamped wherever it stands.
struct TDrawnGlyph {
  int left = 0;  // from the pen to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  int width = 0;
  int rows = 0;
  long advance = 0;  // 26.6 fixed point
  std::vector<std::uint8_t> coverage;
};

TDrawnGlyph Draw(FT_Face face, char32_t code_point) {
  // Light hinting, as desktop text views draw by default.
  if (FT_Load_Char(face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    throw rtl::Exception("the font cannot draw '" + rtl::Utf8Of(code_point) + "' (" +
                         rtl::CodePointName(code_point) + ")");
  }
  const FT_GlyphSlot slot = face->glyph;
  TGlyphCoverage coverage =
      CoverageOf(slot->bitmap, face->family_name != nullptr ? face->family_name : "", code_point);
  TDrawnGlyph glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = coverage.width;
  glyph.rows = coverage.rows;
  glyph.advance = slot->advance.x;
  glyph.coverage = std::move(coverage.values);
  return glyph;
}

// The baseline's depth in the em square: from the typographic ascender
// where the font gives one (CJK fonts put the ideographic em box there), or
// else from its ascender and descender.
double AscentInEms(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->sTypoAscender - os2->sTypoDescender > 0) {
    return static_cast<double>(os2->sTypoAscender) / (os2->sTypoAscender - os2->sTypoDescender);
  }
  if (face->ascender - face->descender > 0) {
    return static_cast<double>(face->ascender) / (face->ascender - face->descender);
  }
  return 0.88;
}

void Stamp(TGreyPicture& picture, const TDrawnGlyph& glyph, int origin_x, int baseline, int ink) {
  for (int gy = 0; gy < glyph.rows; ++gy) {
    const int y = baseline - glyph.top + gy;
    if (y < 0 || y >= picture.Height()) continue;
    std::uint8_t* row = picture.Row(y);
    const std::uint8_t* coverage =
        glyph.coverage.data() + static_cast<std::ptrdiff_t>(gy) * glyph.width;
    for (int gx = 0; gx < glyph.width; ++gx) {
      const int x = origin_x + glyph.left + gx;
      if (x < 0 || x >= picture.Width() || coverage[gx] == 0) continue;
      const int under = row[x];
      row[x] = static_cast<std::uint8_t>(under + ((ink - under) * coverage[gx] + 127) / 255);
    }
  }
}

}  // namespace

std::uint8_t BackgroundGrey(TBackground background) {
  return background == TBackground::kLight ? 255 : 30;
}

std::uint8_t InkGrey(TBackground background) { return background == TBackground::kLight ? 0 : 212; }

TGreyPicture RasterizeText(const TFont& font, const std::vector<std::u32string>& rows,
                           const TTextStyle& style, rtl::TMemoryBudget& budget) {
  TGreyPicture picture(0, 0, 255, budget);
  RasterizeTextInto(font, rows, style, picture);
  return picture;
}

void RasterizeTextInto(const TFont& font, const std::vector<std::u32string>& rows,
                       const TTextStyle& style, TGreyPicture& picture) {
  if (style.font_size < kSmallestFontSize || style.font_size > kLargestFontSize ||
      !(style.line_height >= kSmallestLineHeight && style.line_height <= kLargestLineHeight)) {
    throw rtl::ERangeError();
  }
  FT_Face face = font.Face().face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.font_size)) != 0) {
    throw rtl::Exception("the font " + font.Family() + " cannot be drawn at " +
                         std::to_string(style.font_size) + " px");
  }
  std::map<char32_t, TDrawnGlyph> drawn;
  long widest = 0;
  for (const std::u32string& row : rows) {
    long width = 0;
    for (char32_t c : row) {
      auto found = drawn.find(c);
      if (found == drawn.end()) {
        font.RequireGlyph(c);
        found = drawn.emplace(c, Draw(face, c)).first;
      }
      width += found->second.advance;
    }
    widest = std::max(widest, width);
  }

  const int size = style.font_size;
  const int margin = 4 * size;
  const double pitch = style.line_height * size;
  const long long text_height =
      rows.empty() ? 0 : std::llround(static_cast<double>(rows.size() - 1) * pitch) + size;
  const long long width = 2LL * margin + (widest + 63) / 64;
  const long long height = 2LL * margin + text_height;
  if (width > (1LL << 30) || height > (1LL << 30)) throw rtl::EOutOfMemory();
  const std::uint8_t background = BackgroundGrey(style.background);
  picture.Reshape(static_cast<int>(width), static_cast<int>(height), background);

  const long ascent = std::lround(AscentInEms(face) * size);
  const int ink = InkGrey(style.background);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int baseline = margin + static_cast<int>(std::llround(static_cast<double>(r) * pitch)) +
                         static_cast<int>(ascent);
    long pen = 0;  // 26.6, from the margin
    for (char32_t c : rows[r]) {
      const TDrawnGlyph& glyph = drawn.at(c);
      Stamp(picture, glyph, margin + static_cast<int>((pen + 32) >> 6), baseline, ink);
      pen += glyph.advance;
    }
  }
}

}  // namespace render
