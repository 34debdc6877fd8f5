#include "platform/graphics/BmpPixelReader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/BmpPixels.h"
#include "platform/graphics/PixelLimit.h"

namespace graphics {

using bmp::Header;
using bmp::Invalid;

std::unique_ptr<TBmpPixelReader> TBmpPixelReader::Open(rtl::TReadOnlyFile& file,
                                                       rtl::TMemoryBudget& budget) {
  if (file.Size() == 0)
    return std::unique_ptr<TBmpPixelReader>(new TBmpPixelReader(file, bmp::Header{}, budget));
  static_assert(bmp::kHeaderExtent <= 4096);
  const std::span<const std::uint8_t> prefix = file.Bytes(0, 4096);
  if (prefix.size() < 4096 && prefix.size() < file.Size()) Invalid();  // shrank since opened
  Header header = bmp::ReadCheckedHeader(bmp::ByteReader(prefix, file.Size()));
  if (bmp::IsRunLength(header)) return nullptr;
  RequireWithinPixelLimit(static_cast<std::uint64_t>(header.width),
                          static_cast<std::uint64_t>(header.height));
  budget.Require(TBitmap::RasterBytes(header.width, header.height));

  // Decoding makes its pixel format's reader next, which refuses bit-field
  // masks that are not contiguous.
  bmp::WithPixelFormat(header, [](const auto&) {});
  std::unique_ptr<TBmpPixelReader> reader(new TBmpPixelReader(file, std::move(header), budget));
  // A palette shorter than the bits can index makes some pixels invalid:
  // every one is looked at, a row at a time, as decoding the whole would.
  const Header& checked = *reader->header_;
  if (checked.bits <= 8 && checked.palette.size() < (std::size_t{1} << checked.bits)) {
    const auto width = static_cast<std::uint32_t>(checked.width);
    bmp::WithPixelFormat(checked, [&](const auto& pixel_at) {
      for (std::int64_t y = 0; y < checked.height; ++y) {
        const std::uint8_t* row =
            reader->StoredRowBytes(bmp::StoredRow(checked, y), 0, bmp::RowBytes(checked));
        for (std::uint32_t x = 0; x < width; ++x) (void)pixel_at(row, x);
      }
    });
  }
  return reader;
}

TBitmap TBmpPixelReader::DecodeAll() {
  const Header& header = *header_;
  TBitmap picture(Width(), Height(), TBitmap::TUnfilled{}, budget_);  // every pixel is written
  if (header.height == 0) return picture;
  const std::uint64_t stride = bmp::Stride(header);
  const std::uint64_t height = static_cast<std::uint64_t>(header.height);
  // Rows are read a batch of about 1 MiB at a time, in file order.
  const std::uint64_t batch = std::max<std::uint64_t>(1, (std::uint64_t{1} << 20) / stride);
  bmp::WithPixelFormat(header, [&](const auto& pixel_at) {
    for (std::uint64_t first = 0; first < height; first += batch) {
      const std::uint64_t rows = std::min(batch, height - first);
      const std::uint8_t* bytes =
          StoredRowBytes(first, 0, stride * (rows - 1) + bmp::RowBytes(header));
      for (std::uint64_t k = 0; k < rows; ++k) {
        bmp::DecodeStoredRow(pixel_at, header, first + k, bytes + stride * k, picture);
      }
    }
  });
  return picture;
}

TBmpPixelReader::TBmpPixelReader(rtl::TReadOnlyFile& file, bmp::Header header,
                                 rtl::TMemoryBudget& budget)
    : file_(file), header_(std::make_unique<bmp::Header>(std::move(header))), budget_(budget) {}

TBmpPixelReader::~TBmpPixelReader() = default;

std::int32_t TBmpPixelReader::Width() const { return static_cast<std::int32_t>(header_->width); }
std::int32_t TBmpPixelReader::Height() const { return static_cast<std::int32_t>(header_->height); }

const std::uint8_t* TBmpPixelReader::StoredRowBytes(std::uint64_t stored_row, std::uint64_t begin,
                                                    std::uint64_t end) {
  const std::uint64_t at = header_->pixel_offset + bmp::Stride(*header_) * stored_row + begin;
  const auto length = static_cast<std::size_t>(end - begin);
  const std::span<const std::uint8_t> bytes = file_.Bytes(at, length);
  if (bytes.size() < length) Invalid();  // the file has shrunk since it was checked
  return bytes.data();
}

void TBmpPixelReader::WillRead(std::span<const std::int32_t> ys, std::int32_t first_x,
                               std::int32_t last_x) {
  const Header& header = *header_;
  const std::uint64_t begin = std::uint64_t{static_cast<std::uint32_t>(first_x)} * header.bits / 8;
  const std::uint64_t end =
      ((std::uint64_t{static_cast<std::uint32_t>(last_x)} + 1) * header.bits + 7) / 8;
  // Rows closer together than the system reads ahead anyway are announced
  // as one stretch: one call in place of one a row.
  constexpr std::uint64_t kJoinedGap = std::uint64_t{128} << 10;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> stretches;  // [from, to) in the file
  for (std::int32_t y : ys) {
    const std::uint64_t from =
        header.pixel_offset + bmp::Stride(header) * bmp::StoredRow(header, y) + begin;
    const std::uint64_t to = from + (end - begin);
    if (!stretches.empty()) {
      auto& [last_from, last_to] = stretches.back();
      const std::uint64_t low = std::min(last_from, from);
      const std::uint64_t high = std::max(last_to, to);
      // Bottom-up files store the rows in reverse, so a stretch grows either way.
      if (high - low <= (last_to - last_from) + (to - from) + kJoinedGap) {
        last_from = low;
        last_to = high;
        continue;
      }
    }
    stretches.emplace_back(from, to);
  }
  for (const auto& [from, to] : stretches) file_.WillRead(from, to - from);
}

void TBmpPixelReader::ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) {
  if (xs.empty()) return;
  const Header& header = *header_;
  // Only the bytes from the first column asked for to the last are read,
  // starting on a whole byte: x_origin is the first pixel of that byte.
  const unsigned per_byte = header.bits < 8 ? 8 / header.bits : 1;
  const auto x_origin = static_cast<std::uint32_t>(xs.front()) / per_byte * per_byte;
  const std::uint64_t begin = std::uint64_t{x_origin} * header.bits / 8;
  const std::uint64_t end =
      ((std::uint64_t{static_cast<std::uint32_t>(xs.back())} + 1) * header.bits + 7) / 8;
  const std::uint8_t* row = StoredRowBytes(bmp::StoredRow(header, y), begin, end);
  bmp::WithPixelFormat(header, [&](const auto& pixel_at) {
    for (std::int32_t x : xs) *out++ = pixel_at(row, static_cast<std::uint32_t>(x) - x_origin);
  });
}

}  // namespace graphics
