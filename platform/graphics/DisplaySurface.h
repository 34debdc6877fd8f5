#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

namespace graphics {

// The raster the picture area shows. x runs right and y down from (0, 0) at
// the top-left.
//
// It keeps two layers: the picture's own pixels, and the pen strokes drawn
// over them. What is shown is the picture with the strokes on top; what is
// read back through Pixels() is the picture alone, so a guide line drawn for
// the eye never changes what is sampled.
//
//      x=0   1   2   3            MoveTo(0, 1); LineTo(3, 1) covers
//   y=0 +---+---+---+---+         x = 0, 1, 2 of row 1: the end point
//       |   |   |   |   |         itself is not drawn.
//     1 | # | # | # |   |
//       +---+---+---+---+
class TDisplaySurface {
 public:
  static constexpr std::int32_t kDesignWidth = 305;
  static constexpr std::int32_t kDesignHeight = 305;

  // Blank white at the picture area's design size.
  TDisplaySurface();
  // Blank white of the given size (budget-checked, see TBitmap).
  TDisplaySurface(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return picture_.Width(); }
  std::int32_t Height() const { return picture_.Height(); }

  // Takes the picture's size and pixels; earlier pixels and strokes are gone.
  void TakePicture(TBitmap picture);

  void SetPenColor(TColor color) { pen_color_ = color; }
  TColor PenColor() const { return pen_color_; }
  void MoveTo(std::int32_t x, std::int32_t y);
  // A 1-pixel line from the current point up to, not including, (x, y),
  // clipped to the raster; (x, y) becomes the current point. Only horizontal
  // and vertical lines are supported (std::invalid_argument otherwise).
  void LineTo(std::int32_t x, std::int32_t y);

  // The picture's own colour at (x, y); no colour outside the raster.
  std::optional<TColor> Pixels(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return std::nullopt;
    return picture_.Pixel(x, y);
  }

  // Row y of the picture's own colours; empty outside the raster.
  std::span<const TColor> PictureRow(std::int32_t y) const {
    if (y < 0 || y >= Height()) return {};
    return {picture_.Row(y), static_cast<std::size_t>(Width())};
  }

  // What is shown: the picture with every stroke painted over it in order.
  TBitmap Shown() const { return Shown(0, 0, Width(), Height()); }
  // The same for the rectangle at (left, top) of width x height, which must lie
  // inside the raster.
  TBitmap Shown(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const;

  const TBitmap& Picture() const { return picture_; }

 private:
  // A clipped run of pixels along one row (horizontal) or one column.
  struct Stroke {
    bool horizontal = true;
    std::int32_t line = 0;   // the row or column
    std::int32_t begin = 0;  // first pixel along the line
    std::int32_t end = 0;    // one past the last
    TColor color;
  };

  TBitmap picture_;
  std::vector<Stroke> strokes_;
  TColor pen_color_ = clBlack;
  std::int32_t pen_x_ = 0;
  std::int32_t pen_y_ = 0;
};

}  // namespace graphics
