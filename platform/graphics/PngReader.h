#pragma once

#include <cstdint>
#include <functional>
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

using TPngSizeSink = std::function<void(std::int32_t width, std::int32_t height)>;
using TPngRowSink = std::function<void(std::int32_t y, const TColor* row)>;

// The picture DecodePng gives, a row at a time from the top: `start` is told
// its size, then `take_row` gets each row (valid during the call only). Only
// a row is held, but for an interlaced file, whose rows come in passes. The
// same checks refuse the same files, some only after rows were handed on:
// on a throw, every row handed on is to be dropped.
void DecodePngRows(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget,
                   const TPngSizeSink& start, const TPngRowSink& take_row);

}  // namespace graphics
