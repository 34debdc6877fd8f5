#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelRows.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"

namespace graphics {

namespace bmp {
struct Header;
}

// The pixels of an uncompressed BMP file read where they lie in it, as they
// are asked for: for readers that need a few of them, not the whole picture.
// Rows and pixels read through the same format rules as DecodeBmp.
class TBmpPixelReader final : public TPixelRows {
 public:
  // Nothing for a run-length file, which only decoding it whole can check.
  // Otherwise refuses the file exactly as DecodeBmp would, in its order,
  // from its header and size alone: EInvalidGraphic, EOutOfMemory for a
  // raster that would pass `budget`, then EInvalidGraphic for bit-field masks
  // that are not contiguous. A palette shorter than its bits can index is
  // the one case that needs the pixels: then every index is checked first.
  // An empty file is the empty 0 x 0 picture. `file` and `budget` must
  // outlive the reader; DecodeAll holds its raster in `budget`.
  static std::unique_ptr<TBmpPixelReader> Open(rtl::TReadOnlyFile& file,
                                               rtl::TMemoryBudget& budget = rtl::ProcessBudget());
  ~TBmpPixelReader() override;

  std::int32_t Width() const override;
  std::int32_t Height() const override;
  // Reads the bytes from the first column to the last, no more. Throws
  // EInvalidGraphic when the file has shrunk since it was opened.
  void ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) override;
  // Announces the rows' bytes to the system, which then reads them ahead
  // together instead of one request at a time.
  void WillRead(std::span<const std::int32_t> ys, std::int32_t first_x,
                std::int32_t last_x) override;
  // The whole picture, as DecodeBmp gives it, read a batch of rows at a time
  // straight into its raster.
  TBitmap DecodeAll();

 private:
  TBmpPixelReader(rtl::TReadOnlyFile& file, bmp::Header header, rtl::TMemoryBudget& budget);
  // Bytes [begin, end) of a stored row, all of them.
  const std::uint8_t* StoredRowBytes(std::uint64_t stored_row, std::uint64_t begin,
                                     std::uint64_t end);

  rtl::TReadOnlyFile& file_;
  std::unique_ptr<bmp::Header> header_;
  rtl::TMemoryBudget& budget_;  // DecodeAll's raster's
};

}  // namespace graphics
