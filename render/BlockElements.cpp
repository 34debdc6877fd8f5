/*
 * Draws the block elements U+2580..U+259F into a grey picture as geometry rather than glyphs.
 * kBlocks, indexed by code point minus 0x2580, gives up to three rectangles in eighths of a cell
 * plus a shade level. FillBlockElement scales each rectangle to the cell's pixel box, clips it to
 * the picture and writes ink, either solid or stippled. Callers test IsBlockElement first, because
 * the fill indexes the table without a range check.
 */
#include "render/BlockElements.h"

#include <algorithm>
#include <array>

namespace render {
namespace {

// A part of the cell in eighths of its width and height.
struct TPart {
  // Edges are in eighths; right and bottom are exclusive.
  int left, top, right, bottom;
};

struct TBlock {
  // An empty part has right <= left and is skipped when filling.
  std::array<TPart, 3> parts;  // unused ones empty
  int shade;                   // quarters of the pixels inked, 0 for solid parts
};

constexpr TPart kNone{0, 0, 0, 0};
constexpr TPart kUpperLeft{0, 0, 4, 4};
constexpr TPart kUpperRight{4, 0, 8, 4};
constexpr TPart kLowerLeft{0, 4, 4, 8};
constexpr TPart kLowerRight{4, 4, 8, 8};
constexpr TPart kWhole{0, 0, 8, 8};

constexpr TBlock Solid(TPart a, TPart b = kNone, TPart c = kNone) { return {{a, b, c}, 0}; }
// Lower(1) is {0, 7, 8, 8}, the bottom eighth row; Lower(8) is the whole cell.
constexpr TBlock Lower(int eighths) { return Solid({0, 8 - eighths, 8, 8}); }
constexpr TBlock Left(int eighths) { return Solid({0, 0, eighths, 8}); }
constexpr TBlock Shade(int quarters) { return {{kWhole, kNone, kNone}, quarters}; }

// U+2580 onwards, in order.
constexpr TBlock kBlocks[] = {
    Solid({0, 0, 8, 4}),  // ▀ upper half
    Lower(1),
    Lower(2),
    Lower(3),
    Lower(4),
    Lower(5),
    Lower(6),
    Lower(7),  // ▁..▇
    Lower(8),  // █
    Left(7),
    Left(6),
    Left(5),
    Left(4),
    Left(3),
    Left(2),
    Left(1),              // ▉..▏
    Solid({4, 0, 8, 8}),  // ▐ right half
    Shade(1),
    Shade(2),
    Shade(3),                                     // ░ ▒ ▓
    Solid({0, 0, 8, 1}),                          // ▔ upper eighth
    Solid({7, 0, 8, 8}),                          // ▕ right eighth
    Solid(kLowerLeft),                            // ▖
    Solid(kLowerRight),                           // ▗
    Solid(kUpperLeft),                            // ▘
    Solid(kUpperLeft, kLowerLeft, kLowerRight),   // ▙
    Solid(kUpperLeft, kLowerRight),               // ▚
    Solid(kUpperLeft, kUpperRight, kLowerLeft),   // ▛
    Solid(kUpperLeft, kUpperRight, kLowerRight),  // ▜
    Solid(kUpperRight),                           // ▝
    Solid(kUpperRight, kLowerLeft),               // ▞
    Solid(kUpperRight, kLowerLeft, kLowerRight),  // ▟
};
// One entry for each of the 32 code points U+2580..U+259F, so the index in FillBlockElement stays
// in bounds.
static_assert(std::size(kBlocks) == 0x20);

// Whether a shade of `quarters` inks pixel (x, y): a regular stipple.
bool Stippled(int quarters, int x, int y) {
  // The pattern follows picture coordinates, not cell coordinates, so shaded cells side by side
  // join without a seam.
  switch (quarters) {
    case 1:
      return x % 2 == 0 && y % 2 == 0;
    case 2:
      return (x + y) % 2 == 0;
    default:
      // Quarters 3 inks every pixel except those where both x and y are odd, which is three of
      // every four.
      return !(x % 2 == 1 && y % 2 == 1);
  }
}

}  // namespace

bool IsBlockElement(char32_t code_point) { return code_point >= 0x2580 && code_point <= 0x259F; }

void FillBlockElement(TGreyPicture& picture, char32_t code_point, int left, int top, int width,
                      int height, std::uint8_t ink) {
  // Requires IsBlockElement(code_point); any other value reads past the table.
  const TBlock& block = kBlocks[code_point - 0x2580];
  for (const TPart& part : block.parts) {
    if (part.right <= part.left) continue;
    // Both edges use width * eighths / 8, so halves meet exactly; e.g. width 9 splits at 36 / 8 =
    // 4, giving the left half x 0..3 and the right half 4..8.
    const int x0 = std::max(0, left + width * part.left / 8);
    const int x1 = std::min(picture.Width(), left + width * part.right / 8);
    const int y0 = std::max(0, top + height * part.top / 8);
    const int y1 = std::min(picture.Height(), top + height * part.bottom / 8);
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* row = picture.Row(y);
      for (int x = x0; x < x1; ++x) {
        // Shade 0 marks a solid part, which inks every pixel in the rectangle.
        if (block.shade == 0 || Stippled(block.shade, x, y)) row[x] = ink;
      }
    }
  }
}

}  // namespace render
