/*
 * Works out where each cell is sampled along both axes once, then samples one row of cells at a
 * time. Only the run of columns that falls inside the picture is read, through a colour buffer
 * sized to that run and reused for every row. AnnounceRows lists the same rows SampleRow will
 * read, so a picture can prepare just those.
 */
#include "grid/SamplePoints.h"

#include <algorithm>
#include <span>

#include "grid/GridArithmetic.h"

namespace grid {
namespace {

// Sample positions of cells 1 .. last along one axis; index 0 unused.
std::vector<std::int32_t> SamplePositions(std::int32_t extent, std::int32_t count,
                                          std::int32_t last) {
  // Sized last + 1 so that cell i sits at index i.
  std::vector<std::int32_t> positions(static_cast<std::size_t>(last) + 1);
  for (std::int32_t i = 1; i <= last; ++i) {
    positions[static_cast<std::size_t>(i)] = CellSamplePoint(i, extent, count);
  }
  return positions;
}

}  // namespace

TSamplePoints::TSamplePoints(std::int32_t width, std::int32_t height, std::int32_t count,
                             std::int32_t last)
    : height_(height),
      last_(last),
      xs_(SamplePositions(width, count, last)),
      ys_(SamplePositions(height, count, last)) {
  auto inside = [width](std::int32_t x) { return x >= 0 && x < width; };
  const auto begin = xs_.begin() + 1;
  // With no inside column, first and end are both xs_.end(): the run is empty and so is colors_.
  const auto first = std::find_if(begin, xs_.end(), inside);
  const auto end = std::find_if_not(first, xs_.end(), inside);
  first_inside_ = static_cast<std::int32_t>(first - xs_.begin());
  last_inside_ = static_cast<std::int32_t>(end - xs_.begin());
  colors_.resize(static_cast<std::size_t>(last_inside_ - first_inside_));
}

void TSamplePoints::AnnounceRows(graphics::TPixelRows& picture) const {
  if (colors_.empty()) return;
  std::vector<std::int32_t> rows;
  for (std::size_t j = 1; j < ys_.size(); ++j) {
    const std::int32_t y = ys_[j];
    // Sample rows never decrease, so equal rows sit next to each other, and checking only the last
    // one pushed lists each row once.
    if (InsideRows(y) && (rows.empty() || rows.back() != y)) rows.push_back(y);
  }
  picture.WillRead(rows, xs_[static_cast<std::size_t>(first_inside_)],
                   xs_[static_cast<std::size_t>(last_inside_ - 1)]);
}

void TSamplePoints::SampleRow(graphics::TPixelRows& picture, std::int32_t j, std::int32_t* cells) {
  // Cleared first, so cells outside the run, or the whole row when y is outside, stay light.
  std::fill(cells + 1, cells + last_ + 1, 0);
  const std::int32_t y = ys_[static_cast<std::size_t>(j)];
  if (!InsideRows(y) || colors_.empty()) return;  // outside: the row stays light
  picture.ReadPixels(
      y, std::span(xs_).subspan(static_cast<std::size_t>(first_inside_), colors_.size()),
      colors_.data());
  // The run is contiguous, so each colour goes to the next cell, starting at first_inside_.
  std::int32_t* out = cells + first_inside_;
  // Without branches: modules are as good as random, so a branch mispredicts.
  for (const graphics::TColor color : colors_) {
    *out++ = (color.red | color.green | color.blue) == 0 ? 1 : 0;
  }
}

}  // namespace grid
