#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/MemoryBudget.h"

namespace graphics {

// True when `bytes` start as a WebP file does ("RIFF", a size, "WEBP").
bool HasWebpSignature(std::span<const std::uint8_t> bytes);

// Decodes a still WebP file held in memory with libwebp, lossy or lossless;
// transparent pixels are laid over white. The size is checked against
// `budget` before anything is decoded (EOutOfMemory). Anything the decoder
// refuses, animations included, throws EInvalidWebp with its reason.
TBitmap DecodeWebp(std::span<const std::uint8_t> bytes,
                   rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace graphics
