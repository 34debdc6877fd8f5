#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpPixelReader.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/JpegRows.h"
#include "platform/graphics/PixelRows.h"
#include "platform/graphics/PngReader.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"

namespace graphics {

// The picture formats read, told by a file's content, never by its name.
enum class TPictureFormat { kBmp, kPng, kJpeg, kWebp };

// The format `head` (a file's first 12 bytes, fewer for a shorter file)
// starts. Anything that is no other format is left to the BMP rules, which
// refuse it.
TPictureFormat PictureFormatOf(std::span<const std::uint8_t> head);

// Throws EInvalidGraphic unless `head`, a file's first bytes (at most two),
// can start a picture of one of the formats (an empty file is the empty BMP).
void CheckPictureSignature(const std::uint8_t* head, std::size_t size);

// A picture of any of the formats held in memory. Throws what its format's
// reader throws: EInvalidGraphic for what is no picture, EInvalidPng,
// EInvalidJpeg or EInvalidWebp for a broken one, EOutOfMemory.
TBitmap DecodePicture(std::span<const std::uint8_t> bytes,
                      rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// A picture named by a path, or standard input for "-": its rows as
// sampling reads them, or the whole picture.
class TPictureInput {
 public:
  // Opens the file (see TReadOnlyFile), refusing by its first bytes what can
  // be no picture. Standard input redirected from a file is opened as that
  // file from where it stands; any other is read whole. Throws EFOpenError,
  // EInvalidGraphic, EOutOfMemory.
  TPictureInput(const std::string& path, rtl::TMemoryBudget& budget);
  ~TPictureInput();
  TPictureInput(const TPictureInput&) = delete;
  TPictureInput& operator=(const TPictureInput&) = delete;

  // The rows sampling reads: an uncompressed BMP file's pixels read where
  // they lie in it, a JPEG file's rows decoded in one pass that keeps only
  // those read (TJpegRows), anything else decoded whole first. Throws what
  // the readers throw.
  TPixelRows& Rows();

  // The whole picture, decoded here (at most once).
  TBitmap TakePicture();
  // The same picture a row at a time from the top, as DecodePngRows hands
  // them: a PNG file's rows as they are decoded, without its whole raster;
  // any other picture's from TakePicture. Instead of TakePicture, not as well.
  void TakeRows(const TPngSizeSink& start, const TPngRowSink& take_row);

  // After the last row is read: throws EFOpenError when the file changed
  // while it was read (see TReadOnlyFile::RequireUnchanged). Standard input
  // read from a pipe was taken whole before: nothing to check.
  void RequireUnchanged() const;

 private:
  // The format the first bytes tell.
  TPictureFormat Format() const;

  rtl::TMemoryBudget* budget_ = nullptr;
  std::unique_ptr<rtl::TReadOnlyFile> file_;
  rtl::THeldBytes standard_input_;
  std::unique_ptr<TBmpPixelReader> sampled_;
  rtl::TFileBytes file_bytes_;  // a compressed file's, while its rows are read
  std::unique_ptr<TJpegRows> jpeg_rows_;
  std::optional<TBitmap> picture_;
  std::unique_ptr<TBitmapRows> picture_rows_;
};

// The whole picture at `path`, or on standard input for "-".
TBitmap ReadPictureFile(const std::string& path, rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// The BMP file at `path` and nothing else: a file of another format is "not
// valid", as the open dialog's pictures are. Throws EFOpenError,
// EInvalidGraphic, EOutOfMemory.
TBitmap ReadBmpFile(const std::string& path, rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace graphics
