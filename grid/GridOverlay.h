#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DisplaySurface.h"

namespace grid {

// Sets the pen red and draws the grid for `count` cells: the horizontal lines
// y = GridLinePosition(k, H, N) for k = 0 .. N + 1, then the vertical ones, each
// across the whole surface. Lines at or beyond the edges draw nothing and a
// line drawn twice looks the same, so only the distinct visible lines are
// drawn: the work is bounded by the surface's size, not by N.
// Throws EZeroDivide for N = 0 (EInvalidOp when the height is 0 too).
void DrawGridOverlay(graphics::TDisplaySurface& surface, std::int32_t count);

// Gives the surface the picture's size and pixels, then draws the grid for
// `count` over it: the steps after the file is decoded.
void ShowPictureWithGrid(graphics::TDisplaySurface& surface, graphics::TBitmap picture,
                         std::int32_t count);

// The "Open Image File" command once a file name is chosen: parses the count,
// loads the BMP file, gives the surface the picture's size and pixels, and
// draws the grid. A failing step leaves the surface as the steps before it
// made it: a bad count or file leaves it untouched; N = 0 leaves the picture
// shown without a grid.
void OpenImageFile(graphics::TDisplaySurface& surface, std::string_view count_text,
                   const std::string& file_name);

// The same, asking for the surface only once the file is decoded: a window
// whose surface does not exist yet creates it only when a picture will be
// shown on it.
void OpenImageFile(const std::function<graphics::TDisplaySurface&()>& surface,
                   std::string_view count_text, const std::string& file_name);

// The same steps for a picture from anywhere: the count is parsed, then
// `read` gives the picture (a file of any format, a pasted picture), which
// is shown with its grid.
void OpenPicture(const std::function<graphics::TDisplaySurface&()>& surface,
                 std::string_view count_text, const std::function<graphics::TBitmap()>& read);

}  // namespace grid
