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
// The candidates are ideographs, which no destination narrows: dense ones
// (龘, 麤, 國) for dark, 丶 and 一 for light. The full block and CJK
// punctuation (、 。 ・) read better where they keep their width, but
// browsers trim runs of punctuation to half width and monospace views take
// █ from a narrower Latin font.
std::optional<TGlyphPair> BestGlyphPair(const TFont& font, double font_size,
                                        const std::function<bool(char32_t)>& usable);

}  // namespace render
