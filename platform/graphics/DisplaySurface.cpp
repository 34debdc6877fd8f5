/*
 * Keeps the picture raster and a list of clipped pen strokes apart. LineTo records a stroke
 * without touching picture_, and Shown copies a rectangle of the picture and then paints the
 * strokes over that copy in the order they were drawn. MoveTo sets the pen position, and LineTo
 * both reads and advances it. TakePicture drops every stroke along with the old pixels.
 */
#include "platform/graphics/DisplaySurface.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace graphics {

TDisplaySurface::TDisplaySurface() : TDisplaySurface(kDesignWidth, kDesignHeight) {}

TDisplaySurface::TDisplaySurface(std::int32_t width, std::int32_t height)
    : picture_(width, height, clWhite) {}

void TDisplaySurface::TakePicture(TBitmap picture) {
  picture_ = std::move(picture);
  strokes_.clear();
}

void TDisplaySurface::MoveTo(std::int32_t x, std::int32_t y) {
  pen_x_ = x;
  pen_y_ = y;
}

void TDisplaySurface::LineTo(std::int32_t x, std::int32_t y) {
  if (x != pen_x_ && y != pen_y_) {
    throw std::invalid_argument("only horizontal and vertical lines are supported");
  }
  // A line of zero length, ending at the pen itself, counts as horizontal and covers nothing,
  // because begin equals end.
  bool horizontal = y == pen_y_;
  // The ends are widened to 64 bits so that stop + 1 and start + 1 below cannot overflow at the
  // int32 limits.
  std::int64_t start = horizontal ? pen_x_ : pen_y_;
  std::int64_t stop = horizontal ? x : y;
  std::int32_t line = horizontal ? y : x;
  std::int32_t across_extent = horizontal ? Height() : Width();
  std::int32_t along_extent = horizontal ? Width() : Height();
  // The pen moves even when the stroke is later clipped away entirely.
  pen_x_ = x;
  pen_y_ = y;

  // The covered pixels run from the start towards the stop, the stop excluded.
  std::int64_t begin = start <= stop ? start : stop + 1;
  // Going backwards, the stop is left out by starting one past it: from 5 to 2 gives [3, 6), which
  // covers 3, 4 and 5.
  std::int64_t end = start <= stop ? stop : start + 1;
  begin = std::max<std::int64_t>(begin, 0);
  end = std::min<std::int64_t>(end, along_extent);
  if (line < 0 || line >= across_extent || begin >= end) return;
  strokes_.push_back({horizontal, line, static_cast<std::int32_t>(begin),
                      static_cast<std::int32_t>(end), pen_color_});
}

TBitmap TDisplaySurface::Shown(std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height) const {
  // Written as left > Width() - width rather than as a sum, so that no addition can overflow once
  // width and height are known to be non-negative.
  if (left < 0 || top < 0 || width < 0 || height < 0 || left > Width() - width ||
      top > Height() - height) {
    throw std::invalid_argument("rectangle outside the surface");
  }
  TBitmap shown(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    const TColor* source = picture_.Row(top + y) + left;
    std::copy(source, source + width, shown.Row(y));
  }
  for (const Stroke& stroke : strokes_) {
    // The stroke's run along its line, and its line, in the rectangle's frame.
    std::int32_t along_origin = stroke.horizontal ? left : top;
    std::int32_t along_size = stroke.horizontal ? width : height;
    std::int32_t line = stroke.line - (stroke.horizontal ? top : left);
    std::int32_t across_size = stroke.horizontal ? height : width;
    if (line < 0 || line >= across_size) continue;
    // A stroke covering 10 to 20, seen through a rectangle at left 15 of width 3, gives begin 0
    // and end 3; when begin >= end, nothing is painted.
    std::int32_t begin = std::max(stroke.begin - along_origin, 0);
    std::int32_t end = std::min(stroke.end - along_origin, along_size);
    for (std::int32_t along = begin; along < end; ++along) {
      if (stroke.horizontal) {
        shown.SetPixel(along, line, stroke.color);
      } else {
        shown.SetPixel(line, along, stroke.color);
      }
    }
  }
  return shown;
}

}  // namespace graphics
