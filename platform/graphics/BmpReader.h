#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/Bitmap.h"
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
TBitmap DecodeBmp(std::span<const std::uint8_t> bytes,
                  rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// Throws EInvalidGraphic unless `head` (the file's first bytes, at most two)
// can start a BMP file: empty, or "BM".
void CheckBmpSignature(const std::uint8_t* head, std::size_t size);

// DecodeBmp for an opened file: an uncompressed one read through a small
// buffer into the raster (no copy of the file is made), a run-length one read
// whole first. The same pictures and errors as DecodeBmp on the file's bytes.
TBitmap DecodeBmpFile(rtl::TReadOnlyFile& file, rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace graphics
