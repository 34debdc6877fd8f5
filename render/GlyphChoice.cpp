#include "render/GlyphChoice.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/rtl/Errors.h"
#include "render/FontFace.h"
#include "render/GlyphCoverage.h"

namespace render {
namespace {

// Ideographs only, which every destination sets at one em: browsers set
// runs of CJK punctuation (、 。 ・) at half width, and in a monospace view █
// comes from a Latin font at 0.6 em while the ideographs come from the CJK
// one, so either breaks the columns.
constexpr char32_t kDarkCandidates[] = {U'\u9F98', U'\u9EA4', U'\u570B'};
constexpr char32_t kLightCandidates[] = {U'\u4E36', U'\u4E00'};

bool FullWidth(const TGlyphInk& glyph) { return std::abs(glyph.advance - 1.0) <= 0.05; }

}  // namespace

TGlyphInk MeasureGlyph(const TFont& font, char32_t code_point, double font_size) {
  font.RequireGlyph(code_point);
  FT_Face face = font.Face().face;
  SizeFace(font, font_size);
  if (FT_Load_Char(face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", font_size);
    throw rtl::Exception("the font " + font.Family() + " cannot draw a character at " + shown +
                         " px");
  }
  double covered = 0;
  for (std::uint8_t value : CoverageOf(face->glyph->bitmap, font.Family(), code_point).values) {
    covered += value / 255.0;
  }
  const double em = font_size;
  return {covered / (em * em), static_cast<double>(face->glyph->advance.x) / 64 / em};
}

std::optional<TGlyphPair> BestGlyphPair(const TFont& font, double font_size,
                                        const std::function<bool(char32_t)>& usable) {
  auto measured = [&](char32_t c) -> std::optional<TGlyphInk> {
    if (!font.HasGlyph(c) || !usable(c)) return std::nullopt;
    const TGlyphInk glyph = MeasureGlyph(font, c, font_size);
    if (!FullWidth(glyph) || glyph.ink <= 0) return std::nullopt;  // no ink: whitespace
    return glyph;
  };
  std::optional<TGlyphPair> best;
  double best_contrast = 0;
  for (char32_t dark : kDarkCandidates) {
    const std::optional<TGlyphInk> dark_ink = measured(dark);
    if (!dark_ink) continue;
    for (char32_t light : kLightCandidates) {
      const std::optional<TGlyphInk> light_ink = measured(light);
      if (!light_ink) continue;
      const double contrast = dark_ink->ink - light_ink->ink;
      if (contrast > best_contrast) {
        best_contrast = contrast;
        best = TGlyphPair{dark, light};
      }
    }
  }
  return best;
}

}  // namespace render
