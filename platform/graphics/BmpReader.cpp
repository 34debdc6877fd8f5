#include "platform/graphics/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/Errors.h"

namespace graphics {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

[[noreturn]] void Invalid() { throw rtl::EInvalidGraphic(); }

// Everything a header can ask for lies in the first bytes: the file header,
// the largest info header and a full palette of 4-byte entries.
constexpr std::size_t kHeaderExtent = kFileHeaderSize + 124 + 256 * 4;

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

// The masks of a bit-field file: inside the header from 52 bytes on, after
// a 40-byte header otherwise. Returns the offset just past them.
std::uint64_t ReadMasks(const ByteReader& in, std::uint32_t header_size, Header& header) {
  std::uint64_t at = kFileHeaderSize + 40;
  for (auto& mask : header.masks) {
    mask = in.U32(at);
    at += 4;
  }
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
  if (header.pixel_offset < tables_end || header.pixel_offset >= in.Size()) Invalid();
  return header;
}

// Bytes of pixel data in one stored row, and the row's length with its
// padding to a 32-bit boundary.
std::uint64_t RowBytes(const Header& header) {
  return (static_cast<std::uint64_t>(header.width) * header.bits + 7) / 8;
}
std::uint64_t Stride(const Header& header) { return (RowBytes(header) + 3) / 4 * 4; }

TColor PaletteColor(const Header& header, unsigned index) {
  if (index >= header.palette.size()) Invalid();
  return header.palette[index];
}

// The pixel formats of uncompressed rows: each reads pixel x of a stored
// row. Whole-picture decoding and sampling both read through these.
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

// The stored row (0 = first in the file) that holds picture row y.
std::uint64_t StoredRow(const Header& header, std::int64_t y) {
  return static_cast<std::uint64_t>(header.top_down ? y : header.height - 1 - y);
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

void DecodeUncompressed(const ByteReader& in, const Header& header, TBitmap& picture) {
  const std::uint64_t stride = Stride(header);
  WithPixelFormat(header, [&](const auto& pixel_at) {
    for (std::uint64_t stored = 0; stored < static_cast<std::uint64_t>(header.height); ++stored) {
      DecodeStoredRow(pixel_at, header, stored, in.At(header.pixel_offset + stride * stored),
                      picture);
    }
  });
}

// RLE8 and RLE4: runs and absolute stretches of palette indices, with escapes
// for end of line, end of bitmap and a delta jump. Rows count from the bottom
// unless the picture is stored top-down. Checks the whole stream as it goes
// and hands each pixel inside the picture to `put(x, y, colour)`; with a
// `put` that does nothing it checks a stream in time bounded by its length,
// before any raster is made for it.
template <typename Put>
void WalkRunLength(const ByteReader& in, const Header& header, Put&& put) {
  const bool four_bit = header.compression == kRle4;
  const std::int64_t width = header.width;
  const std::int64_t height = header.height;
  std::int64_t x = 0, row = 0;
  std::uint64_t at = header.pixel_offset;

  auto pixel = [&](unsigned index) {
    TColor color = PaletteColor(header, index);
    if (row >= height) Invalid();  // runs past the picture
    // Writers encode a row's padding too: pixels right of the picture are
    // dropped, as other readers drop them.
    if (x >= width) return;
    std::int64_t y = header.top_down ? row : height - 1 - row;
    put(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), color);
    ++x;
  };

  while (true) {
    if (at >= in.Size()) {
      if (row >= height) return;  // every row ended; the end marker is missing
      Invalid();
    }
    unsigned count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    if (count > 0) {  // a run of `count` pixels
      for (unsigned n = 0; n < count; ++n) {
        pixel(four_bit ? (n % 2 == 0 ? value >> 4 : value & 0xF) : value);
      }
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++row;
        break;  // end of line
      case 1:
        return;  // end of bitmap
      case 2:    // delta
        x += in.U8(at);
        row += in.U8(at + 1);
        at += 2;
        break;
      default: {  // `value` literal pixels, padded to a 16-bit boundary
        std::uint64_t bytes = four_bit ? (value + 1u) / 2 : value;
        if (at + bytes > in.Size()) Invalid();
        for (unsigned n = 0; n < value; ++n) {
          unsigned byte = in.U8(at + (four_bit ? n / 2 : n));
          pixel(four_bit ? (n % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
        }
        at += (bytes + 1) / 2 * 2;
      }
    }
  }
}

}  // namespace

void CheckBmpSignature(const std::uint8_t* head, std::size_t size) {
  if (size == 0) return;
  if (size < 2 || head[0] != 'B' || head[1] != 'M') Invalid();
}

namespace {

bool IsRunLength(const Header& header) {
  return header.compression == kRle8 || header.compression == kRle4;
}

// The header of a file that is not empty, with every check that needs no
// pixel: the signature, the header itself, and for uncompressed files that
// every row is there, the last one's padding excepted.
Header ReadCheckedHeader(const ByteReader& in) {
  std::uint8_t head[2] = {in.U8(0), in.Size() < 2 ? std::uint8_t{0} : in.U8(1)};
  CheckBmpSignature(head, in.Size() < 2 ? static_cast<std::size_t>(in.Size()) : 2);
  Header header = ReadHeader(in);
  if (header.width > std::numeric_limits<std::int32_t>::max() ||
      header.height > std::numeric_limits<std::int32_t>::max()) {
    Invalid();
  }
  if (!IsRunLength(header)) {
    std::uint64_t row_bytes = RowBytes(header);
    std::uint64_t stride = Stride(header);
    std::uint64_t available = in.Size() - header.pixel_offset;
    if (available < row_bytes ||
        static_cast<std::uint64_t>(header.height - 1) > (available - row_bytes) / stride) {
      Invalid();
    }
  }
  return header;
}

}  // namespace

TBitmap DecodeBmp(std::span<const std::uint8_t> bytes, std::uint64_t budget) {
  if (bytes.empty()) return TBitmap();
  ByteReader in(bytes);
  Header header = ReadCheckedHeader(in);
  const bool run_length = IsRunLength(header);
  // A small stream can claim a huge picture: it is checked whole before a
  // raster is made for it, so an invalid one costs no more than its length.
  if (run_length) WalkRunLength(in, header, [](std::int32_t, std::int32_t, TColor) {});
  rtl::RequireWithinBudget(TBitmap::RasterBytes(header.width, header.height), budget);

  const auto width = static_cast<std::int32_t>(header.width);
  const auto height = static_cast<std::int32_t>(header.height);
  if (run_length) {
    // Pixels the stream skips stay white.
    TBitmap picture(width, height, clWhite);
    WalkRunLength(in, header, [&picture](std::int32_t x, std::int32_t y, TColor color) {
      picture.SetPixel(x, y, color);
    });
    return picture;
  }
  TBitmap picture(width, height, TBitmap::TUnfilled{});  // every pixel is written
  DecodeUncompressed(in, header, picture);
  return picture;
}

class TBmpPixelReader::THeader : public Header {
 public:
  explicit THeader(Header header) : Header(std::move(header)) {}
};

std::unique_ptr<TBmpPixelReader> TBmpPixelReader::Open(rtl::TReadOnlyFile& file,
                                                       std::uint64_t budget) {
  if (file.Size() == 0)
    return std::unique_ptr<TBmpPixelReader>(new TBmpPixelReader(file, THeader(Header{})));
  static_assert(kHeaderExtent <= 4096);
  const std::span<const std::uint8_t> prefix = file.Bytes(0, 4096);
  if (prefix.size() < 4096 && prefix.size() < file.Size()) Invalid();  // shrank since opened
  Header header = ReadCheckedHeader(ByteReader(prefix, file.Size()));
  if (IsRunLength(header)) return nullptr;
  rtl::RequireWithinBudget(TBitmap::RasterBytes(header.width, header.height), budget);

  // Decoding makes its pixel format's reader next, which refuses bit-field
  // masks that are not contiguous.
  WithPixelFormat(header, [](const auto&) {});
  std::unique_ptr<TBmpPixelReader> reader(new TBmpPixelReader(file, THeader(std::move(header))));
  // A palette shorter than the bits can index makes some pixels invalid:
  // every one is looked at, a row at a time, as decoding the whole would.
  const THeader& checked = *reader->header_;
  if (checked.bits <= 8 && checked.palette.size() < (std::size_t{1} << checked.bits)) {
    const auto width = static_cast<std::uint32_t>(checked.width);
    WithPixelFormat(checked, [&](const auto& pixel_at) {
      for (std::int64_t y = 0; y < checked.height; ++y) {
        const std::uint8_t* row =
            reader->StoredRowBytes(StoredRow(checked, y), 0, RowBytes(checked));
        for (std::uint32_t x = 0; x < width; ++x) (void)pixel_at(row, x);
      }
    });
  }
  return reader;
}

TBitmap TBmpPixelReader::DecodeAll() {
  const THeader& header = *header_;
  TBitmap picture(Width(), Height(), TBitmap::TUnfilled{});  // every pixel is written
  if (header.height == 0) return picture;
  const std::uint64_t stride = Stride(header);
  const std::uint64_t height = static_cast<std::uint64_t>(header.height);
  // Rows are read a batch of about 1 MiB at a time, in file order.
  const std::uint64_t batch = std::max<std::uint64_t>(1, (std::uint64_t{1} << 20) / stride);
  WithPixelFormat(header, [&](const auto& pixel_at) {
    for (std::uint64_t first = 0; first < height; first += batch) {
      const std::uint64_t rows = std::min(batch, height - first);
      const std::uint8_t* bytes = StoredRowBytes(first, 0, stride * (rows - 1) + RowBytes(header));
      for (std::uint64_t k = 0; k < rows; ++k) {
        DecodeStoredRow(pixel_at, header, first + k, bytes + stride * k, picture);
      }
    }
  });
  return picture;
}

TBitmap DecodeBmpFile(rtl::TReadOnlyFile& file, std::uint64_t budget) {
  if (auto reader = TBmpPixelReader::Open(file, budget)) return reader->DecodeAll();
  return DecodeBmp(file.ReadAll(), budget);  // run-length: checked and decoded whole
}

TBmpPixelReader::TBmpPixelReader(rtl::TReadOnlyFile& file, THeader header)
    : file_(file), header_(std::make_unique<THeader>(std::move(header))) {}

TBmpPixelReader::~TBmpPixelReader() = default;

std::int32_t TBmpPixelReader::Width() const { return static_cast<std::int32_t>(header_->width); }
std::int32_t TBmpPixelReader::Height() const { return static_cast<std::int32_t>(header_->height); }

const std::uint8_t* TBmpPixelReader::StoredRowBytes(std::uint64_t stored_row, std::uint64_t begin,
                                                    std::uint64_t end) {
  const std::uint64_t at = header_->pixel_offset + Stride(*header_) * stored_row + begin;
  const auto length = static_cast<std::size_t>(end - begin);
  const std::span<const std::uint8_t> bytes = file_.Bytes(at, length);
  if (bytes.size() < length) Invalid();  // the file has shrunk since it was checked
  return bytes.data();
}

void TBmpPixelReader::WillRead(std::span<const std::int32_t> ys, std::int32_t first_x,
                               std::int32_t last_x) {
  const THeader& header = *header_;
  const std::uint64_t begin = std::uint64_t{static_cast<std::uint32_t>(first_x)} * header.bits / 8;
  const std::uint64_t end =
      ((std::uint64_t{static_cast<std::uint32_t>(last_x)} + 1) * header.bits + 7) / 8;
  for (std::int32_t y : ys) {
    file_.WillRead(header_->pixel_offset + Stride(header) * StoredRow(header, y) + begin,
                   end - begin);
  }
}

void TBmpPixelReader::ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) {
  if (xs.empty()) return;
  const THeader& header = *header_;
  // Only the bytes from the first column asked for to the last are read,
  // starting on a whole byte: x_origin is the first pixel of that byte.
  const unsigned per_byte = header.bits < 8 ? 8 / header.bits : 1;
  const auto x_origin = static_cast<std::uint32_t>(xs.front()) / per_byte * per_byte;
  const std::uint64_t begin = std::uint64_t{x_origin} * header.bits / 8;
  const std::uint64_t end =
      ((std::uint64_t{static_cast<std::uint32_t>(xs.back())} + 1) * header.bits + 7) / 8;
  const std::uint8_t* row = StoredRowBytes(StoredRow(header, y), begin, end);
  WithPixelFormat(header, [&](const auto& pixel_at) {
    for (std::int32_t x : xs) *out++ = pixel_at(row, static_cast<std::uint32_t>(x) - x_origin);
  });
}

}  // namespace graphics
