#pragma once

#include <cstddef>
#include <optional>

#include "platform/graphics/Bitmap.h"
#include "scan/FoundCode.h"
#include "scan/Luminance.h"
#include "scan/ModuleGrid.h"
#include "scan/Rebuild.h"

namespace scan {

// A code found, sampled and rebuilt.
struct TDetection {
  TFoundCode code;
  std::size_t codes_seen = 0;  // codes in the picture, this one included
  TModuleGrid sample;          // as sampled, in the picture's orientation
  TRebuiltSymbol symbol;       // exact, in the picture's orientation
  int quiet_zone_shown = 0;    // whole light modules around it, at most 4
};

inline constexpr int kMostQuietZoneShown = 4;

// Finds the codes in `picture` and rebuilds the one at `index` (0 is the
// largest). Throws ENoCodeFound when there is none, EIndexPastCodes when there
// are fewer than index + 1,
// ENotRebuilt when its orientation or mask cannot be decided from its sample.
TDetection DetectCode(const graphics::TBitmap& picture, std::size_t index = 0);
TDetection DetectCode(const TLuminancePicture& picture, std::size_t index = 0);

// Samples and rebuilds `code`, found in `picture`. Throws ENotRebuilt.
TDetection RebuildFound(const graphics::TBitmap& picture, const TFoundCode& code);
TDetection RebuildFound(const TLuminancePicture& picture, const TFoundCode& code);

// Whole modules of margin between the code and the nearest picture edge, at
// most kMostQuietZoneShown.
int QuietZoneShown(const TFoundCode& code, int picture_width, int picture_height);

// The cell count whose grid over the whole picture puts one cell on each of
// the code's modules (its margins counted as cells), if the picture is a
// whole number of modules across and the code sits on that grid.
std::optional<int> AligningCount(const TFoundCode& code, int picture_width, int picture_height);

}  // namespace scan
