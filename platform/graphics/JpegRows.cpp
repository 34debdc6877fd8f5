#include "platform/graphics/JpegRows.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegMarkers.h"
#include "platform/graphics/JpegReader.h"
#include "platform/graphics/PictureErrors.h"

namespace graphics {
namespace {

// libjpeg reports errors by calling back; they return here by longjmp, over
// its C frames only, and become exceptions once out of them. Warnings (a
// truncated or corrupt file, whose missing pixels it would invent) count as
// errors, as DecodeJpeg counts them.
struct TErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  // Off while only the header is looked at, as DecodeJpeg's first look
  // does: a warning there stops the decode that follows instead.
  bool stop_on_warning;
};

[[noreturn]] void StopWithMessage(j_common_ptr decoder) {
  auto* errors = reinterpret_cast<TErrorManager*>(decoder->err);
  (*decoder->err->format_message)(decoder, errors->message);
  std::longjmp(errors->jump, 1);
}

void EmitMessage(j_common_ptr decoder, int level) {
  // A warning; trace messages are ignored.
  if (level < 0 && reinterpret_cast<TErrorManager*>(decoder->err)->stop_on_warning) {
    StopWithMessage(decoder);
  }
}

// A decompressor that is destroyed on every way out.
struct TDecoder {
  jpeg_decompress_struct info{};
  TErrorManager errors{};
  explicit TDecoder(bool stop_on_warning) {
    errors.stop_on_warning = stop_on_warning;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &StopWithMessage;
    errors.manager.emit_message = &EmitMessage;
  }
  ~TDecoder() { jpeg_destroy_decompress(&info); }
  TDecoder(const TDecoder&) = delete;
  TDecoder& operator=(const TDecoder&) = delete;
};

// Opens `bytes` and reads the header, set to give RGB rows as DecodeJpeg's
// decoder gives them. False when libjpeg stopped (the reason in `message`).
// Only C objects live in this frame, so nothing is skipped by the jump.
// A datastream of tables alone reads as a picture of no size, as DecodeJpeg's
// first look reads it.
bool ReadHeader(TDecoder& decoder, std::span<const std::uint8_t> bytes) {
  if (setjmp(decoder.errors.jump) != 0) return false;
  jpeg_create_decompress(&decoder.info);
  jpeg_mem_src(&decoder.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&decoder.info, FALSE) == JPEG_HEADER_TABLES_ONLY) {
    decoder.info.image_width = 0;
    decoder.info.image_height = 0;
  }
  return true;
}

bool StartRgb(TDecoder& decoder) {
  if (setjmp(decoder.errors.jump) != 0) return false;
  decoder.info.out_color_space = JCS_EXT_RGB;
  decoder.info.dct_method = JDCT_ISLOW;
  decoder.info.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&decoder.info);
  return true;
}

// Decodes every row, the kept ones (`kept`, ascending) into `kept_pixels`
// and the others into `scratch`, then reads to the end of the file. Rows
// are not skipped (jpeg_skip_scanlines): with fancy upsampling, rows read
// after a skip within the picture's first rows came out otherwise than when
// every row is decoded.
bool DecodeAllRows(TDecoder& decoder, const std::int32_t* kept, std::size_t kept_count,
                   std::uint8_t* kept_pixels, std::uint8_t* scratch, std::size_t row_bytes) {
  if (setjmp(decoder.errors.jump) != 0) return false;
  jpeg_decompress_struct& info = decoder.info;
  std::size_t next = 0;  // the next kept row's place in `kept`
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    const bool keep = next < kept_count && static_cast<JDIMENSION>(kept[next]) == y;
    JSAMPROW row = keep ? kept_pixels + next * row_bytes : scratch;
    jpeg_read_scanlines(&info, &row, 1);
    if (keep) ++next;
  }
  jpeg_finish_decompress(&info);
  return true;
}

[[noreturn]] void Refuse(const TDecoder& decoder) { throw EInvalidJpeg(decoder.errors.message); }

}  // namespace

