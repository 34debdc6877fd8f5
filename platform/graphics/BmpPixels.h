#pragma once

// The pixel formats of uncompressed BMP rows: each reads pixel x of a stored
// row. Whole-picture decoding and sampling both read through these.
// Internal to the BMP readers.

#include <array>
#include <bit>
#include <cstdint>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"

namespace graphics::bmp {

// One colour channel of a bit-field pixel.
class Channel {
 public:
  Channel() = default;
  // Throws for a mask whose bits are not contiguous.
  explicit Channel(std::uint32_t mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    std::uint32_t bits = mask >> shift_;
    if ((bits & (bits + 1)) != 0) Invalid();
    width_ = std::popcount(bits);
    mask_ = mask;
  }

  std::uint8_t Extract(std::uint32_t pixel) const {
    if (width_ == 0) return 0;
    std::uint32_t value = (pixel & mask_) >> shift_;
    if (width_ >= 8) return static_cast<std::uint8_t>(value >> (width_ - 8));
    // Repeat the bits until there are eight: 5 bits abcde -> abcdeabc.
    std::uint32_t wide = 0;
    for (int filled = 0; filled < 8; filled += width_) wide = (wide << width_) | value;
    int excess = ((8 + width_ - 1) / width_) * width_ - 8;
    return static_cast<std::uint8_t>(wide >> excess);
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int width_ = 0;
};

struct Rgb24Pixels {
  TColor operator()(const std::uint8_t* row, std::uint32_t x) const {
    const std::uint8_t* src = row + std::size_t{3} * x;
    return {src[2], src[1], src[0]};
  }
};

struct BitFieldPixels {  // 16 and 32 bits
  explicit BitFieldPixels(const Header& file_header)
      : channels{Channel(file_header.masks[0]), Channel(file_header.masks[1]),
                 Channel(file_header.masks[2])},
        step(file_header.bits / 8) {}
  TColor operator()(const std::uint8_t* row, std::uint32_t x) const {
    const std::uint8_t* src = row + std::size_t{step} * x;
    std::uint32_t pixel = std::uint32_t{src[0]} | (std::uint32_t{src[1]} << 8);
    if (step == 4) pixel |= (std::uint32_t{src[2]} << 16) | (std::uint32_t{src[3]} << 24);
    return {channels[0].Extract(pixel), channels[1].Extract(pixel), channels[2].Extract(pixel)};
  }
  std::array<Channel, 3> channels;
  unsigned step;
};

struct PalettePixels {  // 1, 4 or 8 bits: indices, most significant bits first
  explicit PalettePixels(const Header& file_header)
      : header(file_header), per_byte(8 / file_header.bits), mask((1u << file_header.bits) - 1) {}
  TColor operator()(const std::uint8_t* row, std::uint32_t x) const {
    unsigned byte = row[x / per_byte];
    unsigned slot = per_byte - 1 - x % per_byte;
    return PaletteColor(header, (byte >> (slot * header.bits)) & mask);
  }
  const Header& header;
  unsigned per_byte;
  unsigned mask;
};

// Calls `visit` with the reader of the header's pixel format.
template <typename Visit>
void WithPixelFormat(const Header& header, Visit&& visit) {
  switch (header.bits) {
    case 24:
      visit(Rgb24Pixels{});
      return;
    case 16:
    case 32:
      visit(BitFieldPixels(header));
      return;
    default:
      visit(PalettePixels(header));
  }
}

// Decodes stored row `stored` from `src` into its row of the picture.
template <typename PixelAt>
void DecodeStoredRow(const PixelAt& pixel_at, const Header& header, std::uint64_t stored,
                     const std::uint8_t* src, TBitmap& picture) {
  TColor* out =
      picture.Row(static_cast<std::int32_t>(StoredRow(header, static_cast<std::int64_t>(stored))));
  const auto width = static_cast<std::uint32_t>(picture.Width());
  for (std::uint32_t x = 0; x < width; ++x) out[x] = pixel_at(src, x);
}

}  // namespace graphics::bmp
