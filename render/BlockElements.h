#pragma once

#include "render/GreyPicture.h"

namespace render {

// Block elements U+2580..U+259F as a terminal that draws them itself shows
// them: the parts of a cell they stand for, not its font's glyphs. █ the
// whole cell, ▀ its top half, ▄ its bottom half, the eighths, halves and
// quadrants, and the shades ░▒▓ as a quarter, half and three quarters of its
// pixels. xterm 379 does not: it draws the font's glyphs, with or without
// -fbx (under Xvfb, WenQuanYi Zen Hei Mono at 16 px: █ inks rows 3 to 17 of
// its 21 px cell; DejaVu Sans Mono's █ fills its 10 x 19 cell, its ▀ and ▄
// 10 rows each, overlapping by one).
bool IsBlockElement(char32_t code_point);

// Fills the parts of the cell at (`left`, `top`), `width` x `height` px,
// that the block element `code_point` stands for with `ink`; what falls
// outside `picture` is dropped.
void FillBlockElement(TGreyPicture& picture, char32_t code_point, int left, int top, int width,
                      int height, std::uint8_t ink);

}  // namespace render
