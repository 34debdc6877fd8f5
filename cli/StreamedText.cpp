#include "cli/StreamedText.h"

#include "platform/graphics/BmpReader.h"
#include "platform/graphics/PixelRows.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"
#if TESSARIN_WITH_SCAN
#include "scan/PictureFile.h"
#endif

namespace cli {

graphics::TBitmap DecodeWholePicture(std::span<const std::uint8_t> bytes, std::uint64_t budget) {
#if TESSARIN_WITH_SCAN
  return scan::DecodePicture(bytes, budget);
#else
  return graphics::DecodeBmp(bytes, budget);
#endif
}

bool CanStreamText(const Options& options, std::int32_t count) {
  // Counts below 1 write nothing, or fail where the grid is drawn: those take
  // the whole path, which shows exactly how.
  return count >= 1 && !options.overlay_file && !options.detect && !options.check &&
         !options.invert && !options.glyphs;
}

void StreamTextPicture(const Options& options, std::int32_t count, const grid::TTextSink& write) {
  const std::uint64_t budget = rtl::MemoryBudget();
  if (options.input_file == "-") {
    const graphics::TBitmap picture = DecodeWholePicture(rtl::ReadStandardInput(budget), budget);
    graphics::TBitmapRows rows(picture);
    grid::WriteTextPicture(rows, count, options.encoding, write, budget);
    return;
  }
#if TESSARIN_WITH_SCAN
  const rtl::FirstBytesCheck signature = &scan::CheckPictureSignature;
#else
  const rtl::FirstBytesCheck signature = &graphics::CheckBmpSignature;
#endif
  rtl::TReadOnlyFile file(options.input_file, budget, signature);
  const std::span<const std::uint8_t> head = file.Bytes(0, 2);
  const bool bmp = head.size() < 2 || head[0] != 0x89;  // the signature check let PNG through
  if (bmp) {
    if (auto reader = graphics::TBmpPixelReader::Open(file, budget)) {
      grid::WriteTextPicture(*reader, count, options.encoding, write, budget);
      return;
    }
  }
  // Compressed pictures are decoded whole.
  const graphics::TBitmap picture = DecodeWholePicture(file.Bytes(0, file.Size()), budget);
  graphics::TBitmapRows rows(picture);
  grid::WriteTextPicture(rows, count, options.encoding, write, budget);
}

}  // namespace cli
