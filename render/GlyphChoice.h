#pragma once

#include <functional>
#include <optional>

#include "render/Font.h"

namespace render {

// How a character shows in a font at a size: the share of its em square its
// ink covers (0 to 1) and its advance in ems.
struct TGlyphInk {
  double ink = 0;
  double advance = 0;
};

// Throws rtl::Exception when the font lacks the character.
TGlyphInk MeasureGlyph(const TFont& font, char32_t code_point, double font_size);

struct TGlyphPair {
  char32_t dark;
  char32_t light;
};

// The pair of the candidates below that the font shows with the most ink
// between them at `font_size`: both full-width (an advance of one em, so
// the columns stay square and even), neither whitespace, both in the font,
// and each one `usable` accepts (a code page's characters, say). None when
// no pair qualifies.
//
// The candidates were settled by measurement (the bundled sample at 16 and
// 24 px in WenQuanYi Micro Hei, WenQuanYi Zen Hei and Noto Sans CJK): dense
// ideographs (龘, 麤) and the full block for dark, the ideographic comma and
// its kin for light read at larger line heights than 國/一 in every one.
std::optional<TGlyphPair> BestGlyphPair(const TFont& font, double font_size,
                                        const std::function<bool(char32_t)>& usable);

}  // namespace render
