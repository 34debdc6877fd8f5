#include "scan/Luminance.h"

#include "platform/graphics/PictureFile.h"

namespace scan {
namespace {

void Start(TLuminancePicture& out, std::int32_t width, std::int32_t height,
           rtl::TMemoryBudget& budget) {
  const std::uint64_t bytes = rtl::SaturatingProduct(
      {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)});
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
