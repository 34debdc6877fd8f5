/*
 * Turns the first bytes of a BMP file into a checked Header: the signature, a known info header
 * size, a compression and bit depth that go together, the masks, the palette and a pixel offset
 * past them. For uncompressed files it then checks that every row lies inside the file. Every
 * refusal, including any ByteReader read past the bytes it holds, throws EInvalidGraphic.
 */
#include "platform/graphics/BmpFormat.h"

#include <limits>

#include "platform/graphics/BmpReader.h"

namespace graphics {

void CheckBmpSignature(const std::uint8_t* head, std::size_t size) {
  // An empty file passes, since it is the empty picture; a single byte or any other first pair
  // fails.
  if (size == 0) return;
  if (size < 2 || head[0] != 'B' || head[1] != 'M') bmp::Invalid();
}

namespace bmp {
namespace {

// The masks of a bit-field file: inside the header from 52 bytes on, after
// a 40-byte header otherwise. Returns the offset just past them.
std::uint64_t ReadMasks(const ByteReader& in, std::uint32_t header_size, Header& header) {
  std::uint64_t at = kFileHeaderSize + 40;
  for (auto& mask : header.masks) {
    mask = in.U32(at);
    at += 4;
  }
  // Headers of 52 bytes or more hold the masks themselves, so the tables start past the header.
  // After a 40-byte header the masks follow it, with a fourth one for kAlphaBitFields, so the
  // tables start at 66 or 70.
  if (header_size > 40) return kFileHeaderSize + header_size;
  return header.compression == kAlphaBitFields ? at + 4 : at;
}

Header ReadHeader(const ByteReader& in) {
  Header header;
  header.pixel_offset = in.U32(10);
  std::uint32_t header_size = in.U32(14);
  std::uint64_t palette_at = kFileHeaderSize + std::uint64_t{header_size};
  std::size_t palette_entry = 4;
  std::uint32_t colours_used = 0;
  unsigned planes = 0;

  if (header_size == 12) {  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
    header.width = in.U16(18);
    header.height = in.U16(20);
    planes = in.U16(22);
    header.bits = in.U16(24);
    palette_entry = 3;
  } else if (header_size == 16 || header_size == 40 || header_size == 52 || header_size == 56 ||
             header_size == 64 || header_size == 108 || header_size == 124) {
    header.width = in.I32(18);
    header.height = in.I32(22);
    planes = in.U16(26);
    header.bits = in.U16(28);
    // A 16-byte header ends before the compression field, so its compression stays kRgb.
    if (header_size >= 20) header.compression = in.U32(30);
    if (header_size >= 36) colours_used = in.U32(46);
    bool os2 = header_size == 16 || header_size == 64;
    bool bit_fields = header.compression == kBitFields || header.compression == kAlphaBitFields;
    if (os2 && header.compression > kRle4) Invalid();  // OS/2 Huffman and RLE24
    if (bit_fields) palette_at = ReadMasks(in, header_size, header);
  } else {
    Invalid();
  }

  if (planes != 1 || header.width <= 0 || header.height == 0) Invalid();
  if (header.height < 0) {
    header.top_down = true;
    // The height is 64-bit, so a stored -2147483648 becomes 2147483648, which ReadCheckedHeader
    // then refuses.
    header.height = -header.height;
  }

  switch (header.compression) {
    case kRgb:
      if (header.bits != 1 && header.bits != 4 && header.bits != 8 && header.bits != 16 &&
          header.bits != 24 && header.bits != 32) {
        Invalid();
      }
      break;
    case kRle8:
      if (header.bits != 8) Invalid();
      break;
    case kRle4:
      if (header.bits != 4) Invalid();
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (header.bits != 16 && header.bits != 32) Invalid();
      break;
    default:
      Invalid();
  }
  if (header.compression == kRgb && header.bits == 16) header.masks = {0x7C00, 0x03E0, 0x001F};
  if (header.compression == kRgb && header.bits == 32) {
    header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }

  std::uint64_t tables_end = palette_at;  // past the headers, masks and palette
  if (header.bits <= 8) {
    std::uint32_t full = 1u << header.bits;
    // A count of 0, or more than the bits can index, means a full palette. With 4 bits, a count of
    // 0 gives 16 entries and a count of 5 gives 5, and any index of 5 or more later fails in
    // PaletteColor.
    std::uint32_t count = colours_used == 0 || colours_used > full ? full : colours_used;
    tables_end = palette_at + std::uint64_t{count} * palette_entry;
    if (tables_end > in.Size()) Invalid();
    header.palette.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n) {
      std::uint64_t at = palette_at + std::uint64_t{n} * palette_entry;
      header.palette.push_back({in.U8(at + 2), in.U8(at + 1), in.U8(at)});
    }
  }
  // An offset of 0 means "right after the tables", as other readers take
  // it; any other offset into the headers or the tables would decode them as
  // pixels.
  if (header.pixel_offset == 0) header.pixel_offset = tables_end;
  // An offset at or past the end is refused, so at least one pixel byte exists.
  if (header.pixel_offset < tables_end || header.pixel_offset >= in.Size()) Invalid();
  return header;
}

}  // namespace

Header ReadCheckedHeader(const ByteReader& in) {
  std::uint8_t head[2] = {in.U8(0), in.Size() < 2 ? std::uint8_t{0} : in.U8(1)};
  CheckBmpSignature(head, in.Size() < 2 ? static_cast<std::size_t>(in.Size()) : 2);
  Header header = ReadHeader(in);
  // Only a height negated from the lowest 32-bit value can reach this; widths come from 16-bit or
  // positive 32-bit fields.
  if (header.width > std::numeric_limits<std::int32_t>::max() ||
      header.height > std::numeric_limits<std::int32_t>::max()) {
    Invalid();
  }
  if (!IsRunLength(header)) {
    std::uint64_t row_bytes = RowBytes(header);
    std::uint64_t stride = Stride(header);
    std::uint64_t available = in.Size() - header.pixel_offset;
    // Every row but the last needs its full stride, and the last only its bytes; dividing keeps
    // the test from overflowing. For example, 3 pixels of 24 bits give 9 bytes in a 12-byte
    // stride, so 2 rows need 21 bytes and 20 fail.
    if (available < row_bytes ||
        static_cast<std::uint64_t>(header.height - 1) > (available - row_bytes) / stride) {
      Invalid();
    }
  }
  return header;
}

}  // namespace bmp
}  // namespace graphics
