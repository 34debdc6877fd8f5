/*
 * Builds TBitmap rasters. Each constructor checks the size and reserves the raster's bytes in a
 * budget before allocating, so a refused picture allocates nothing, and each copy reserves a share
 * of its own.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <stdexcept>

#include "platform/rtl/MemoryBudget.h"

namespace graphics {

std::uint64_t TBitmap::RasterBytes(std::int64_t width, std::int64_t height) {
  // An empty or negative side gives zero. Otherwise the product saturates instead of wrapping, so
  // the budget sees a size too large and never a small one.
  if (width <= 0 || height <= 0) return 0;
  return rtl::SaturatingProduct(
      {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), sizeof(TColor)});
}

TBitmap::Raster TBitmap::AllocateRaster(std::size_t pixels) {
  return Raster(static_cast<TColor*>(::operator new(pixels * sizeof(TColor))));
}

TBitmap::TBitmap(std::int32_t width, std::int32_t height, TColor fill, rtl::TMemoryBudget& budget)
    : TBitmap(width, height, TUnfilled{}, budget) {
  std::fill_n(pixels_.get(), PixelCount(), fill);
}

TBitmap::TBitmap(std::int32_t width, std::int32_t height, TUnfilled, rtl::TMemoryBudget& budget) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative picture size");
  // Either both sides or neither: a picture of no width but some height has
  // rows with no pixels, which nothing can read.
  if ((width == 0) != (height == 0)) throw std::invalid_argument("picture with one side empty");
  // The reservation comes before the fields are set or anything is allocated, so a refused size
  // throws with nothing held.
  reservation_ = budget.Reserve(RasterBytes(width, height));
  width_ = width;
  height_ = height;
  pixels_ = AllocateRaster(PixelCount());
}

// The copy reserves as many bytes from the same budget, or from the process budget when the
// original holds no share. Members initialise in declaration order, so the reservation comes
// before the allocation.
TBitmap::TBitmap(const TBitmap& other)
    : reservation_(other.reservation_.Bytes(), other.reservation_.Budget() != nullptr
                                                   ? *other.reservation_.Budget()
                                                   : rtl::ProcessBudget()),
      width_(other.width_),
      height_(other.height_),
      pixels_(AllocateRaster(other.PixelCount())) {
  std::copy_n(other.pixels_.get(), PixelCount(), pixels_.get());
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  // The copy is made whole before it replaces this one, so a throw leaves this picture unchanged.
  if (this != &other) *this = TBitmap(other);
  return *this;
}

}  // namespace graphics
