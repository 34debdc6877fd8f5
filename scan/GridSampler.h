#pragma once

#include <array>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "scan/FoundCode.h"
#include "scan/Luminance.h"
#include "scan/ModuleGrid.h"

namespace scan {

// The code's corners reordered into the picture's own frame: the first is
// the corner nearest the picture's top-left as the code lies, then clockwise
// as the picture shows them (counter-clockwise in the symbol's order when
// the code is mirrored). Sampling through this frame keeps the picture's
// orientation.
std::array<TPoint, 4> PictureFrame(const std::array<TPoint, 4>& symbol_corners);

// A grid as sampled: each module dark or light, and whether it was clearly
// so (its value a quarter of the local contrast or more from its threshold).
struct TSampledGrid {
  TModuleGrid modules;
  TModuleGrid clear;
};

// The size x size grid whose outer corners are `frame` (top-left, top-right,
// bottom-right, bottom-left), read at each cell's centre through the
// projective map of the corners. A cell's value is the luminance at its
// centre, or the mean over its middle when cells are 3 px or more; points
// outside the picture count as white. Each cell's threshold comes from the
// values around it (Otsu's over a 7 x 7 neighbourhood, moved to the midpoint
// of the two class means), so uneven light moves it along. A cell is dark
// when darker than its threshold, or lighter when `light_on_dark`.
// That grid comes first. Where the code's alignment patterns lie off the
// map (a lens, a bent page), the grid sampled again through where they lie
// comes second: which of the two is right shows only once the symbol is
// known, and each is better for some pictures.
std::vector<TSampledGrid> SampleGrids(const graphics::TBitmap& picture,
                                      const std::array<TPoint, 4>& frame, int size,
                                      bool light_on_dark);
std::vector<TSampledGrid> SampleGrids(const TLuminancePicture& picture,
                                      const std::array<TPoint, 4>& frame, int size,
                                      bool light_on_dark);

}  // namespace scan
