#include "platform/graphics/BmpReader.h"

#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/BmpPixelReader.h"
#include "platform/graphics/BmpPixels.h"
#include "platform/graphics/BmpRunLength.h"
#include "platform/graphics/PixelLimit.h"
#include "platform/rtl/Errors.h"

namespace graphics {

TBitmap DecodeBmp(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget) {
  if (bytes.empty()) return TBitmap();
  const bmp::ByteReader in(bytes);
  const bmp::Header header = bmp::ReadCheckedHeader(in);
  const bool run_length = bmp::IsRunLength(header);
  // A small stream can claim a huge picture: it is checked whole before a
  // raster is made for it, so an invalid one costs no more than its length.
  if (run_length) bmp::CheckRunLength(in, header);
  RequireWithinPixelLimit(static_cast<std::uint64_t>(header.width),
                          static_cast<std::uint64_t>(header.height));
  budget.Require(TBitmap::RasterBytes(header.width, header.height));

  const auto width = static_cast<std::int32_t>(header.width);
  const auto height = static_cast<std::int32_t>(header.height);
  if (run_length) {
    TBitmap picture(width, height, clWhite, budget);
    bmp::DecodeRunLength(in, header, picture);
    return picture;
  }
  TBitmap picture(width, height, TBitmap::TUnfilled{}, budget);  // every pixel is written
  const std::uint64_t stride = bmp::Stride(header);
  bmp::WithPixelFormat(header, [&](const auto& pixel_at) {
    for (std::uint64_t stored = 0; stored < static_cast<std::uint64_t>(header.height); ++stored) {
      bmp::DecodeStoredRow(pixel_at, header, stored, in.At(header.pixel_offset + stride * stored),
                           picture);
    }
  });
  return picture;
}

TBitmap DecodeBmpFile(rtl::TReadOnlyFile& file, rtl::TMemoryBudget& budget) {
  if (auto reader = TBmpPixelReader::Open(file, budget)) return reader->DecodeAll();
  return DecodeBmp(file.ReadAll(), budget);  // run-length: checked and decoded whole
}

}  // namespace graphics
