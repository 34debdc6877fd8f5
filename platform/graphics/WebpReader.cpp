/*
 * Decodes a still WebP picture into a TBitmap through libwebp. The signature and features are
 * checked first, animations and empty sizes are refused, and the picture is charged to the budget
 * before decoding starts. An opaque picture is decoded straight into the raster as RGB. A
 * transparent one is decoded into a separate RGBA buffer and then laid over white.
 */
#include "platform/graphics/WebpReader.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/OverWhite.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PixelLimit.h"

namespace graphics {
namespace {

const char* Reason(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "not enough data: the file is truncated";
    default:
      return "decoding failed";
  }
}

// Out of memory becomes EOutOfMemory, as for a picture over the budget; every other failing status
// becomes EInvalidWebp with Reason's text, and unlisted ones read "decoding failed".
void Check(VP8StatusCode status) {
  if (status == VP8_STATUS_OK) return;
  if (status == VP8_STATUS_OUT_OF_MEMORY) throw rtl::EOutOfMemory();
  throw EInvalidWebp(Reason(status));
}

}  // namespace

bool HasWebpSignature(std::span<const std::uint8_t> bytes) {
  // Bytes 4 to 7, the RIFF size, are not checked.
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

TBitmap DecodeWebp(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget) {
  // libwebp also takes a bare VP8 or VP8L stream, which is no WebP file.
  if (!HasWebpSignature(bytes)) throw EInvalidWebp("not a WebP file");
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) throw EInvalidWebp("libwebp version mismatch");
  Check(WebPGetFeatures(bytes.data(), bytes.size(), &config.input));
  if (config.input.has_animation) Check(VP8_STATUS_UNSUPPORTED_FEATURE);
  const std::int32_t width = config.input.width;
  const std::int32_t height = config.input.height;
  if (width <= 0 || height <= 0) Check(VP8_STATUS_BITSTREAM_ERROR);
  RequireWithinPixelLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));

  const bool transparent = config.input.has_alpha != 0;
  // The RGBA buffer takes four bytes a pixel where the raster takes three, so it is the raster's
  // size scaled by 4/3; it is zero for an opaque picture, which needs no second buffer.
  const std::uint64_t rgba_bytes = transparent ? TBitmap::RasterBytes(width, height) / 3 * 4 : 0;
  const rtl::TMemoryReservation rgba_share(rgba_bytes, budget);
  budget.Require(TBitmap::RasterBytes(width, height));
  TBitmap picture(width, height, TBitmap::TUnfilled{}, budget);

  const auto row_pixels = static_cast<std::size_t>(width);
  const auto rows = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(rgba_bytes));
  // An opaque picture goes straight into the raster: TColor is three bytes,
  // red first, as MODE_RGB.
  static_assert(sizeof(TColor) == 3);
  config.output.colorspace = transparent ? MODE_RGBA : MODE_RGB;
  config.output.is_external_memory = 1;
  if (transparent) {
    config.output.u.RGBA.rgba = rgba.data();
    config.output.u.RGBA.stride = static_cast<int>(row_pixels * 4);
    config.output.u.RGBA.size = rgba.size();
  } else {
    // libwebp writes every row from Row(0) on, a stride of width x 3 bytes apart, so the raster's
    // rows must lie back to back: a 10 x 2 picture gives a stride of 30 and a size of 60.
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(picture.Row(0));
    config.output.u.RGBA.stride = static_cast<int>(row_pixels * 3);
    config.output.u.RGBA.size = row_pixels * 3 * rows;
  }
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  // This runs before Check, so anything libwebp allocated itself is released even when Check
  // throws; the buffers passed in as external memory stay ours.
  WebPFreeDecBuffer(&config.output);
  Check(status);
  if (transparent) {
    const std::uint8_t* in = rgba.data();
    for (std::int32_t y = 0; y < height; ++y) {
      TColor* row = picture.Row(y);
      for (std::int32_t x = 0; x < width; ++x, in += 4) {
        row[x] = {OverWhite(in[0], in[3]), OverWhite(in[1], in[3]), OverWhite(in[2], in[3])};
      }
    }
  }
  return picture;
}

}  // namespace graphics
