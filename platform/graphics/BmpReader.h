#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelRows.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"

namespace graphics {

// Decodes a Windows BMP file held in memory.
//
// Accepts info headers of 12 (OS/2 1.x), 16 and 64 (OS/2 2.x), 40, 52, 56, 108
// and 124 bytes; 1, 4 and 8 bits with a palette (which may be shorter than
// 2^bits), 16 bits (5-5-5 or bit fields), 24 bits, 32 bits (plain or bit
// fields, alpha ignored); RLE8 and RLE4; rows bottom-up or top-down. Colours
// come out as the file gives them, channels narrower than 8 bits widened by
// bit replication. Pixels an RLE stream skips over carry no colour in the file
// and come out white.
//
// No bytes give the empty 0 x 0 picture. Anything malformed, truncated, or
// pointing outside the palette or below the last row throws EInvalidGraphic; a
// picture whose raster would pass `budget` throws EOutOfMemory before anything
// is allocated.
TBitmap DecodeBmp(std::span<const std::uint8_t> bytes, std::uint64_t budget = rtl::MemoryBudget());

// Throws EInvalidGraphic unless `head` (the file's first bytes, at most two)
// can start a BMP file: empty, or "BM".
void CheckBmpSignature(const std::uint8_t* head, std::size_t size);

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
  // An empty file is the empty 0 x 0 picture. `file` must outlive the reader.
  static std::unique_ptr<TBmpPixelReader> Open(rtl::TReadOnlyFile& file,
                                               std::uint64_t budget = rtl::MemoryBudget());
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
  class THeader;
  TBmpPixelReader(rtl::TReadOnlyFile& file, THeader header);
  // Bytes [begin, end) of a stored row, all of them.
  const std::uint8_t* StoredRowBytes(std::uint64_t stored_row, std::uint64_t begin,
                                     std::uint64_t end);

  rtl::TReadOnlyFile& file_;
  std::unique_ptr<THeader> header_;
};

// DecodeBmp for an opened file: an uncompressed one read through a small
// buffer into the raster (no copy of the file is made), a run-length one read
// whole first. The same pictures and errors as DecodeBmp on the file's bytes.
TBitmap DecodeBmpFile(rtl::TReadOnlyFile& file, std::uint64_t budget = rtl::MemoryBudget());

}  // namespace graphics
