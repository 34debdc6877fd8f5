#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/MemoryBudget.h"

namespace graphics {

// True when `bytes` start with the PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> bytes);

// Decodes a PNG file held in memory: every colour type and bit depth, and
// interlaced files. Transparent pixels are laid over white. The size in the
// header is checked against `budget` before anything is decoded; an opaque
// picture is decoded straight into its raster. Anything the decoder refuses
// throws EInvalidPng with its reason; EOutOfMemory for a picture over the
// budget.
TBitmap DecodePng(std::span<const std::uint8_t> bytes,
                  rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace graphics
