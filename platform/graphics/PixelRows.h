#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

namespace graphics {

// A picture as sampling reads it: its size, and chosen pixels of one row at
// a time. x runs right and y down from (0, 0) at the top-left.
class TPixelRows {
 public:
  virtual ~TPixelRows() = default;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  // The colours at columns `xs` of row `y`, in that order, into `out`. The
  // row and every column lie inside the picture; the columns never decrease.
  virtual void ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) = 0;
  // Rows `ys` will be read, between columns `first_x` and `last_x`: a
  // reader from a file may ask for them all at once. Only a hint.
  virtual void WillRead(std::span<const std::int32_t> ys, std::int32_t first_x,
                        std::int32_t last_x) {
    (void)ys, (void)first_x, (void)last_x;
  }
};

// The rows of a picture already decoded.
class TBitmapRows final : public TPixelRows {
 public:
  explicit TBitmapRows(const TBitmap& picture) : picture_(picture) {}
  std::int32_t Width() const override { return picture_.Width(); }
  std::int32_t Height() const override { return picture_.Height(); }
  void ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) override {
    const TColor* row = picture_.Row(y);
    for (std::int32_t x : xs) *out++ = row[x];
  }

 private:
  const TBitmap& picture_;
};

}  // namespace graphics
