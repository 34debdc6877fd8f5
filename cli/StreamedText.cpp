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
namespace {

rtl::TReadOnlyFile OpenInputFile(const std::string& path, std::uint64_t budget) {
#if TESSARIN_WITH_SCAN
  return rtl::TReadOnlyFile(path, budget, &scan::CheckPictureSignature);
#else
  return rtl::TReadOnlyFile(path, budget, &graphics::CheckBmpSignature);
#endif
}

bool IsPngFile([[maybe_unused]] rtl::TReadOnlyFile& file) {
#if TESSARIN_WITH_SCAN
  return scan::IsPngFile(file);
#else
  return false;
#endif
}

graphics::TBitmap DecodeWholeFile(rtl::TReadOnlyFile& file, std::uint64_t budget) {
#if TESSARIN_WITH_SCAN
  return scan::DecodePictureFile(file, budget);
#else
  return graphics::DecodeBmpFile(file, budget);
#endif
}

void WriteFromPicture(const graphics::TBitmap& picture, std::int32_t count,
                      grid::TTextEncoding encoding, const grid::TTextSink& write,
                      std::uint64_t budget) {
  graphics::TBitmapRows rows(picture);
  grid::WriteTextPicture(rows, count, encoding, write, budget);
}

}  // namespace

graphics::TBitmap ReadWholePicture(const std::string& input_file, std::uint64_t budget) {
  if (input_file == "-") {
#if TESSARIN_WITH_SCAN
    return scan::DecodePicture(rtl::ReadStandardInput(budget), budget);
#else
    return graphics::DecodeBmp(rtl::ReadStandardInput(budget), budget);
#endif
  }
  rtl::TReadOnlyFile file = OpenInputFile(input_file, budget);
  return DecodeWholeFile(file, budget);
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
    WriteFromPicture(ReadWholePicture("-", budget), count, options.encoding, write, budget);
    return;
  }
  rtl::TReadOnlyFile file = OpenInputFile(options.input_file, budget);
  if (!IsPngFile(file)) {
    if (auto reader = graphics::TBmpPixelReader::Open(file, budget)) {
      grid::WriteTextPicture(*reader, count, options.encoding, write, budget);
      return;
    }
  }
  // Compressed pictures are decoded whole.
  WriteFromPicture(DecodeWholeFile(file, budget), count, options.encoding, write, budget);
}

}  // namespace cli
