#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/PixelRows.h"

namespace grid {

// Where cells 1 .. last are sampled on a picture of the given size, one pixel
// each at CellSamplePoint, and the sampling of one row of cells at a time:
// exactly black (0, 0, 0) gives 1, any other colour and any point outside the
// picture 0.
class TSamplePoints {
 public:
  // The columns first, as the sampling of cell (1, 1) asks for x before y.
  // Throws what CellSamplePoint throws. `count` must be positive.
  TSamplePoints(std::int32_t width, std::int32_t height, std::int32_t count, std::int32_t last);

  // Whether rows j and k of cells sample the same row of pixels (or both
  // none): then they sample alike.
  bool SameRow(std::int32_t j, std::int32_t k) const {
    const std::int32_t a = ys_[static_cast<std::size_t>(j)];
    const std::int32_t b = ys_[static_cast<std::size_t>(k)];
    return a == b || (!InsideRows(a) && !InsideRows(b));
  }

  // Tells `picture` which rows of pixels SampleRow will read, each once.
  void AnnounceRows(graphics::TPixelRows& picture) const;

  // cells[1 .. last] of row j (1 .. last); cells[0] is left alone.
  void SampleRow(graphics::TPixelRows& picture, std::int32_t j, std::int32_t* cells);

 private:
  bool InsideRows(std::int32_t y) const { return y >= 0 && y < height_; }

  std::int32_t height_;
  std::int32_t last_;
  std::vector<std::int32_t> xs_;  // index 0 unused
  std::vector<std::int32_t> ys_;
  // Cells first_inside_ .. last_inside_ - 1 sample columns inside the
  // picture: positions never decrease with the index, so they are a run.
  std::int32_t first_inside_ = 1;
  std::int32_t last_inside_ = 1;
  std::vector<graphics::TColor> colors_;  // one row's sampled colours
};

}  // namespace grid
