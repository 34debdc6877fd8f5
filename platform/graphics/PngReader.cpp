#include "platform/graphics/PngReader.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/OverWhite.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PixelLimit.h"

namespace graphics {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kEndChunk[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
// Ancillary chunks are not needed; these limits keep a hostile file from
// making the decoder hold large ones.
constexpr std::size_t kChunkSizeLimit = 64u << 20;
constexpr std::size_t kChunkCacheLimit = 64u << 20;

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

void Check(int status) {
  if (status == SPNG_EMEM) throw rtl::EOutOfMemory();
  if (status != 0) throw EInvalidPng(spng_strerror(status));
}

// A 16-bit sample in 8 bits, rounded, except that only 0 becomes 0: a file's
// sample of 1 in 65535 is not exactly black, and must not turn black.
std::uint8_t Narrowed(std::uint64_t sample) {
  const auto narrowed = static_cast<std::uint8_t>((sample * 255 + 32767) / 65535);
  return sample != 0 && narrowed == 0 ? 1 : narrowed;
}

// A 16-bit channel laid over white at 16-bit alpha, then narrowed.
std::uint8_t OverWhite16(std::uint64_t channel, std::uint64_t alpha) {
  return Narrowed((channel * alpha + 65535 * (65535 - alpha) + 32767) / 65535);
}

std::uint64_t Sample16(const std::uint8_t* bytes) {
  std::uint16_t sample = 0;
  std::memcpy(&sample, bytes, 2);  // host byte order, as libspng writes it
  return sample;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The PNG chunk checksum (CRC-32, as zlib computes it).
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The header's own checksum, before anything is made from the size it
// claims: the decoder looks at it only once rows are decoded.
void CheckHeaderChecksum(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13;  // signature, length, type, fields
  if (bytes.size() < kHeaderEnd + 4 || BigEndian32(bytes.data() + 8) != 13) return;
  if (Crc32(bytes.data() + 12, 4 + 13) != BigEndian32(bytes.data() + kHeaderEnd)) {
    throw EInvalidPng("the header's checksum is wrong");
  }
}

bool IsLetter(std::uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// What the decoder lets through but the format forbids: chunk types of other
// bytes than letters, and a palette's transparency (tRNS) before the palette
// (PLTE), which would be dropped and show transparent pixels in their colour.
void CheckChunks(std::span<const std::uint8_t> bytes) {
  bool palette_seen = false;
  for (std::size_t at = sizeof(kSignature); at + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian32(bytes.data() + at);
    const std::uint8_t* type = bytes.data() + at + 4;
    if (!std::all_of(type, type + 4, IsLetter)) throw EInvalidPng("a chunk type is not letters");
    if (std::equal(type, type + 4, "PLTE")) palette_seen = true;
    if (std::equal(type, type + 4, "tRNS") && !palette_seen && bytes.size() > 25 &&
        bytes[25] == SPNG_COLOR_TYPE_INDEXED) {
      throw EInvalidPng("tRNS before PLTE");
    }
    if (std::equal(type, type + 4, "IEND")) return;
    if (length > bytes.size() - at - 12) return;  // the decoder says how it is cut short
    at += 12 + std::size_t{length};
  }
}

// A palette picture's indexes must lie in its palette: one past it has no
// colour (the decoder would make it black). Only a palette shorter than its
// bit depth can index needs the look.
void CheckPaletteIndexes(std::span<const std::uint8_t> bytes, const spng_ihdr& header,
                         std::uint32_t entries) {
  if ((std::uint64_t{1} << header.bit_depth) <= entries) return;
  Context context(spng_ctx_new(0));
  if (!context) throw rtl::EOutOfMemory();
  Check(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));
  std::size_t row_bytes = (std::size_t{header.width} * header.bit_depth + 7) / 8;
  std::vector<std::uint8_t> row(row_bytes);
  Check(spng_decode_image(context.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE));
  const unsigned depth = header.bit_depth;
  for (;;) {
    spng_row_info info{};
    int status = spng_get_row_info(context.get(), &info);
    if (status == SPNG_EOI) return;
    Check(status);
    std::fill(row.begin(), row.end(), 0);  // an interlaced pass fills only some
    status = spng_decode_row(context.get(), row.data(), row.size());
    if (status != 0 && status != SPNG_EOI) Check(status);
    for (std::uint32_t x = 0; x < header.width; ++x) {
      const std::size_t bit = std::size_t{x} * depth;
      const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
      if (index >= entries) throw EInvalidPng("a pixel's index lies past the palette");
    }
    if (status == SPNG_EOI) return;
  }
}

// Whether any pixel can be see-through. A palette's transparency that
// leaves every entry opaque (as some encoders write it) is none.
bool HasTransparency(spng_ctx* context, const spng_ihdr& header) {
  if (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
      header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) {
    return true;
  }
  spng_trns transparency{};
  if (spng_get_trns(context, &transparency) != 0) return false;
  if (header.color_type != SPNG_COLOR_TYPE_INDEXED) return true;
  const std::uint8_t* alpha = transparency.type3_alpha;
  return std::any_of(alpha, alpha + transparency.n_type3_entries,
                     [](std::uint8_t value) { return value != 255; });
}

// Rows decoded one after another into `row_start(k)`, each handed to
// `row_done(k)` once decoded; an interlaced file comes row by row of each
// pass, each written into its place in the full row.
template <typename RowStart, typename RowDone>
void DecodeRows(spng_ctx* context, spng_format format, std::size_t row_bytes, RowStart row_start,
                RowDone row_done) {
  // Transparency (tRNS included) wherever the format has an alpha channel.
  const int transparency = format == SPNG_FMT_RGB8 ? 0 : SPNG_DECODE_TRNS;
  Check(spng_decode_image(context, nullptr, 0, format, SPNG_DECODE_PROGRESSIVE | transparency));
  for (;;) {
    spng_row_info row{};
    int status = spng_get_row_info(context, &row);
    if (status == SPNG_EOI) break;
    Check(status);
    status = spng_decode_row(context, row_start(row.row_num), row_bytes);
    if (status != 0 && status != SPNG_EOI) Check(status);
    row_done(row.row_num);
    if (status == SPNG_EOI) break;
  }
}

// One decoded RGBA row of `width` pixels (16 bits a channel when `wide`)
// laid over white into `out`.
void LayOverWhite(const std::uint8_t* in, bool wide, std::int32_t width, TColor* out) {
  if (wide) {
    for (std::int32_t x = 0; x < width; ++x, in += 8) {
      const std::uint64_t alpha = Sample16(in + 6);
      out[x] = {OverWhite16(Sample16(in), alpha), OverWhite16(Sample16(in + 2), alpha),
                OverWhite16(Sample16(in + 4), alpha)};
    }
    return;
  }
  for (std::int32_t x = 0; x < width; ++x, in += 4) {
    out[x] = {OverWhite(in[0], in[3]), OverWhite(in[1], in[3]), OverWhite(in[2], in[3])};
  }
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof(kSignature) &&
         std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

namespace {

// Where decoded rows go: the row to write row y into, told when it is
// written.
class TRowTarget {
 public:
  virtual ~TRowTarget() = default;
  virtual TColor* Row(std::int32_t y) = 0;
  virtual void Done(std::int32_t y) = 0;
};

// A file whose header and chunks passed their checks, ready to decode.
struct TOpenedPng {
  Context context;
  spng_ihdr header{};
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool wide = false;    // 16 bits a sample
  bool staged = false;  // decoded to RGBA first: transparent or wide
  std::uint64_t staged_bytes = 0;
  bool Interlaced() const { return header.interlace_method != 0; }
};

TOpenedPng OpenPng(std::span<const std::uint8_t> bytes) {
  TOpenedPng png;
  png.context.reset(spng_ctx_new(0));
  if (!png.context) throw rtl::EOutOfMemory();
  spng_ctx* context = png.context.get();
  Check(spng_set_chunk_limits(context, kChunkSizeLimit, kChunkCacheLimit));
  Check(spng_set_crc_action(context, SPNG_CRC_ERROR, SPNG_CRC_ERROR));
  Check(spng_set_png_buffer(context, bytes.data(), bytes.size()));

  CheckHeaderChecksum(bytes);
  spng_ihdr& header = png.header;
  Check(spng_get_ihdr(context, &header));
  CheckChunks(bytes);
  RequireWithinPixelLimit(header.width, header.height);
  if (header.width > INT32_MAX || header.height > INT32_MAX) throw rtl::EOutOfMemory();
  png.width = static_cast<std::int32_t>(header.width);
  png.height = static_cast<std::int32_t>(header.height);
  png.wide = header.bit_depth == 16;
  png.staged = HasTransparency(context, header) || png.wide;
  // A transparent or 16-bit picture is decoded to RGBA of its own depth
  // first, then laid over white and narrowed: a row at a time, or all of it
  // for an interlaced file, whose rows come in passes.
  const std::size_t staged_pixel = png.wide ? 8 : 4;
  png.staged_bytes = !png.staged ? 0
                     : png.Interlaced()
                         ? rtl::SaturatingProduct({header.width, header.height, staged_pixel})
                         : rtl::SaturatingProduct({header.width, staged_pixel});
  return png;
}

// Decodes the pixels into `target`, an interlaced file's into rows that stay
// put until the last pass, then checks the file's end.
void DecodeOpened(TOpenedPng& png, std::span<const std::uint8_t> bytes, TRowTarget& target) {
  spng_ctx* context = png.context.get();
  const spng_ihdr& header = png.header;
  if (header.color_type == SPNG_COLOR_TYPE_INDEXED) {
    spng_plte palette{};
    Check(spng_get_plte(context, &palette));
    CheckPaletteIndexes(bytes, header, palette.n_entries);
  }
  const std::size_t pixels_per_row = header.width;
  const std::int32_t width = png.width;
  const bool wide = png.wide;
  if (!png.staged) {
    // TColor is three bytes, red first: the rows are the decoder's RGB8.
    static_assert(sizeof(TColor) == 3);
    DecodeRows(
        context, SPNG_FMT_RGB8, pixels_per_row * 3,
        [&target](std::uint32_t y) {
          return reinterpret_cast<std::uint8_t*>(target.Row(static_cast<std::int32_t>(y)));
        },
        [&target](std::uint32_t y) { target.Done(static_cast<std::int32_t>(y)); });
  } else if (!png.Interlaced()) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(png.staged_bytes));
    DecodeRows(
        context, wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8, row.size(),
        [&row](std::uint32_t) { return row.data(); },
        [&](std::uint32_t y) {
          const auto at = static_cast<std::int32_t>(y);
          LayOverWhite(row.data(), wide, width, target.Row(at));
          target.Done(at);
        });
  } else {
    const std::size_t row_bytes = pixels_per_row * (wide ? 8 : 4);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(png.staged_bytes));
    DecodeRows(
        context, wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8, row_bytes,
        [&](std::uint32_t y) { return rgba.data() + std::size_t{y} * row_bytes; },
        [](std::uint32_t) {});
    for (std::int32_t y = 0; y < png.height; ++y) {
      LayOverWhite(rgba.data() + static_cast<std::size_t>(y) * row_bytes, wide, width,
                   target.Row(y));
      target.Done(y);
    }
  }
  // A file cut short after its pixel data decodes, but is still truncated:
  // it must hold its end chunk.
  Check(spng_decode_chunks(context));
  if (std::search(bytes.begin(), bytes.end(), std::begin(kEndChunk), std::end(kEndChunk)) ==
      bytes.end()) {
    throw EInvalidPng("no end chunk: the file is truncated");
  }
}

// Rows written straight into a raster.
class TRasterTarget final : public TRowTarget {
 public:
  explicit TRasterTarget(TBitmap& picture) : picture_(picture) {}
  TColor* Row(std::int32_t y) override { return picture_.Row(y); }
  void Done(std::int32_t) override {}

 private:
  TBitmap& picture_;
};

// Rows written into one row, each handed on once written.
class TStreamTarget final : public TRowTarget {
 public:
  TStreamTarget(std::int32_t width, const TPngRowSink& take_row)
      : row_(static_cast<std::size_t>(width)), take_row_(take_row) {}
  TColor* Row(std::int32_t) override { return row_.data(); }
  void Done(std::int32_t y) override { take_row_(y, row_.data()); }

 private:
  std::vector<TColor> row_;
  const TPngRowSink& take_row_;
};

}  // namespace

TBitmap DecodePng(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget) {
  TOpenedPng png = OpenPng(bytes);
  const rtl::TMemoryReservation staged_share(png.staged_bytes, budget);
  TBitmap picture(png.width, png.height, TBitmap::TUnfilled{}, budget);
  TRasterTarget target(picture);
  DecodeOpened(png, bytes, target);
  return picture;
}

void DecodePngRows(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget,
                   const TPngSizeSink& start, const TPngRowSink& take_row) {
  TOpenedPng png = OpenPng(bytes);
  if (png.Interlaced()) {
    // Its rows come in passes: the whole picture is needed anyway.
    const TBitmap picture = DecodePng(bytes, budget);
    start(picture.Width(), picture.Height());
    for (std::int32_t y = 0; y < picture.Height(); ++y) take_row(y, picture.Row(y));
    return;
  }
  const rtl::TMemoryReservation rows_share(
      png.staged_bytes + std::uint64_t{png.header.width} * sizeof(TColor), budget);
  start(png.width, png.height);
  TStreamTarget target(png.width, take_row);
  DecodeOpened(png, bytes, target);
}

}  // namespace graphics