std::unique_ptr<TJpegRows> TJpegRows::Open(std::span<const std::uint8_t> bytes,
                                           rtl::TMemoryBudget& budget) {
  // The header as the whole decode reads it first, so both refuse alike.
  const TJpegHeader header = ReadJpegHeader(bytes);
  const TJpegMarkers markers = ReadJpegMarkers(bytes);
  if (header.inks || markers.orientation != 1) return nullptr;
  TDecoder decoder(/*stop_on_warning=*/false);
  if (!ReadHeader(decoder, bytes)) Refuse(decoder);
  const jpeg_decompress_struct& info = decoder.info;
  if (info.image_width != static_cast<JDIMENSION>(header.width) ||
      info.image_height != static_cast<JDIMENSION>(header.height)) {
    throw EInvalidJpeg("the header reads two ways");
  }
  const auto width = static_cast<std::int32_t>(info.image_width);
  const auto height = static_cast<std::int32_t>(info.image_height);
  // As for the whole picture: its raster must fit, and a progressive file's
  // coefficients (2 bytes each, for up to three full-size components) are
  // held while it decodes.
  const std::uint64_t pixels = std::uint64_t{info.image_width} * info.image_height;
  const std::uint64_t coefficient_bytes =
      markers.progressive ? rtl::SaturatingProduct({pixels, 3, 2}) : 0;
  const std::uint64_t raster_bytes = TBitmap::RasterBytes(width, height);
  budget.Require(raster_bytes > UINT64_MAX - coefficient_bytes ? UINT64_MAX
                                                               : raster_bytes + coefficient_bytes);
  return std::unique_ptr<TJpegRows>(new TJpegRows(bytes, budget, width, height, coefficient_bytes));
}

TJpegRows::TJpegRows(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget,
                     std::int32_t width, std::int32_t height, std::uint64_t decoder_bytes)
    : bytes_(bytes),
      budget_(budget),
      width_(width),
      height_(height),
      decoder_bytes_(decoder_bytes) {}

TJpegRows::~TJpegRows() = default;

void TJpegRows::Decode(std::vector<std::int32_t> kept_rows) {
  decoded_ = true;
  const std::size_t row_pixels = static_cast<std::size_t>(width_);
  kept_share_ = budget_.Reserve(rtl::SaturatingProduct({kept_rows.size(), row_pixels, 3}));
  const rtl::TMemoryReservation decoder_share = budget_.Reserve(decoder_bytes_);
  kept_rows_ = std::move(kept_rows);
  kept_pixels_.resize(kept_rows_.size() * row_pixels);
  static_assert(sizeof(TColor) == 3);  // red, green, blue: the decoder's JCS_EXT_RGB
  std::vector<std::uint8_t> scratch(row_pixels * 3);
  TDecoder decoder(/*stop_on_warning=*/true);
  if (!ReadHeader(decoder, bytes_) || !StartRgb(decoder) ||
      !DecodeAllRows(decoder, kept_rows_.data(), kept_rows_.size(),
                     reinterpret_cast<std::uint8_t*>(kept_pixels_.data()), scratch.data(),
                     row_pixels * 3)) {
    Refuse(decoder);
  }
}

void TJpegRows::WillRead(std::span<const std::int32_t> ys, std::int32_t, std::int32_t) {
  if (decoded_) return;
  // Each row once, in order, inside the picture: the pass takes them so.
  std::vector<std::int32_t> rows;
  for (std::int32_t y : ys) {
    if (y >= 0 && y < height_) rows.push_back(y);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  Decode(std::move(rows));
}

void TJpegRows::ReadPixels(std::int32_t y, std::span<const std::int32_t> xs, TColor* out) {
  if (!decoded_) {
    std::vector<std::int32_t> every_row(static_cast<std::size_t>(height_));
    for (std::int32_t k = 0; k < height_; ++k) every_row[static_cast<std::size_t>(k)] = k;
    Decode(std::move(every_row));
  }
  const auto kept = std::lower_bound(kept_rows_.begin(), kept_rows_.end(), y);
  if (kept == kept_rows_.end() || *kept != y) {
    // A row that was not announced: the pass is over, so decode again, all.
    decoded_ = false;
    kept_rows_.clear();
    kept_pixels_.clear();
    kept_share_ = rtl::TMemoryReservation();
    ReadPixels(y, xs, out);
    return;
  }
  const TColor* row = kept_pixels_.data() + static_cast<std::size_t>(kept - kept_rows_.begin()) *
                                                static_cast<std::size_t>(width_);
  for (std::int32_t x : xs) *out++ = row[x];
}

}  // namespace graphics
