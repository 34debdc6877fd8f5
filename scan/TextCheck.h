#pragma once

#include <optional>

#include "grid/TextPicture.h"
#include "platform/graphics/Bitmap.h"
#include "scan/FoundCode.h"
#include "scan/ModuleGrid.h"
#include "scan/ScanCheck.h"

namespace scan {

// Columns and rows 1 .. count of a sampled table as a module grid.
TModuleGrid FromModuleMatrix(const grid::TModuleMatrix& matrix, int count);

// The specified conversion of `picture` at `count` cells (one pixel a cell,
// exact black dark), as a module grid.
TModuleGrid ConvertAtCount(const graphics::TBitmap& picture, int count);

// A text picture checked against the code its picture holds.
struct TTextCheck {
  std::optional<TFoundCode> code;  // the picture's largest code, when there is one
  TScanVerdict verdict;
  // A count whose text picture was seen to scan as the code, when the one
  // checked does not and the picture lines up with whole modules.
  std::optional<int> aligning_count;
};

// Checks `text_modules`, converted from `picture` at some count, against
// the picture's largest code.
TTextCheck CheckTextPicture(const graphics::TBitmap& picture, const TModuleGrid& text_modules);

// The count that lines up with the code's modules, if one does and its text
// picture scans as the code.
std::optional<int> ProvenAligningCount(const graphics::TBitmap& picture, const TFoundCode& code);

// The same for the code's shape alone: the count whose text picture would
// scan as the code if its dark modules were exactly black (the picture
// split at the midpoint of its darkest and lightest grey, light and dark
// swapped for a light-on-dark code).
std::optional<int> ShapeAligningCount(const graphics::TBitmap& picture, const TFoundCode& code);

}  // namespace scan
