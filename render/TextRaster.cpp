/*
 * Rasterizes rows of text into a grey picture. RasterizeTextInto checks the style's bounds and
 * hands the rows to one of three layouts, chosen by the destination's placement. This file holds
 * the advances layout, together with the glyph drawing and blending that the layouts share.
 * LayOutAdvances draws each distinct character once with light hinting and measures rows by those
 * advances in 26.6 units. It reshapes the picture to the text plus a margin of four font sizes on
 * each side, then stamps each glyph at its row's baseline.
 */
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
#include "render/GlyphDrawing.h"
#include "render/Layouts.h"
#include "render/LineMetrics.h"

namespace render {

TDrawnGlyph Draw(FT_Face face, FT_UInt glyph_index, char32_t shown) {
  // Light hinting, as desktop text views and browsers on Linux draw by default.
  if (FT_Load_Glyph(face, glyph_index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    // A glyph that fails to load or render throws, naming the character and its code point name.
    throw rtl::Exception("the font cannot draw '" + rtl::Utf8Of(shown) + "' (" +
                         rtl::CodePointName(shown) + ")");
  }
  const FT_GlyphSlot slot = face->glyph;
  TGlyphCoverage coverage =
      CoverageOf(slot->bitmap, face->family_name != nullptr ? face->family_name : "", shown);
  TDrawnGlyph glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = coverage.width;
  glyph.rows = coverage.rows;
  // In 26.6 units, as FreeType gives advances; callers round pen positions to whole pixels.
  glyph.advance = slot->advance.x;
  glyph.coverage = std::move(coverage.values);
  return glyph;
}

namespace {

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
  // When neither metric is usable, a fixed fraction is used instead.
  return 0.88;
}

}  // namespace

void Stamp(TGreyPicture& picture, const TDrawnGlyph& glyph, int origin_x, int baseline, int ink) {
  for (int gy = 0; gy < glyph.rows; ++gy) {
    const int y = baseline - glyph.top + gy;
    if (y < 0 || y >= picture.Height()) continue;
    const int left = origin_x + glyph.left;
    std::uint8_t* row = picture.Row(y) + left;
    const std::uint8_t* coverage =
        glyph.coverage.data() + static_cast<std::ptrdiff_t>(gy) * glyph.width;
    // Clipped once a row, and no test a pixel: no coverage blends to the
    // same pixel, and the loop runs in vector registers.
    const int first = std::max(0, -left);
    // Columns are clipped to the picture: a glyph whose left edge lands at -3 starts at its own
    // column 3.
    const int end = std::min(glyph.width, picture.Width() - left);
    for (int gx = first; gx < end; ++gx) {
      const int under = row[gx];
      // Rounded to nearest either way: full coverage lands on the ink itself.
      const int change = (ink - under) * coverage[gx];
      row[gx] =
          static_cast<std::uint8_t>(under + (change >= 0 ? change + 127 : change - 127) / 255);
    }
  }
}

std::uint8_t BackgroundGrey(TBackground background) {
  return background == TBackground::kLight ? 255 : 30;
}

std::uint8_t InkGrey(TBackground background) { return background == TBackground::kLight ? 0 : 212; }

TGreyPicture RasterizeText(const TFont& font, const std::vector<std::u32string>& rows,
                           const TTextStyle& style, rtl::TMemoryBudget& budget) {
  // Starts empty on the budget; the chosen layout reshapes it to the text's size.
  TGreyPicture picture(0, 0, 255, budget);
  RasterizeTextInto(font, rows, style, picture);
  return picture;
}

namespace {

bool InBounds(const TTextStyle& style) {
  return style.font_size >= kSmallestFontSize && style.font_size <= kLargestFontSize &&
         (style.normal_line_height ||
          (style.line_height >= kSmallestLineHeight && style.line_height <= kLargestLineHeight));
}

}  // namespace

TTextGeometry RasterizeTextInto(const TFont& font, const std::vector<std::u32string>& rows,
                                const TTextStyle& style, TGreyPicture& picture) {
  // Bounds are checked once here, before any layout runs, so the layouts take the style as valid.
  if (!InBounds(style)) throw rtl::ERangeError();
  switch (RulesOf(style.destination).placement) {
    case TPlacement::kShaped:
      return LayOutShaped(font, rows, style, picture);
    case TPlacement::kCells:
      return LayOutCells(font, rows, style, picture);
    case TPlacement::kAdvances:
      // Advances are also the layout for any placement the switch does not name.
      break;
  }
  return LayOutAdvances(font, rows, style, picture);
}

TTextGeometry LayOutAdvances(const TFont& font, const std::vector<std::u32string>& rows,
                             const TTextStyle& style, TGreyPicture& picture) {
  FT_Face face = font.Face().face;
  SizeFace(font, style.font_size);
  std::map<char32_t, TDrawnGlyph> drawn;
  long widest = 0;
  for (const std::u32string& row : rows) {
    long width = 0;
    for (char32_t c : row) {
      auto found = drawn.find(c);
      // Each character is drawn once and reused for every later occurrence, across all rows.
      if (found == drawn.end()) {
        font.RequireGlyph(c);
        found = drawn.emplace(c, Draw(face, FT_Get_Char_Index(face, c), c)).first;
      }
      width += found->second.advance;
    }
    widest = std::max(widest, width);
  }

  const double size = style.font_size;
  const int margin = static_cast<int>(std::lround(4 * size));
  const double line_height = style.normal_line_height
                                 ? NormalLineHeight(font, size, TDestination::kTextView)
                                 : style.line_height;
  const double pitch = line_height * size;
  const long long text_height =
      rows.empty() ? 0
                   : std::llround(static_cast<double>(rows.size() - 1) * pitch) + std::lround(size);
  // (widest + 63) / 64 rounds the 26.6 width up to whole pixels.
  const long long width = 2LL * margin + (widest + 63) / 64;
  const long long height = 2LL * margin + text_height;
  // Sizes over 2^30 pixels on a side throw rtl::EOutOfMemory before the picture is reshaped.
  if (width > (1LL << 30) || height > (1LL << 30)) throw rtl::EOutOfMemory();
  const std::uint8_t background = BackgroundGrey(style.background);
  picture.Reshape(static_cast<int>(width), static_cast<int>(height), background);

  const long ascent = std::lround(AscentInEms(face) * size);
  const int ink = InkGrey(style.background);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Each row's offset is rounded from the unrounded pitch, so rows do not drift: a pitch of 18.4
    // puts rows at 0, 18 and 37.
    const int baseline = margin + static_cast<int>(std::llround(static_cast<double>(r) * pitch)) +
                         static_cast<int>(ascent);
    long pen = 0;  // 26.6, from the margin
    for (char32_t c : rows[r]) {
      const TDrawnGlyph& glyph = drawn.at(c);
      // (pen + 32) >> 6 rounds the pen position to the nearest pixel.
      Stamp(picture, glyph, margin + static_cast<int>((pen + 32) >> 6), baseline, ink);
      pen += glyph.advance;
    }
  }
  return {pitch, static_cast<double>(widest) / 64, line_height};
}

}  // namespace render
