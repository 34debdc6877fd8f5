/*
 * Derives a font's line metrics in font units: the ascent, descent and line gap come from OS/2's
 * typographic values when its fsSelection asks for them, and otherwise from FreeType's face
 * fields. They must add up to a positive height, or the font is rejected. WebFontMetrics scales
 * and rounds each value at a size. NormalLineHeight chooses, by the destination's rules, the
 * rounded metrics, the terminal cell's height or the unrounded sum.
 */
#include "render/LineMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

#include "platform/rtl/Errors.h"
#include "render/FontFace.h"
#include "render/TerminalCells.h"

namespace render {
namespace {

// OS/2 fsSelection bit 7: the typographic metrics are the ones to use.
constexpr FT_UShort kUseTypoMetrics = 1 << 7;

struct TUnits {
  double ascent = 0;  // font units, down positive for the descent
  double descent = 0;
  double line_gap = 0;
};

TUnits LineUnits(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && (os2->fsSelection & kUseTypoMetrics) != 0) {
    return {static_cast<double>(os2->sTypoAscender), -static_cast<double>(os2->sTypoDescender),
            static_cast<double>(os2->sTypoLineGap)};
  }
  // FreeType's descender is negative, so height - ascender + descender is the part of the height
  // left beyond the ascent and the descent.
  return {static_cast<double>(face->ascender), -static_cast<double>(face->descender),
          static_cast<double>(face->height - face->ascender + face->descender)};
}

TUnits RequireLineUnits(const TFont& font) {
  const FT_Face face = font.Face().face;
  const TUnits units = LineUnits(face);
  if (face->units_per_EM == 0 || !(units.ascent + units.descent > 0)) {
    throw rtl::Exception("the font " + font.Family() + " (" + font.File() +
                         ") has no line metrics");
  }
  return units;
}

// Skia's SkScalarRoundToScalar: halves up.
int WholePixels(double pixels) { return static_cast<int>(std::floor(pixels + 0.5)); }

}  // namespace

TWebFontMetrics WebFontMetrics(const TFont& font, double font_size) {
  const TUnits units = RequireLineUnits(font);
  const double scale = font_size / font.Face().face->units_per_EM;
  // Each value is rounded on its own: an ascent of 1900 and a descent of 500 in a 2048-unit em at
  // 16 px give 14.84 and 3.91, so 15 and 4.
  return {WholePixels(units.ascent * scale), WholePixels(units.descent * scale),
          WholePixels(units.line_gap * scale)};
}

double NormalLineHeight(const TFont& font, double font_size, TDestination destination) {
  switch (RulesOf(destination).normal_line_height) {
    case TNormalLineHeight::kChromiumRounded:
      return WebFontMetrics(font, font_size).LineSpacing() / font_size;
    case TNormalLineHeight::kTerminalCell:
      return TerminalCellOf(font, font_size).height / font_size;
    case TNormalLineHeight::kUnroundedHhea:
      break;
  }
  const TUnits units = RequireLineUnits(font);
  // The same 1900 and 500 with no gap give 2400 / 2048 = 1.17.
  return (units.ascent + units.descent + units.line_gap) / font.Face().face->units_per_EM;
}

}  // namespace render
