#pragma once

// The layouts RasterizeTextInto chooses between, for this library only. Each
// takes a style already checked against the bounds and draws into `picture`.

#include <string>
#include <vector>

#include "render/TextRaster.h"

namespace render {

// A text view's: FreeType's advances, one font (TextRaster.cpp).
TTextGeometry LayOutAdvances(const TFont& font, const std::vector<std::u32string>& rows,
                             const TTextStyle& style, TGreyPicture& picture);
// A web page's and rich text's: shaped lines in CSS line boxes (ShapedLayout.cpp).
TTextGeometry LayOutShaped(const TFont& font, const std::vector<std::u32string>& rows,
                           const TTextStyle& style, TGreyPicture& picture);
// A terminal's: a cell grid (CellLayout.cpp).
TTextGeometry LayOutCells(const TFont& font, const std::vector<std::u32string>& rows,
                          const TTextStyle& style, TGreyPicture& picture);

}  // namespace render
