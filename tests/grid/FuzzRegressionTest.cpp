// Inputs the fuzz targets once failed on, kept under tests/samples/regressions
// and run through the same checks as the targets make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/graphics/BmpReader.h"
#include "platform/rtl/Errors.h"

namespace {

// Reads each file in one regressions subfolder under the samples directory as raw bytes, one
// string per file. A missing folder gives an empty list, so the test then passes with nothing
// checked. The order is whatever directory_iterator yields.
std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> contents;
  std::filesystem::path dir = std::filesystem::path(TESSARIN_SAMPLES_DIR) / "regressions" / folder;
  if (!std::filesystem::exists(dir)) return contents;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return contents;
}

TEST(FuzzRegressions, CountTextsNameThemselvesInFull) {
  for (const std::string& text : Files("cell_count")) {
    try {
      grid::ParseCellCount(text);
    } catch (const rtl::EConvertError& error) {
      // The message has to quote the whole input between the quotes, including any bytes after the
      // digits.
      EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
    }
  }
}

TEST(FuzzRegressions, PicturesConvertOrFailCleanly) {
  for (const std::string& file : Files("conversion")) {
    // Each sample needs at least its first byte, which holds the count.
    ASSERT_FALSE(file.empty());
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    // The first byte, less 100, is the count: byte 126 gives N = 26, and byte 0 gives -100. The
    // remaining bytes are the BMP.
    std::int32_t count = bytes[0] - 100;
    // Any rtl::Exception counts as a clean failure. Any other exception, or a crash, fails the
    // test.
    try {
      graphics::TDisplaySurface surface;
      grid::ShowPictureWithGrid(surface, graphics::DecodeBmp(bytes.subspan(1), 1u << 20), count);
      grid::GenerateTextCode(surface, std::to_string(count), grid::TTextEncoding::kUtf8Lf);
    } catch (const rtl::Exception&) {
    }
  }
}

}  // namespace
