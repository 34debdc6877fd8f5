/*
 * Writes a TBitmap as a 24-bit uncompressed BMP: a 14-byte file header, then a 40-byte info
 * header, then the rows as blue, green and red bytes padded to four, the bottom row first. The
 * file size is checked against the 32-bit size fields and the process budget before the zeroed
 * buffer is made, so header fields that are never written stay zero.
 */
#include "platform/graphics/BmpWriter.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/MemoryBudget.h"

namespace graphics {
namespace {

// Stores the low 16 bits of value least significant byte first, the order of every BMP field.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  PutU16(out, at, value & 0xFFFF);
  PutU16(out, at + 2, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap& picture) {
  constexpr std::size_t kHeaders = 14 + 40;
  const auto width = static_cast<std::uint64_t>(picture.Width());
  const auto height = static_cast<std::uint64_t>(picture.Height());
  // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to 16.
  const std::uint64_t stride = (width * 3 + 3) / 4 * 4;
  const std::uint64_t file_size = kHeaders + stride * height;
  // The format's size fields are 32 bits wide.
  if (file_size > 0xFFFFFFFFu) throw rtl::EOutOfMemory();
  rtl::ProcessBudget().Require(file_size);

  std::vector<std::uint8_t> out(static_cast<std::size_t>(file_size), 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(file_size));
  PutU32(out, 10, kHeaders);
  PutU32(out, 14, 40);
  PutU32(out, 18, static_cast<std::uint32_t>(width));
  PutU32(out, 22, static_cast<std::uint32_t>(height));
  PutU16(out, 26, 1);   // planes
  PutU16(out, 28, 24);  // bits per pixel
  PutU32(out, 34, static_cast<std::uint32_t>(stride * height));
  PutU32(out, 38, 2835);  // 72 dots per inch
  PutU32(out, 42, 2835);

  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    // Picture row y goes to file row height - 1 - y, so the top row is stored last: with height 3,
    // row 0 starts at 54 + 2 * stride.
    std::size_t at =
        kHeaders + static_cast<std::size_t>(height - 1 - static_cast<std::uint64_t>(y)) *
                       static_cast<std::size_t>(stride);
    const TColor* row = picture.Row(y);
    for (std::int32_t x = 0; x < picture.Width(); ++x, at += 3) {
      out[at] = row[x].blue;
      out[at + 1] = row[x].green;
      out[at + 2] = row[x].red;
    }
  }
  return out;
}

}  // namespace graphics
