/*
 * Checks a text picture against the QR code found in its source picture, and looks for a count of
 * cells that lines up with the code's modules. FromModuleMatrix and ConvertAtCount turn a picture
 * into a module grid at a given count. ProvenAligningCount takes the count AligningCount proposes
 * and keeps it only if the grid converted at that count passes CheckScan. ShapeAligningCount runs
 * the same search on a black-and-white copy of the picture. CheckTextPicture locates codes, scans
 * the given grid, and asks for an aligning count only when that scan fails.
 */
#include "scan/TextCheck.h"

#include <algorithm>

#include "platform/graphics/DisplaySurface.h"
#include "scan/Detect.h"
#include "scan/Locate.h"

namespace scan {

TModuleGrid FromModuleMatrix(const grid::TModuleMatrix& matrix, int count) {
  // A negative count gives an empty grid rather than a negative size.
  TModuleGrid modules(count < 0 ? 0 : count);
  for (int y = 0; y < modules.Size(); ++y) {
    // The sampled table's row 0 and column 0 are skipped, so cell (x, y) reads entry (x + 1, y +
    // 1); only the value 1 counts as dark.
    const std::int32_t* row = matrix.Row(y + 1);
    for (int x = 0; x < modules.Size(); ++x) modules.SetDark(x, y, row[x + 1] == 1);
  }
  return modules;
}

TModuleGrid ConvertAtCount(const graphics::TBitmap& picture, int count) {
  graphics::TDisplaySurface surface;  // the small blank one, replaced at once
  surface.TakePicture(picture);
  return FromModuleMatrix(grid::SampleModules(surface, count), count);
}

std::optional<int> ProvenAligningCount(const graphics::TBitmap& picture, const TFoundCode& code) {
  // Without a proposed count there is nothing to verify, so no picture is converted.
  const std::optional<int> count = AligningCount(code, picture.Width(), picture.Height());
  if (!count) return std::nullopt;
  std::vector<int> tried = {*count};
  // Modules of a pixel or so: the first sample point lies left of the
  // picture (cell 1 samples x = -1), and one cell more puts every module
  // under a sample.
  if (code.ModuleSize() < 2) tried.push_back(*count + 1);
  // Counts are tried in order and the first that scans wins: a code of 1-pixel modules at a
  // proposed 25 tries 25, then 26.
  for (int cells : tried) {
    const TScanVerdict verdict =
        CheckScan(ConvertAtCount(picture, cells), {code.payload, code.size});
    if (verdict.outcome == TScanOutcome::kScansAsCode) return cells;
  }
  return std::nullopt;
}

namespace {

int Grey(graphics::TColor color) {
  // The weights sum to 1000, so channels of 0 to 255 give a grey of 0 to 255, truncated: pure red
  // (255, 0, 0) gives 76.
  return (color.red * 299 + color.green * 587 + color.blue * 114) / 1000;
}

// Black for the code's dark modules, white for the rest.
graphics::TBitmap InBlackAndWhite(const graphics::TBitmap& picture, bool light_on_dark) {
  // Starting at the opposite ends lets the first pixel set both bounds.
  int darkest = 255;
  int lightest = 0;
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    for (std::int32_t x = 0; x < picture.Width(); ++x) {
      const int grey = Grey(picture.Pixel(x, y));
      darkest = std::min(darkest, grey);
      lightest = std::max(lightest, grey);
    }
  }
  // For a darkest grey of 20 and a lightest of 230 the middle is 125, and a pixel of exactly 125
  // counts as dark.
  const int middle = (darkest + lightest) / 2;
  graphics::TBitmap split(picture.Width(), picture.Height(), graphics::TBitmap::TUnfilled{});
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    for (std::int32_t x = 0; x < picture.Width(); ++x) {
      // Comparing with light_on_dark flips the test, so a light-on-dark code's light modules come
      // out black.
      const bool dark = (Grey(picture.Pixel(x, y)) <= middle) != light_on_dark;
      split.SetPixel(x, y, dark ? graphics::clBlack : graphics::clWhite);
    }
  }
  return split;
}

}  // namespace

std::optional<int> ShapeAligningCount(const graphics::TBitmap& picture, const TFoundCode& code) {
  // The size check runs on the original picture first, so no black-and-white copy is made when no
  // count could line up.
  if (!AligningCount(code, picture.Width(), picture.Height())) return std::nullopt;
  return ProvenAligningCount(InBlackAndWhite(picture, code.light_on_dark), code);
}

TTextCheck CheckTextPicture(const graphics::TBitmap& picture, const TModuleGrid& text_modules) {
  TTextCheck check;
  // Only the first located code is used; with none, the check is returned with no code and a
  // default verdict.
  std::vector<TFoundCode> codes = LocateCodes(picture);
  if (codes.empty()) return check;
  check.code = std::move(codes.front());
  check.verdict = CheckScan(text_modules, {check.code->payload, check.code->size});
  // An aligning count is looked for only when the given grid does not scan as the code.
  if (check.verdict.outcome != TScanOutcome::kScansAsCode) {
    check.aligning_count = ProvenAligningCount(picture, *check.code);
    // A count equal to the grid's own size is dropped, so the field only ever names a different
    // count.
    if (check.aligning_count == text_modules.Size()) check.aligning_count.reset();
  }
  return check;
}

}  // namespace scan
