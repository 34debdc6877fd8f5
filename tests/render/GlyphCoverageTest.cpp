/*
 * Checks CoverageOf, which turns a FreeType bitmap in any pixel mode it knows into one byte of
 * coverage a pixel, top row first. It also checks the error CoverageOf throws for a mode it does
 * not know. BitmapOf builds each FT_Bitmap by hand, so a case can set its own pitch, padding and
 * number of grays. The bitmap only points into the case's bytes, which must live until CoverageOf
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Errors.h"
#include "render/GlyphCoverage.h"

namespace render {
namespace {

// A bitmap over `bytes`, stored as FreeType stores it: for a negative
// pitch the bottom row comes first.
FT_Bitmap BitmapOf(FT_Pixel_Mode mode, unsigned width, unsigned rows, int pitch,
                   std::vector<unsigned char>& bytes, unsigned short num_grays = 256) {
  // Value-initialized, so every field not set below, such as the palette, starts at zero.
  FT_Bitmap bitmap{};
  bitmap.pixel_mode = static_cast<unsigned char>(mode);
  bitmap.width = width;
  bitmap.rows = rows;
  bitmap.pitch = pitch;
  bitmap.num_grays = num_grays;
  // The bitmap borrows the vector's storage and does not own it; resizing or destroying the vector
  // leaves it dangling.
  bitmap.buffer = bytes.data();
  return bitmap;
}

TEST(CoverageOf, EachPixelFormatAsOneByteAPixelTopRowFirst) {
  const struct {
    const char* name;
    FT_Pixel_Mode mode;
    unsigned width, rows;
    int pitch;
    std::vector<unsigned char> bytes;
    unsigned short num_grays;
    int coverage_width, coverage_rows;
    std::vector<std::uint8_t> coverage;
  } cases[] = {
      // The padding's bits and its spare byte are set, and not read.
      {"1 bit, padded rows",
       FT_PIXEL_MODE_MONO,
       10,
       2,
       3,
       {0x80, 0x7F, 0xFF, 0x7F, 0xBF, 0xFF},
       2,
       10,
       2,
       {255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
      {"1 bit, rows bottom up",
       FT_PIXEL_MODE_MONO,
       3,
       2,
       -1,
       {0xE0, 0x80},
       2,
       3,
       2,
       {255, 0, 0, 255, 255, 255}},
      {"2 bits", FT_PIXEL_MODE_GRAY2, 5, 1, 2, {0xD8, 0x40}, 4, 5, 1, {255, 85, 170, 0, 85}},
      {"4 bits", FT_PIXEL_MODE_GRAY4, 3, 1, 2, {0xF8, 0x30}, 16, 3, 1, {255, 136, 51}},
      {"8 bits, padded rows",
       FT_PIXEL_MODE_GRAY,
       2,
       2,
       3,
       {7, 255, 99, 0, 128, 99},
       256,
       2,
       2,
       {7, 255, 0, 128}},
      {"8 bits, rows bottom up",
       FT_PIXEL_MODE_GRAY,
       2,
       3,
       -2,
       {5, 6, 3, 4, 1, 2},
       256,
       2,
       3,
       {1, 2, 3, 4, 5, 6}},
      // FT_Bitmap_Convert's reading of a 1-bit bitmap: two levels, 0 and 1.
      {"8 bits of two levels", FT_PIXEL_MODE_GRAY, 2, 1, 2, {1, 0}, 2, 2, 1, {255, 0}},
      {"LCD subpixels",
       FT_PIXEL_MODE_LCD,
       6,
       1,
       6,
       {30, 60, 90, 255, 255, 255},
       256,
       2,
       1,
       {60, 255}},
      {"vertical LCD subpixels",
       FT_PIXEL_MODE_LCD_V,
       2,
       3,
       2,
       {0, 255, 90, 255, 180, 255},
       256,
       2,
       1,
       {90, 255}},
      {"BGRA", FT_PIXEL_MODE_BGRA, 2, 1, 8, {10, 20, 30, 128, 0, 0, 0, 0}, 256, 2, 1, {128, 0}},
      // Whitespace: no pixels, whatever the format says.
      {"nothing", FT_PIXEL_MODE_NONE, 0, 0, 0, {}, 0, 0, 0, {}},
  };
  // Each case is taken by copy because the cases are const, and BitmapOf needs a vector it can
  // point into without const.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    // No case here is meant to throw, so the font name and the character passed are never seen.
    const TGlyphCoverage coverage = CoverageOf(
        BitmapOf(c.mode, c.width, c.rows, c.pitch, c.bytes, c.num_grays), "Test Sans", U'A');
    EXPECT_EQ(coverage.width, c.coverage_width);
    EXPECT_EQ(coverage.rows, c.coverage_rows);
    // The whole vector is compared, so its length and every byte must match. The LCD modes count
    // subpixels: a width of 6 comes out as 2 pixels, and 3 vertical rows come out as 1.
    EXPECT_EQ(coverage.values, c.coverage);
  }
}

TEST(CoverageOf, AFormatNotKnownNamesTheFontAndTheCharacter) {
  std::vector<unsigned char> bytes{255};
  // FT_PIXEL_MODE_NONE with a pixel to read must be refused like a mode past the last one FreeType
  // defines. The "nothing" case above accepts NONE only when there are no pixels.
  for (FT_Pixel_Mode mode : {FT_PIXEL_MODE_NONE, static_cast<FT_Pixel_Mode>(FT_PIXEL_MODE_MAX)}) {
    // This text stays if nothing is thrown, so the check below fails showing it.
    std::string message = "(nothing thrown)";
    try {
      CoverageOf(BitmapOf(mode, 1, 1, 1, bytes), "AR PL UMing CN", U'\u570B');
    } catch (const rtl::Exception& error) {
      message = error.Message();
    }
    // The message names the font, the character both as UTF-8 and as U+ hex, and FreeType's number
    // for the mode.
    EXPECT_EQ(message,
              "the font AR PL UMing CN draws '\xE5\x9C\x8B' (U+570B) in a pixel format "
              "unknown here (FreeType's mode " +
                  std::to_string(mode) + ")");
  }
}

}  // namespace
}  // namespace render
