#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "render/Font.h"
#include "render/GlyphChoice.h"
#include "render/TextRaster.h"

namespace render {
namespace {

// 1-bit bitmaps for every size from 11 to 16 px, beside the outlines.
constexpr char kUMing[] = "/usr/share/fonts/truetype/arphic/uming.ttc";

// Where ink is in a picture of coverage (0 to 255 a pixel), and what.
struct TInk {
  int left = 0, top = 0, width = 0, height = 0;
  int sum = 0;
  std::vector<int> rows;      // the rows with any ink
  std::vector<int> coverage;  // inside the box, row by row
};

TInk InkOf(int width, int height, const std::function<int(int, int)>& coverage) {
  TInk ink;
  int right = -1, bottom = -1;
  ink.left = width;
  ink.top = height;
  for (int y = 0; y < height; ++y) {
    bool any = false;
    for (int x = 0; x < width; ++x) {
      const int c = coverage(x, y);
      if (c == 0) continue;
      any = true;
      ink.sum += c;
      ink.left = std::min(ink.left, x);
      right = std::max(right, x);
    }
    if (!any) continue;
    ink.rows.push_back(y);
    ink.top = std::min(ink.top, y);
    bottom = y;
  }
  ink.width = right - ink.left + 1;
  ink.height = bottom - ink.top + 1;
  for (int y = ink.top; y <= bottom; ++y) {
    for (int x = ink.left; x <= right; ++x) ink.coverage.push_back(coverage(x, y));
  }
  return ink;
}

// The font read by FreeType alone: each glyph as FreeType's own
// FT_Bitmap_Convert turns it into a byte a pixel.
class TFreeTypeAlone {
 public:
  TFreeTypeAlone() {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, kUMing, 0, &face_), 0);
  }
  TFreeTypeAlone(const TFreeTypeAlone&) = delete;
  TFreeTypeAlone& operator=(const TFreeTypeAlone&) = delete;
  ~TFreeTypeAlone() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }

  // `flags` beside light hinting, as the text view draws.
  TInk Ink(char32_t code_point, int size, FT_Int32 flags, FT_Pixel_Mode expected) {
    EXPECT_EQ(FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)), 0);
    EXPECT_EQ(FT_Load_Char(face_, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | flags), 0);
    EXPECT_EQ(face_->glyph->bitmap.pixel_mode, expected);
    FT_Bitmap bytes;
    FT_Bitmap_Init(&bytes);
    EXPECT_EQ(FT_Bitmap_Convert(library_, &face_->glyph->bitmap, &bytes, 1), 0);
    const int most = bytes.num_grays - 1;
    const TInk ink =
        InkOf(static_cast<int>(bytes.width), static_cast<int>(bytes.rows),
              [&](int x, int y) { return bytes.buffer[y * bytes.pitch + x] * 255 / most; });
    FT_Bitmap_Done(library_, &bytes);
    return ink;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

testing::AssertionResult SamePixels(const TInk& drawn, const TInk& font) {
  if (drawn.width != font.width || drawn.height != font.height) {
    return testing::AssertionFailure()
           << "the ink's box is " << drawn.width << " x " << drawn.height << ", not " << font.width
           << " x " << font.height;
  }
  for (std::size_t i = 0; i < drawn.coverage.size(); ++i) {
    if (std::abs(drawn.coverage[i] - font.coverage[i]) > 1) {
      const auto across = static_cast<std::size_t>(font.width);
      return testing::AssertionFailure()
             << drawn.coverage[i] << ", not " << font.coverage[i] << ", at " << i % across << ","
             << i / across << " of the ink's box";
    }
  }
  return testing::AssertionSuccess();
}

TInk DrawnInk(const TFont& font, char32_t code_point, int size) {
  rtl::TMemoryBudget budget(1 << 24);
  const TGreyPicture picture = RasterizeText(font, {std::u32string(1, code_point)},
                                             {.font_size = static_cast<double>(size)}, budget);
  return InkOf(picture.Width(), picture.Height(),
               [&](int x, int y) { return 255 - picture.Row(y)[x]; });
}

// At these sizes the font's 1-bit bitmaps are drawn, as Chromium draws them:
// read as bytes of grey, their rows came out sheared into each other.
TEST(EmbeddedBitmaps, DrawnAndMeasuredAsTheFontHasThem) {
  if (!std::filesystem::exists(kUMing)) GTEST_SKIP() << kUMing << " is not installed";
  const TFont font = TFont::Open(kUMing);
  TFreeTypeAlone freetype;
  for (int size : {12, 13, 14, 15, 16}) {
    for (char32_t c : {U'\u570B', U'\u4E00'}) {
      SCOPED_TRACE(testing::Message() << size << " px, U+" << std::hex << static_cast<unsigned>(c));
      const TInk bitmap = freetype.Ink(c, size, 0, FT_PIXEL_MODE_MONO);
      const TInk outline = freetype.Ink(c, size, FT_LOAD_NO_BITMAP, FT_PIXEL_MODE_GRAY);
      const TInk drawn = DrawnInk(font, c, size);
      // Where the outlines put ink, give or take the bitmap's own hinting.
      EXPECT_NEAR(drawn.width, outline.width, 2);
      EXPECT_NEAR(drawn.height, outline.height, 2);
      // And the very pixels of the font's bitmap (less the blend's rounding).
      EXPECT_TRUE(SamePixels(drawn, bitmap));
      EXPECT_DOUBLE_EQ(MeasureGlyph(font, c, size).ink, bitmap.sum / 255.0 / (size * size));
      if (c == U'\u4E00') {  // one stroke across
        ASSERT_FALSE(drawn.rows.empty());
        EXPECT_LE(drawn.rows.size(), 3u);
        EXPECT_EQ(drawn.rows.back() - drawn.rows.front() + 1, static_cast<int>(drawn.rows.size()));
        EXPECT_GE(drawn.width, size - 3);
      }
    }
  }
}

}  // namespace
}  // namespace render
