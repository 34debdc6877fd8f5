/*
 * Writes a module grid as text. In the glyph form, each module becomes the dark or light glyph and
 * each row ends with the line end. In the half-block form, rows are handed to
 * grid::RenderHalfBlocks one at a time through a callback.
 */
#include "scan/GridText.h"

#include <algorithm>

namespace scan {

std::string RenderModuleGrid(const TModuleGrid& modules, const grid::TTextForm& glyphs,
                             rtl::TMemoryBudget& budget) {
  const auto size = static_cast<std::uint64_t>(modules.Size());
  const std::uint64_t bytes = glyphs.TextBytes(static_cast<std::int32_t>(size));
  // The whole text's size is checked against the budget before the string reserves anything, so an
  // oversized grid throws rather than growing the string.
  budget.Require(bytes);

  std::string text;
  text.reserve(static_cast<std::size_t>(bytes));
  for (int y = 0; y < modules.Size(); ++y) {
    for (int x = 0; x < modules.Size(); ++x) {
      text += modules.Dark(x, y) ? glyphs.dark : glyphs.light;
    }
    text += glyphs.line_end;
  }
  return text;
}

std::string RenderModuleGrid(const TModuleGrid& modules, const grid::THalfBlockForm& blocks,
                             rtl::TMemoryBudget& budget) {
  return grid::RenderHalfBlocks(
      modules.Size(),
      [&modules](std::int32_t row, std::uint8_t* dark) {
        // Fills one byte per module of row `row`, x from 0: 1 for dark, 0 for light.
        for (int x = 0; x < modules.Size(); ++x) dark[x] = modules.Dark(x, row) ? 1 : 0;
      },
      blocks, budget);
}

}  // namespace scan
