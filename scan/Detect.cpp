/*
 * Locates codes in a picture, samples the chosen one into module grids and rebuilds its exact
 * symbol, keeping the sample whose rebuild needs the fewest corrections. It also measures how much
 * quiet zone the picture shows around a code, and whether the whole picture forms a grid of whole
 * cells that the code sits on. DetectCode calls LocateCodes, then RebuildFound, then overwrites
 * codes_seen with the count found.
 */
#include "scan/Detect.h"

#include <algorithm>
#include <cmath>

#include "scan/GridSampler.h"
#include "scan/Locate.h"
#include "scan/ScanErrors.h"

namespace scan {
namespace {

// Corners come rounded to whole pixels; a grid line within this much of a
// corner is taken to run through it.
constexpr double kCornerTolerance = 1.0;

// Example: with a cell of 10, a position of 31 lies 1 from 30 and counts as on the grid, while 32
// does not.
bool OnGrid(double position, double cell) {
  return std::abs(position - std::round(position / cell) * cell) <= kCornerTolerance;
}

template <typename Picture>
TDetection RebuildFoundIn(const Picture& picture, int width, int height, const TFoundCode& code) {
  TDetection detection;
  detection.code = code;
  detection.codes_seen = 1;
  // Of the grids sampled, the one that the symbol rebuilt from it corrects
  // least; the first one's refusal where none is rebuilt.
  const std::vector<TSampledGrid> samples =
      SampleGrids(picture, PictureFrame(code.corners), code.size, code.light_on_dark);
  // The first sample's outcome stands unless a later one rebuilds a symbol where it had none, or
  // one with fewer corrections, so ties keep the earlier grid.
  TRebuildOutcome outcome = RebuildSymbol(code, samples.front());
  detection.sample = samples.front().modules;
  for (std::size_t k = 1; k < samples.size(); ++k) {
    TRebuildOutcome other = RebuildSymbol(code, samples[k]);
    if (other.symbol && (!outcome.symbol || other.symbol->corrected < outcome.symbol->corrected)) {
      outcome = std::move(other);
      detection.sample = samples[k].modules;
    }
  }
  // Only kNothing falls through; each undecided kind throws its own ENotRebuilt.
  switch (outcome.undecided) {
    case TUndecided::kNothing:
      break;
    case TUndecided::kOrientation:
      throw ENotRebuilt(messages::kOrientationUndecided);
    case TUndecided::kMask:
      throw ENotRebuilt(messages::kMaskUndecided);
    case TUndecided::kSize:
      throw ENotRebuilt();
  }
  detection.symbol = std::move(*outcome.symbol);
  detection.quiet_zone_shown = QuietZoneShown(code, width, height);
  return detection;
}

}  // namespace

TDetection RebuildFound(const graphics::TBitmap& picture, const TFoundCode& code) {
  return RebuildFoundIn(picture, picture.Width(), picture.Height(), code);
}

TDetection RebuildFound(const TLuminancePicture& picture, const TFoundCode& code) {
  return RebuildFoundIn(picture, picture.width, picture.height, code);
}

TDetection DetectCode(const graphics::TBitmap& picture, std::size_t index) {
  return DetectCode(LuminanceOf(picture), index);
}

TDetection DetectCode(const TLuminancePicture& picture, std::size_t index) {
  const std::vector<TFoundCode> codes = LocateCodes(picture);
  if (codes.empty()) throw ENoCodeFound();
  if (index >= codes.size()) throw EIndexPastCodes(codes.size(), index + 1);
  TDetection detection = RebuildFound(picture, codes[index]);
  // RebuildFound counts only the code it was given, so the total is set here.
  detection.codes_seen = codes.size();
  return detection;
}

int QuietZoneShown(const TFoundCode& code, int picture_width, int picture_height) {
  const double module = code.ModuleSize();
  if (module <= 0) return 0;
  // Starting left and top at the picture's far edges, and right and bottom at zero, lets the
  // corners' minima and maxima take over.
  double left = picture_width, top = picture_height, right = 0, bottom = 0;
  for (const TPoint& corner : code.corners) {
    left = std::min(left, corner.x);
    top = std::min(top, corner.y);
    right = std::max(right, corner.x);
    bottom = std::max(bottom, corner.y);
  }
  const double margin = std::min({left, top, picture_width - right, picture_height - bottom});
  // A margin a hair short of a whole module still shows that module.
  const double modules = std::floor(margin / module + 0.25);
  return static_cast<int>(std::clamp(modules, 0.0, static_cast<double>(kMostQuietZoneShown)));
}

std::optional<int> AligningCount(const TFoundCode& code, int picture_width, int picture_height) {
  const double module = code.ModuleSize();
  if (module <= 0 || picture_width <= 0 || picture_height <= 0) return std::nullopt;
  // The cell count comes from the width alone; a count below the code's size, or one that is
  // absurdly large, is refused.
  const double cells = std::round(picture_width / module);
  if (cells < code.size || cells > 1e6) return std::nullopt;
  const double cell_width = picture_width / cells;
  const double cell_height = picture_height / cells;
  // The code's own side must come out within a pixel on both axes.
  if (std::abs(cell_width - module) * code.size > kCornerTolerance ||
      std::abs(cell_height - module) * code.size > kCornerTolerance) {
    return std::nullopt;
  }
  for (const TPoint& corner : code.corners) {
    if (!OnGrid(corner.x, cell_width) || !OnGrid(corner.y, cell_height)) return std::nullopt;
  }
  return static_cast<int>(cells);
}

}  // namespace scan
