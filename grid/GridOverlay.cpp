#include "grid/GridOverlay.h"

#include <algorithm>
#include <utility>

#include "grid/GridArithmetic.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureFile.h"

namespace grid {
namespace {

void DrawLine(graphics::TDisplaySurface& surface, bool horizontal, std::int32_t position) {
  if (horizontal) {
    surface.MoveTo(0, position);
    surface.LineTo(surface.Width(), position);
  } else {
    surface.MoveTo(position, 0);
    surface.LineTo(position, surface.Height());
  }
}

// The smallest k' in (k, count] whose line lies beyond `position`, the line of
// k. Positions never decrease with k for a positive count, and line `count`
// lies at the extent itself, so one exists: found by doubling, then halving.
std::int64_t NextDistinctLine(std::int64_t k, std::int32_t position, std::int32_t extent,
                              std::int32_t count) {
  auto beyond = [&](std::int64_t candidate) {
    return GridLinePosition(static_cast<std::int32_t>(candidate), extent, count) > position;
  };
  std::int64_t step = 1;
  while (k + step < count && !beyond(k + step)) step *= 2;
  std::int64_t low = k + step / 2;                              // not beyond
  std::int64_t high = std::min<std::int64_t>(k + step, count);  // beyond
  while (high - low > 1) {
    std::int64_t middle = low + (high - low) / 2;
    (beyond(middle) ? high : low) = middle;
  }
  return high;
}

void DrawLines(graphics::TDisplaySurface& surface, bool horizontal, std::int32_t count) {
  const std::int32_t extent = horizontal ? surface.Height() : surface.Width();
  if (count <= 0) {
    // k = 0 .. N + 1: one line for N = -1, the division error for N = 0,
    // none below.
    for (std::int64_t k = 0; k <= std::int64_t{count} + 1; ++k) {
      DrawLine(surface, horizontal, GridLinePosition(static_cast<std::int32_t>(k), extent, count));
    }
    return;
  }
  // Lines N and N + 1 lie at the extent and beyond, so k stops short of N.
  for (std::int64_t k = 0; k < count;) {
    std::int32_t position = GridLinePosition(static_cast<std::int32_t>(k), extent, count);
    if (position >= extent) break;  // so do all later ones
    DrawLine(surface, horizontal, position);
    k = NextDistinctLine(k, position, extent, count);
  }
}

}  // namespace

void DrawGridOverlay(graphics::TDisplaySurface& surface, std::int32_t count) {
  surface.SetPenColor(graphics::clRed);
  DrawLines(surface, true, count);
  DrawLines(surface, false, count);
}

void OpenImageFile(graphics::TDisplaySurface& surface, std::string_view count_text,
                   const std::string& file_name) {
  OpenImageFile([&surface]() -> graphics::TDisplaySurface& { return surface; }, count_text,
                file_name);
}

void OpenImageFile(const std::function<graphics::TDisplaySurface&()>& surface,
                   std::string_view count_text, const std::string& file_name) {
  OpenPicture(surface, count_text, [&file_name] { return graphics::ReadBmpFile(file_name); });
}

void OpenPicture(const std::function<graphics::TDisplaySurface&()>& surface,
                 std::string_view count_text, const std::function<graphics::TBitmap()>& read) {
  const std::int32_t count = ParseCellCount(count_text);
  graphics::TBitmap picture = read();  // before the surface is asked for
  ShowPictureWithGrid(surface(), std::move(picture), count);
}

void ShowPictureWithGrid(graphics::TDisplaySurface& surface, graphics::TBitmap picture,
                         std::int32_t count) {
  surface.TakePicture(std::move(picture));
  DrawGridOverlay(surface, count);
}

}  // namespace grid
