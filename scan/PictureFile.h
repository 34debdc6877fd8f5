#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"

namespace scan {

// Throws EInvalidGraphic unless `head`, a file's first bytes (at most two),
// can start a PNG file or a BMP file (see CheckBmpSignature).
void CheckPictureSignature(const std::uint8_t* head, std::size_t size);

// A BMP (our own reader) or PNG picture held in memory, told apart by the
// signature; anything else is refused as "Bitmap image is not valid", as the
// BMP reader refuses it.
graphics::TBitmap DecodePicture(std::span<const std::uint8_t> bytes,
                                std::uint64_t budget = rtl::MemoryBudget());

// The same for an opened file (see DecodeBmpFile): a PNG file is read whole,
// a BMP file as DecodeBmpFile reads it.
graphics::TBitmap DecodePictureFile(rtl::TReadOnlyFile& file,
                                    std::uint64_t budget = rtl::MemoryBudget());

// Whether an opened file starts with the PNG signature.
bool IsPngFile(rtl::TReadOnlyFile& file);

// The same for the file at `path`, refused by its first bytes before the
// rest is read when it can be neither. Throws what ReadRegularFile and the
// readers throw.
graphics::TBitmap ReadPictureFile(const std::string& path,
                                  std::uint64_t budget = rtl::MemoryBudget());

}  // namespace scan
