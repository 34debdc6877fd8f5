// Built instead of the PNG, JPEG and WebP readers where their libraries are
// absent: such files are then no picture, as any other unknown file is.
#include <cstring>

#include "platform/graphics/JpegReader.h"
#include "platform/graphics/JpegRows.h"
#include "platform/graphics/PngReader.h"
#include "platform/graphics/WebpReader.h"
#include "platform/rtl/Errors.h"

namespace graphics {

bool HasPngSignature(std::span<const std::uint8_t>) { return false; }
bool HasJpegSignature(std::span<const std::uint8_t>) { return false; }
bool HasWebpSignature(std::span<const std::uint8_t>) { return false; }

TBitmap DecodePng(std::span<const std::uint8_t>, rtl::TMemoryBudget&) {
  throw rtl::EInvalidGraphic();
}
void DecodePngRows(std::span<const std::uint8_t>, rtl::TMemoryBudget&, const TPngSizeSink&,
                   const TPngRowSink&) {
  throw rtl::EInvalidGraphic();
}
TBitmap DecodeJpeg(std::span<const std::uint8_t>, rtl::TMemoryBudget&) {
  throw rtl::EInvalidGraphic();
}
TBitmap DecodeWebp(std::span<const std::uint8_t>, rtl::TMemoryBudget&) {
  throw rtl::EInvalidGraphic();
}

std::unique_ptr<TJpegRows> TJpegRows::Open(std::span<const std::uint8_t>, rtl::TMemoryBudget&) {
  throw rtl::EInvalidGraphic();
}
TJpegRows::~TJpegRows() = default;
void TJpegRows::WillRead(std::span<const std::int32_t>, std::int32_t, std::int32_t) {}
void TJpegRows::ReadPixels(std::int32_t, std::span<const std::int32_t>, TColor*) {}

}  // namespace graphics
