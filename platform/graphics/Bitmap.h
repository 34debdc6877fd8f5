#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "platform/graphics/Color.h"
#include "platform/rtl/MemoryBudget.h"

namespace graphics {

// A decoded picture: width x height colours, row by row from the top-left.
class TBitmap {
 public:
  TBitmap() = default;  // the empty 0 x 0 picture

  // A picture filled with `fill`, its raster held in `budget`. Throws
  // EOutOfMemory when the raster would not fit there, std::invalid_argument
  // for a negative size or one side empty without the other (0 x 0 is the
  // empty picture).
  TBitmap(std::int32_t width, std::int32_t height, TColor fill = clWhite,
          rtl::TMemoryBudget& budget = rtl::ProcessBudget());

  // The same, its pixels left unwritten for a decoder that writes every one:
  // a large raster is then touched once, not filled and overwritten.
  struct TUnfilled {};
  TBitmap(std::int32_t width, std::int32_t height, TUnfilled,
          rtl::TMemoryBudget& budget = rtl::ProcessBudget());

  // A copy holds its own share of the original's budget (EOutOfMemory when
  // there is none left); a move hands the share on.
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&&) noexcept = default;
  TBitmap& operator=(TBitmap&&) noexcept = default;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // (x, y) must lie inside the picture.
  TColor Pixel(std::int32_t x, std::int32_t y) const { return pixels_.get()[Index(x, y)]; }
  void SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    pixels_.get()[Index(x, y)] = color;
  }

  const TColor* Row(std::int32_t y) const { return pixels_.get() + Index(0, y); }
  TColor* Row(std::int32_t y) { return pixels_.get() + Index(0, y); }

  // Bytes a raster of this size takes, saturating; for budget checks before
  // allocating.
  static std::uint64_t RasterBytes(std::int64_t width, std::int64_t height);

 private:
  // The raster's storage, which operator new leaves unwritten (TColor
  // objects begin to live in it implicitly, being an aggregate of bytes).
  struct FreeRaster {
    void operator()(TColor* pixels) const { ::operator delete(pixels); }
  };
  using Raster = std::unique_ptr<TColor, FreeRaster>;
  static Raster AllocateRaster(std::size_t pixels);

  std::size_t PixelCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  rtl::TMemoryReservation reservation_;  // the raster's share of the budget
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Raster pixels_;
};

}  // namespace graphics
