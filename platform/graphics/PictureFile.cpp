/*
 * Tells a picture's format by its first bytes and serves it either whole or as rows for sampling.
 * TPictureInput holds an open file, or standard input's bytes, and Rows makes one row reader on
 * its first call and returns that same reader afterwards. TakePicture decodes the whole picture,
 * and TakeRows streams a PNG's rows. After reading from a file, both check that it did not change.
 */
#include "platform/graphics/PictureFile.h"

#include "platform/graphics/JpegReader.h"
#include "platform/graphics/PngReader.h"
#include "platform/graphics/WebpReader.h"
#include "platform/rtl/FileAccess.h"

namespace graphics {
namespace {

// Covers PNG's eight-byte signature; a shorter file gives all it has.
constexpr std::size_t kHeadBytes = 12;

TBitmap DecodeAs(TPictureFormat format, std::span<const std::uint8_t> bytes,
                 rtl::TMemoryBudget& budget) {
  switch (format) {
    case TPictureFormat::kPng:
      return DecodePng(bytes, budget);
    case TPictureFormat::kJpeg:
      return DecodeJpeg(bytes, budget);
    case TPictureFormat::kWebp:
      return DecodeWebp(bytes, budget);
    case TPictureFormat::kBmp:
      break;
  }
  // Anything not matched reaches the BMP decoder, which refuses what is no BMP.
  return DecodeBmp(bytes, budget);
}

}  // namespace

TPictureFormat PictureFormatOf(std::span<const std::uint8_t> head) {
  if (HasPngSignature(head)) return TPictureFormat::kPng;
  if (HasJpegSignature(head)) return TPictureFormat::kJpeg;
  if (HasWebpSignature(head)) return TPictureFormat::kWebp;
  return TPictureFormat::kBmp;
}

// Only two bytes are tested here, so PictureFormatOf still sorts the file by its fuller tests
// later.
void CheckPictureSignature(const std::uint8_t* head, std::size_t size) {
  if (size >= 2) {
    if (head[0] == 0x89 && head[1] == 'P') return;   // PNG
    if (head[0] == 0xFF && head[1] == 0xD8) return;  // JPEG
    if (head[0] == 'R' && head[1] == 'I') return;    // WebP's RIFF
  }
  CheckBmpSignature(head, size);
}

TBitmap DecodePicture(std::span<const std::uint8_t> bytes, rtl::TMemoryBudget& budget) {
  // For a 5-byte input, the head is all 5 bytes.
  return DecodeAs(PictureFormatOf(bytes.first(std::min(bytes.size(), kHeadBytes))), bytes, budget);
}

TPictureInput::TPictureInput(const std::string& path, rtl::TMemoryBudget& budget)
    : budget_(&budget) {
  if (path == "-") {
    // Redirected from a file, it is read as that file is; a pipe is read
    // through once, whole.
    file_ = rtl::TReadOnlyFile::StandardInput(budget, &CheckPictureSignature);
    if (!file_) standard_input_ = rtl::ReadStandardInput(budget, &CheckPictureSignature);
  } else {
    file_ = std::make_unique<rtl::TReadOnlyFile>(path, budget, &CheckPictureSignature);
  }
}

TPictureInput::~TPictureInput() = default;

TPictureFormat TPictureInput::Format() const {
  return file_ ? PictureFormatOf(file_->Bytes(0, kHeadBytes))
               : PictureFormatOf(std::span(standard_input_.bytes)
                                     .first(std::min(standard_input_.bytes.size(), kHeadBytes)));
}

TPixelRows& TPictureInput::Rows() {
  // A reader made by an earlier call is returned again and never replaced.
  if (sampled_) return *sampled_;
  if (picture_rows_) return *picture_rows_;
  if (jpeg_rows_) return *jpeg_rows_;
  const TPictureFormat format = Format();
  // Only a file is read in place; standard input, or a BMP the pixel reader declines with null, is
  // decoded whole below.
  if (file_ && format == TPictureFormat::kBmp) {
    sampled_ = TBmpPixelReader::Open(*file_, *budget_);
    if (sampled_) return *sampled_;
  }
  if (format == TPictureFormat::kJpeg) {
    // Kept in file_bytes_ because TJpegRows holds only a span over them.
    if (file_) file_bytes_ = file_->ReadAll();
    const std::span<const std::uint8_t> bytes =
        file_ ? file_bytes_.Span() : std::span<const std::uint8_t>(standard_input_.bytes);
    jpeg_rows_ = TJpegRows::Open(bytes, *budget_);
    // Null for inks or a turning orientation, which are decoded whole instead.
    if (jpeg_rows_) return *jpeg_rows_;
    picture_ = DecodeJpeg(bytes, *budget_);
    // The decoded picture no longer needs the file's bytes, so they are released.
    file_bytes_ = rtl::TFileBytes();
    picture_rows_ = std::make_unique<TBitmapRows>(*picture_);
    return *picture_rows_;
  }
  // Other pictures are decoded whole.
  picture_ = TakePicture();
  picture_rows_ = std::make_unique<TBitmapRows>(*picture_);
  return *picture_rows_;
}

TBitmap TPictureInput::TakePicture() {
  // A picture already decoded by Rows is moved out instead of being decoded again.
  if (picture_) return std::move(*picture_);
  if (!file_) return DecodePicture(standard_input_.bytes, *budget_);
  const TPictureFormat format = PictureFormatOf(file_->Bytes(0, kHeadBytes));
  TBitmap picture = format == TPictureFormat::kBmp ? DecodeBmpFile(*file_, *budget_)
                                                   : DecodeAs(format, file_->ReadAll(), *budget_);
  // Checked after decoding, so a file that changed while it was read throws instead of being
  // returned.
  file_->RequireUnchanged();
  return picture;
}

void TPictureInput::TakeRows(const TPngSizeSink& start, const TPngRowSink& take_row) {
  const TPictureFormat format = Format();
  // Streams only if Rows has not already decoded the picture; standard input has no file to
  // recheck.
  if (!picture_ && format == TPictureFormat::kPng) {
    if (!file_) return DecodePngRows(standard_input_.bytes, *budget_, start, take_row);
    DecodePngRows(file_->ReadAll(), *budget_, start, take_row);
    file_->RequireUnchanged();
    return;
  }
  // Any other picture is decoded whole, then handed over in the same start-then-rows order.
  const TBitmap picture = TakePicture();
  start(picture.Width(), picture.Height());
  for (std::int32_t y = 0; y < picture.Height(); ++y) take_row(y, picture.Row(y));
}

void TPictureInput::RequireUnchanged() const {
  if (file_) file_->RequireUnchanged();
}

TBitmap ReadPictureFile(const std::string& path, rtl::TMemoryBudget& budget) {
  return TPictureInput(path, budget).TakePicture();
}

TBitmap ReadBmpFile(const std::string& path, rtl::TMemoryBudget& budget) {
  // CheckBmpSignature refuses other formats by their first bytes before any decoding.
  rtl::TReadOnlyFile file(path, budget, &CheckBmpSignature);
  return DecodeBmpFile(file, budget);
}

}  // namespace graphics
