/*
 * Decodes a PNG held in memory with libspng into a TBitmap. Chunk limits and CRC handling are set
 * before the buffer is given. The header is checked against the memory budget before any pixel is
 * decoded. The RGBA result is then flattened onto white.
 */
#include "scan/PngReader.h"

#include <spng.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "scan/ScanErrors.h"

namespace scan {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kEndChunk[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
// Ancillary chunks are not needed; these limits keep a hostile file from
// making the decoder hold large ones.
constexpr std::size_t kChunkSizeLimit = 64u << 20;
// Both limits are 64 << 20 = 67,108,864 bytes.
constexpr std::size_t kChunkCacheLimit = 64u << 20;

// Lets unique_ptr free the context on every throw below.
struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

void Check(int status) {
  if (status != 0) throw EInvalidPng(spng_strerror(status));
}

std::uint8_t OverWhite(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof(kSignature) &&
         std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

graphics::TBitmap DecodePng(std::span<const std::uint8_t> bytes, std::uint64_t budget) {
  std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
  if (!context) throw rtl::EOutOfMemory();
  Check(spng_set_chunk_limits(context.get(), kChunkSizeLimit, kChunkCacheLimit));
  // CRC mismatches count as errors for critical and ancillary chunks alike.
  Check(spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR));
  Check(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));

  spng_ihdr header{};
  Check(spng_get_ihdr(context.get(), &header));
  // Both the decoder's RGBA buffer and our raster live at once.
  const std::uint64_t pixels = rtl::SaturatingProduct({header.width, header.height});
  const std::uint64_t decode_bytes = rtl::SaturatingProduct({pixels, 4});
  const std::uint64_t raster_bytes = graphics::TBitmap::RasterBytes(header.width, header.height);
  // decode_bytes is tested first, so the subtraction cannot wrap. For example, 1000 x 1000 needs
  // 4,000,000 decode bytes, and the raster must fit in what is left. The INT32_MAX tests keep the
  // int32 casts below exact.
  if (decode_bytes > budget || raster_bytes > budget - decode_bytes || header.width > INT32_MAX ||
      header.height > INT32_MAX) {
    throw rtl::EOutOfMemory();
  }

  std::size_t size = 0;
  Check(spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size));
  std::vector<std::uint8_t> rgba(size);
  // SPNG_DECODE_TRNS turns a tRNS chunk into alpha, so keyed colours are flattened like any other
  // transparency.
  Check(
      spng_decode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
  // A file cut short after its pixel data decodes, but is still truncated:
  // it must hold its end chunk.
  Check(spng_decode_chunks(context.get()));
  // The end chunk's bytes are sought anywhere in the buffer, not only at its end.
  if (std::search(bytes.begin(), bytes.end(), std::begin(kEndChunk), std::end(kEndChunk)) ==
      bytes.end()) {
    throw EInvalidPng("no end chunk: the file is truncated");
  }

  const auto width = static_cast<std::int32_t>(header.width);
  const auto height = static_cast<std::int32_t>(header.height);
  graphics::TBitmap picture(width, height);
  const std::uint8_t* in = rgba.data();
  // The RGBA buffer is walked with one pointer, four bytes a pixel, row after row.
  for (std::int32_t y = 0; y < height; ++y) {
    graphics::TColor* row = picture.Row(y);
    for (std::int32_t x = 0; x < width; ++x, in += 4) {
      // Composites over white with rounding. Alpha 255 keeps the channel and alpha 0 gives 255;
      // channel 0 at alpha 128 gives (0 + 32385 + 127) / 255 = 127.
      row[x] = {OverWhite(in[0], in[3]), OverWhite(in[1], in[3]), OverWhite(in[2], in[3])};
    }
  }
  return picture;
}

}  // namespace scan
