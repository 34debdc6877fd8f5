// Codes read through the finder patterns found, where the decoder's own
// finder gives up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/PictureFile.h"
#include "scan/Detect.h"
#include "scan/FinderTriples.h"
#include "tests/scan/BlackBoxSets.h"
#include "tests/scan/QrencodeOracle.h"

namespace scan {
namespace {

using testing::EncodeWithQrencode;
using testing::Paint;

// `flat` seen at a slant, as a page turned about its upright axis: its
// right side `shrink` times as tall as its left, and nearer it, on a grey
// ground.
TLuminancePicture Slanted(const graphics::TBitmap& flat, double shrink) {
  const TLuminancePicture from = LuminanceOf(flat);
  TLuminancePicture picture{std::vector<std::uint8_t>(from.pixels.size(), 128), from.width,
                            from.height};
  // Flat (x, y) is seen at (x / w, middle + (y - middle) / w), w = 1 + g x.
  const double g = (1 / shrink - 1) / from.width;
  const double middle = from.height / 2.0;
  for (int y = 0; y < from.height; ++y) {
    for (int x = 0; x < from.width; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (g * px >= 1) continue;
      const double flat_x = px / (1 - g * px);
      const double flat_y = middle + (py - middle) * (1 + g * flat_x);
      if (flat_x >= from.width || flat_y < 0 || flat_y >= from.height) continue;
      picture.pixels[static_cast<std::size_t>(y * from.width + x)] =
          from.pixels[static_cast<std::size_t>(static_cast<int>(flat_y) * from.width +
                                               static_cast<int>(flat_x))];
    }
  }
  return picture;
}

std::vector<TFoundCode> Read(const TLuminancePicture& picture) {
  return ReadThroughFinderTriples(picture,
                                  FindFinderPatterns(picture.pixels, picture.width, picture.height,
                                                     TFinderTolerance::kBlurred));
}

// A slant moves the corner without a finder several modules off where the
// other three put it: the alignment pattern shows where it is. Turned,
// mirrored or light on dark, the code reads, said so, and its corners lie
// where the picture shows them.
TEST(ReadThroughFinderTriples, ReadsASlantedCodeHoweverItLies) {
  struct Case {
    TDihedral turn;
    bool light_on_dark;
  };
  const std::string payload = "TESSARIN slanted";
  for (const Case& c : {Case{{}, false}, Case{{1, false}, false}, Case{{0, true}, false},
                        Case{{3, true}, false}, Case{{2, false}, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.turn.quarter_turns << " turns" << (c.turn.mirrored ? ", mirrored" : "")
                 << (c.light_on_dark ? ", light on dark" : ""));
    const TModuleGrid modules = EncodeWithQrencode(payload, 7, TEcLevel::kQ).Transformed(c.turn);
    const graphics::TBitmap flat = c.light_on_dark
                                       ? Paint(modules, 5, 6, graphics::clWhite, graphics::clBlack)
                                       : Paint(modules, 5, 6);
    const std::vector<TFoundCode> found = Read(Slanted(flat, 0.7));
    ASSERT_EQ(found.size(), 1u);
    const TFoundCode& code = found.front();
    EXPECT_EQ(code.text, payload);
    EXPECT_EQ(code.size, 45);
    EXPECT_EQ(code.mirrored, c.turn.mirrored);
    EXPECT_EQ(code.light_on_dark, c.light_on_dark);
    // The left edge keeps its place: 6 modules in, 45 modules tall.
    double leftmost = 1e9;
    for (const TPoint& corner : code.corners) leftmost = std::min(leftmost, corner.x);
    EXPECT_NEAR(leftmost, 30, 2);
  }
}

TEST(ReadThroughFinderTriples, FinderPatternsWithoutACodeReadAsNothing) {
  TModuleGrid patterns = EncodeWithQrencode("finders only", 3, TEcLevel::kL);
  // Everything but the three finder patterns and their separators, light.
  const int size = patterns.Size();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool finder =
          (x < 8 || x >= size - 8) && (y < 8 || y >= size - 8) && !(x >= size - 8 && y >= size - 8);
      if (!finder) patterns.SetDark(x, y, false);
    }
  }
  const TLuminancePicture picture = LuminanceOf(Paint(patterns, 5, 4));
  const TFinderPatterns finders =
      FindFinderPatterns(picture.pixels, picture.width, picture.height, TFinderTolerance::kBlurred);
  ASSERT_EQ(finders.by_polarity[0].size(), 3u);
  EXPECT_TRUE(ReadThroughFinderTriples(picture, finders).empty());
}

// Photos of a code at a slant, blurred, that the decoder's own finder
// misses (in the second its patterns are out of ratio by more than half a
// module), and each photo mirrored. From the public sample sets beside the
// project, where they are.
TEST(DetectCode, SlantedPhotosAreReadThroughTheirFinderPatterns) {
  if (!testing::HaveBlackBoxSets()) GTEST_SKIP() << "no sample sets at " << testing::kBlackBoxSets;
  for (const char* name : {"qrcode-3/22.png", "qrcode-3/23.png"}) {
    SCOPED_TRACE(name);
    const graphics::TBitmap picture = graphics::ReadPictureFile(testing::kBlackBoxSets + name);
    const TDetection detection = DetectCode(picture);
    EXPECT_EQ(detection.code.text,
              "UI office hours signup\r\nhttp://www.corp.google.com/sparrow/ui_office_hours/ \r\n");
    EXPECT_EQ(detection.symbol.modules.Size(), 45);
    EXPECT_FALSE(detection.code.mirrored);

    graphics::TBitmap mirror(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        mirror.SetPixel(picture.Width() - 1 - x, y, picture.Pixel(x, y));
      }
    }
    const TDetection mirrored = DetectCode(mirror);
    EXPECT_EQ(mirrored.code.text, detection.code.text);
    EXPECT_TRUE(mirrored.code.mirrored);
    EXPECT_EQ(mirrored.symbol.modules, detection.symbol.modules.Transformed({0, true}));
  }
}

}  // namespace
}  // namespace scan
