#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/MemoryBudget.h"

namespace graphics {

// True when `bytes` start as a JPEG file does (FF D8 FF).
bool HasJpegSignature(std::span<const std::uint8_t> bytes);

// What a JPEG file's header says, read as DecodeJpeg reads it first; throws
// what it throws for the header (EInvalidJpeg, "empty picture" for no size).
struct TJpegHeader {
  int width = 0;
  int height = 0;
  bool inks = false;  // CMYK or YCCK
};
TJpegHeader ReadJpegHeader(std::span<const std::uint8_t> bytes);

// Decodes a JPEG file held in memory with libjpeg-turbo: baseline and
// progressive, grey, YCbCr, RGB, CMYK and YCCK (inks laid over white, Adobe's
// inverted inks undone), turned and mirrored as its EXIF orientation says.
// The decoder's buffers and the raster are checked against `budget` before
// anything is decoded (EOutOfMemory). A file the decoder refuses or warns
// about (a truncated or corrupt one, whose missing pixels it would invent)
// throws EInvalidJpeg with its reason.
TBitmap DecodeJpeg(std::span<const std::uint8_t> bytes,
                   rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace graphics
