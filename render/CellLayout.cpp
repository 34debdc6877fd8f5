// A terminal's layout: a grid of cells, as xterm draws it.

#include <algorithm>
#include <cmath>

#include "platform/rtl/Errors.h"
#include "render/BlockElements.h"
#include "render/EastAsianWidth.h"
#include "render/FontFallback.h"
#include "render/GlyphDrawing.h"
#include "render/Layouts.h"
#include "render/TerminalCells.h"

namespace render {

// Runs two passes over the rows. The first counts cells and resolves a font for every character,
// so an unsupported character fails before the picture is touched. The second stamps each glyph or
// block fill cell by cell.
TTextGeometry LayOutCells(const TFont& font, const std::vector<std::u32string>& rows,
                          const TTextStyle& style, TGreyPicture& picture) {
  const double size = style.font_size;
  const TTerminalCell cell = TerminalCellOf(font, size);  // sizes the font
  long long widest = 0;                                   // cells
  for (const std::u32string& row : rows) {
    long long cells = 0;
    for (char32_t c : row) {
      if (!IsBlockElement(c)) {
        const TFont& used = FontFor(font, c);  // refuses what no font has, before drawing
        // Fallback faces are sized to the same size here; TerminalCellOf already sized the main
        // font.
        if (&used != &font) SizeFace(used, size);
      }
      cells += CellsOf(c);
    }
    widest = std::max(widest, cells);
  }

  // A margin of four font sizes on each side; e.g. size 12 gives 48 px.
  const int margin = static_cast<int>(std::lround(4 * size));
  const long long width = 2LL * margin + widest * cell.width;
  const long long height = 2LL * margin + static_cast<long long>(rows.size()) * cell.height;
  // The sizes are computed in long long and checked against 2^30 before they are narrowed to int
  // for Reshape.
  if (width > (1LL << 30) || height > (1LL << 30)) throw rtl::EOutOfMemory();
  picture.Reshape(static_cast<int>(width), static_cast<int>(height),
                  BackgroundGrey(style.background));

  const std::uint8_t ink = InkGrey(style.background);
  TGlyphCache drawn;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int top = margin + static_cast<int>(r) * cell.height;
    int left = margin;
    for (char32_t c : rows[r]) {
      // A wide character takes two cells; a block element stretches over both.
      const int cells = CellsOf(c);
      if (IsBlockElement(c)) {
        FillBlockElement(picture, c, left, top, cells * cell.width, cell.height, ink);
      } else {
        const TFont& used = FontFor(font, c);
        const FT_UInt index = FT_Get_Char_Index(used.Face().face, c);
        // Glyphs are placed on the baseline at top plus the cell's ascent.
        Stamp(picture, drawn.Get(used, index, c), left, top + cell.ascent, ink);
      }
      left += cells * cell.width;
    }
  }
  // Returns the row height, the widest row's width in pixels without margins, and the cell height
  // per unit of font size.
  return {static_cast<double>(cell.height), static_cast<double>(widest * cell.width),
          cell.height / size};
}

}  // namespace render
