#pragma once

// The BMP file format as the readers share it: the headers, where each row
// lies and what the checks that need no pixel refuse. Internal to the BMP
// readers.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/rtl/Errors.h"

namespace graphics::bmp {

constexpr std::size_t kFileHeaderSize = 14;

// Everything a header can ask for lies in the first bytes: the file header,
// the largest info header and a full palette of 4-byte entries.
constexpr std::size_t kHeaderExtent = kFileHeaderSize + 124 + 256 * 4;

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

[[noreturn]] inline void Invalid() { throw rtl::EInvalidGraphic(); }

// Little-endian reads that refuse to look past the end of the file. It may
// hold only the file's first bytes (at least kHeaderExtent of them, or all):
// `file_size` is then the size of the whole.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(bytes, bytes.size()) {}
  ByteReader(std::span<const std::uint8_t> bytes, std::uint64_t file_size)
      : bytes_(bytes), file_size_(file_size) {}

  std::uint8_t U8(std::uint64_t offset) const {
    if (offset >= bytes_.size()) Invalid();
    return bytes_[static_cast<std::size_t>(offset)];
  }
  std::uint16_t U16(std::uint64_t offset) const {
    return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
  }
  std::uint32_t U32(std::uint64_t offset) const {
    return static_cast<std::uint32_t>(U16(offset)) |
           (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
  }
  std::int32_t I32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  std::uint64_t Size() const { return file_size_; }
  const std::uint8_t* At(std::uint64_t offset) const {
    return bytes_.data() + static_cast<std::size_t>(offset);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t file_size_;
};

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool top_down = false;
  unsigned bits = 0;
  std::uint32_t compression = kRgb;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue
  std::vector<TColor> palette;
  std::uint64_t pixel_offset = 0;
};

// The header of a file that is not empty, with every check that needs no
// pixel: the signature, the header itself, and for uncompressed files that
// every row is there, the last one's padding excepted.
Header ReadCheckedHeader(const ByteReader& in);

inline bool IsRunLength(const Header& header) {
  return header.compression == kRle8 || header.compression == kRle4;
}

// Bytes of pixel data in one stored row, and the row's length with its
// padding to a 32-bit boundary.
inline std::uint64_t RowBytes(const Header& header) {
  return (static_cast<std::uint64_t>(header.width) * header.bits + 7) / 8;
}
inline std::uint64_t Stride(const Header& header) { return (RowBytes(header) + 3) / 4 * 4; }

// The stored row (0 = first in the file) that holds picture row y.
inline std::uint64_t StoredRow(const Header& header, std::int64_t y) {
  return static_cast<std::uint64_t>(header.top_down ? y : header.height - 1 - y);
}

inline TColor PaletteColor(const Header& header, unsigned index) {
  if (index >= header.palette.size()) Invalid();
  return header.palette[index];
}

}  // namespace graphics::bmp
