#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/PixelRows.h"
#include "platform/rtl/MemoryBudget.h"

namespace graphics {

// The rows of a JPEG file as sampling reads them: once the rows to be read
// are announced, the whole file is decoded in one pass, a row at a time,
// that keeps only those rows, so no raster of the whole picture is made. The pixels are DecodeJpeg's, and so are the refusals: the
// pass runs to the file's end before any row is given.
class TJpegRows final : public TPixelRows {
 public:
  // Nothing for a file whose rows come only from its whole picture: inks
  // (CMYK, YCCK) or an EXIF orientation that turns it. Otherwise reads the
  // header and refuses what DecodeJpeg refuses from it, EOutOfMemory
  // included. `bytes` and `budget` must outlive the rows.
  static std::unique_ptr<TJpegRows> Open(std::span<const std::uint8_t> bytes,
                                         rtl::TMemoryBudget& budget);
  ~TJpegRows() override;

  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  // Decodes the file, keeping rows `ys` (ascending), unless it was decoded.
  void WillRead(std::span<const std::int32_t> ys, std::int32_t first_x,
                std::int32_t last_x) override;
  // Rows never announced are decoded then, every row kept.
  void ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) override;

 private:
  TJpegRows(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget, std::int32_t width,
            std::int32_t height, std::uint64_t decoder_bytes);
  void Decode(std::vector<std::int32_t> kept_rows);

  std::span<const std::uint8_t> bytes_;
  rtl::TMemoryBudget& budget_;
  std::int32_t width_;
  std::int32_t height_;
  std::uint64_t decoder_bytes_;  // what the decoder holds beside the rows
  bool decoded_ = false;
  std::vector<std::int32_t> kept_rows_;  // ascending
  rtl::TMemoryReservation kept_share_;
  std::vector<TColor> kept_pixels_;  // a row of width_ for each kept row
};

}  // namespace graphics
