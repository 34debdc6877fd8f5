#pragma once

#include "render/GreyPicture.h"

namespace render {

// Block elements U+2580..U+259F, which a terminal draws itself as the parts
// of a cell they stand for rather than from its font: █ the whole cell,
// ▀ its top half, ▄ its bottom half, the eighths, halves and quadrants, and
// the shades ░▒▓ as a quarter, half and three quarters of its pixels.
bool IsBlockElement(char32_t code_point);

// Fills the parts of the cell at (`left`, `top`), `width` x `height` px,
// that the block element `code_point` stands for with `ink`; what falls
// outside `picture` is dropped.
void FillBlockElement(TGreyPicture& picture, char32_t code_point, int left, int top, int width,
                      int height, std::uint8_t ink);

}  // namespace render
