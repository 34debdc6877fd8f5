#pragma once

#include "render/Font.h"

namespace render {

// A terminal's cell for its font, as xterm 379 works it out for an Xft font
// (measured under Xvfb with DejaVu Sans Mono, WenQuanYi Zen Hei Mono,
// WenQuanYi Micro Hei Mono and Noto Sans Mono CJK SC at 12 to 24 px):
// - width: the widest ink (bitmap width, light hinting) of the printable
//   Latin-1 characters the font has, among those no wider than its rounded
//   maximum advance; its box-drawing characters count too when it has all
//   eleven xterm checks and they are not double width (at most 1.2 x half
//   that advance). WenQuanYi Micro Hei Mono at 12 px: 9 px, from '_'.
// - height: FreeType's ascender, rounded up, plus its descender, rounded
//   down, both in whole pixels at the size (no line gap).
struct TTerminalCell {
  int width = 0;
  int height = 0;
  int ascent = 0;  // from the cell's top to the baseline
};

// Sets the font's size. Throws rtl::Exception naming the font when it has
// no line metrics or no character to measure a cell by.
TTerminalCell TerminalCellOf(const TFont& font, double font_size);

}  // namespace render
