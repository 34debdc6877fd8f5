/*
 * Measures a terminal cell from a font set to a size. The height comes from FreeType's size
 * metrics. The width is the widest rendered ink among Latin-1 and box-drawing characters that fits
 * within the rounded maximum advance.
 */
#include "render/TerminalCells.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>

#include "platform/rtl/Errors.h"
#include "render/EastAsianWidth.h"
#include "render/FontFace.h"

namespace render {
namespace {

// The line-drawing characters xterm measures: ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼.
constexpr char32_t kBoxDrawing[] = {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518,
                                    0x251C, 0x2524, 0x252C, 0x2534, 0x253C};

// The width of the character's ink as Xft draws it, or none without the character.
std::optional<int> InkWidth(FT_Face face, char32_t c) {
  const FT_UInt glyph = FT_Get_Char_Index(face, c);
  if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    return std::nullopt;
  }
  return static_cast<int>(face->glyph->bitmap.width);
}

}  // namespace

TTerminalCell TerminalCellOf(const TFont& font, double font_size) {
  SizeFace(font, font_size);
  const FT_Face face = font.Face().face;
  const FT_Size_Metrics& metrics = face->size->metrics;
  TTerminalCell cell;
  // (x + 63) >> 6 rounds 26.6 up to whole pixels; the descender is negated first, since FreeType
  // gives it as a negative value.
  cell.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  cell.height = cell.ascent + static_cast<int>((-metrics.descender + 63) >> 6);
  const int limit = static_cast<int>((metrics.max_advance + 32) >> 6);

  int boxes = 0;
  for (char32_t c : kBoxDrawing) {
    const std::optional<int> width = InkWidth(face, c);
    if (!width) {
      // If any one box-drawing character is missing, all of them are discarded.
      boxes = 0;
      break;
    }
    if (*width > boxes && *width <= limit) boxes = *width;
  }
  const int half = (limit + 1) / 2;
  // Box-drawing widths count only up to 1.2 times half the advance: a limit of 10 gives a half of
  // 5, so boxes of 6 or less.
  int width = boxes > 0 && boxes <= 1.2 * half ? boxes : 0;
  for (char32_t c = 0x20; c < 0x100; ++c) {
    // C1 control characters and wide characters are skipped.
    if ((c >= 0x7F && c < 0xA0) || IsWide(c)) continue;
    const std::optional<int> ink = InkWidth(face, c);
    if (ink && *ink > width && *ink <= limit) width = *ink;
  }
  cell.width = width;
  if (cell.width <= 0 || cell.height <= 0) {
    throw rtl::Exception("the font " + font.Family() + " (" + font.File() +
                         ") has no cell a terminal could use");
  }
  return cell;
}

}  // namespace render
