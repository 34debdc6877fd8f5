/*
 * Turns a colour picture, held whole or streamed row by row from a file, into one luminance byte
 * per pixel, and gives the memory the decoder's search takes. Both readers size the output with
 * Start, which asks the budget for a byte per pixel before resizing, and then fill it with
 * TakeRow. TakeRow writes into that buffer, so Start must have run first for the same width.
 */
#include "scan/Luminance.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/PictureFile.h"

namespace scan {
namespace {

std::uint64_t PixelCount(std::int32_t width, std::int32_t height) {
  // Negative sides count as 0, so they give an empty picture rather than a huge count.
  return rtl::SaturatingProduct({static_cast<std::uint64_t>(std::max(width, 0)),
                                 static_cast<std::uint64_t>(std::max(height, 0))});
}

void Start(TLuminancePicture& out, std::int32_t width, std::int32_t height,
           rtl::TMemoryBudget& budget) {
  const std::uint64_t bytes = PixelCount(width, height);
  budget.Require(bytes);
  out.pixels.resize(static_cast<std::size_t>(bytes));
  out.width = width;
  out.height = height;
}

void TakeRow(TLuminancePicture& out, std::int32_t y, const graphics::TColor* row) {
  std::uint8_t* to =
      out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
  for (int x = 0; x < out.width; ++x) to[x] = static_cast<std::uint8_t>(LuminanceOf(row[x]));
}

}  // namespace

std::uint64_t DetectionBytes(std::int32_t width, std::int32_t height) {
  const std::uint64_t pixels = PixelCount(width, height);
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  // Keeps 2 * pixels + pixels / 8 from wrapping by returning the largest value, which no budget
  // can fit. For 1000 x 1000 pixels: 2,000,000 + 125,000 = 2,125,000 bytes.
  if (pixels > kMost / 3) return kMost;
  return 2 * pixels + pixels / 8;
}

TLuminancePicture LuminanceOf(const graphics::TBitmap& picture, rtl::TMemoryBudget& budget) {
  TLuminancePicture out;
  Start(out, picture.Width(), picture.Height(), budget);
  for (std::int32_t y = 0; y < picture.Height(); ++y) TakeRow(out, y, picture.Row(y));
  return out;
}

TLuminancePicture ReadLuminancePicture(const std::string& path, rtl::TMemoryBudget& budget) {
  TLuminancePicture out;
  graphics::TPictureInput(path, budget)
      .TakeRows([&](std::int32_t width, std::int32_t height) { Start(out, width, height, budget); },
                [&](std::int32_t y, const graphics::TColor* row) { TakeRow(out, y, row); });
  return out;
}

}  // namespace scan
