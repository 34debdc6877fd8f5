#pragma once

#include "render/Destination.h"
#include "render/Font.h"

namespace render {

// A font's line metrics as Chromium takes them on Linux (Skia's FreeType
// metrics, Blink's SimpleFontData), in whole pixels: the OS/2 typographic
// ones where its fsSelection sets USE_TYPO_METRICS, otherwise FreeType's
// (hhea's) ascender, descender and the rest of its height as the line gap,
// each scaled to the size and rounded to a whole pixel on its own.
struct TWebFontMetrics {
  int ascent = 0;
  int descent = 0;
  int line_gap = 0;
  int LineSpacing() const { return ascent + descent + line_gap; }
};

// Throws rtl::Exception naming the font when it has no line metrics.
TWebFontMetrics WebFontMetrics(const TFont& font, double font_size);

// The line height `normal` gives in `destination` for `font` at
// `font_size`, as a factor of the size: in a web page or rich text,
// Chromium's line spacing above over the size; in a terminal, its cell's
// height (TerminalCells.h); in a text view, the same metrics as Chromium's,
// unrounded. Throws rtl::Exception naming the font when it has no
// line metrics.
double NormalLineHeight(const TFont& font, double font_size, TDestination destination);

}  // namespace render
