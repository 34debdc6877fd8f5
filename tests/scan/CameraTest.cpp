#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/rtl/MemoryBudget.h"
#include "render/TextRaster.h"
#include "scan/Camera.h"

namespace scan {
namespace {

// A blur of a straight edge rises from 16% to 84% over two sigmas (here a
// third of a font size each). Across rows and down columns, and at a
// size whose boxes sum past 16 bits. Every line along the edge comes out
// the same, as it went in, small pictures and large ones alike (the large
// ones are blurred in parts).
TEST(GaussianBlur, BlursAnEdgeByItsSigma) {
  for (const bool down_columns : {false, true}) {
    for (const auto& [font_size, along] :
         {std::pair{12, 8}, {16, 8}, {24, 8}, {48, 8}, {16, 800}, {24, 700}, {800, 8}}) {
      const int across = 25 * font_size;  // the edge in the middle
      rtl::TMemoryBudget budget(1 << 25);
      render::TGreyPicture screen(down_columns ? along : across, down_columns ? across : along, 255,
                                  budget);
      auto pixel = [&](render::TGreyPicture& picture, int at, int line) -> std::uint8_t& {
        return down_columns ? picture.Row(at)[line] : picture.Row(line)[at];
      };
      for (int line = 0; line < along; ++line) {
        for (int at = 0; at < across / 2; ++at) pixel(screen, at, line) = 0;
      }
      render::TGreyPicture seen = std::move(screen);
      render::TGreyPicture scratch(0, 0, 255, budget);
      GaussianBlur(seen, scratch, font_size / 3.0);
      int first_past_16 = 0;
      int first_past_84 = 0;
      for (int at = across - 1; at >= 0; --at) {
        if (pixel(seen, at, along / 2) >= 255 * 0.84) first_past_84 = at;
        if (pixel(seen, at, along / 2) >= 255 * 0.16) first_past_16 = at;
      }
      const double sigma = font_size / 3.0;
      SCOPED_TRACE(::testing::Message() << font_size << (down_columns ? " down" : " across"));
      EXPECT_NEAR(first_past_84 - first_past_16, 2 * sigma, 0.15 * 2 * sigma + 1);
      // Past the sizes text is drawn at, the means' fixed point loses up to
      // a level a pass.
      const int off = font_size > render::kLargestFontSize ? 6 : 0;
      EXPECT_LE(pixel(seen, 0, along / 2), off);
      EXPECT_GE(pixel(seen, across - 1, along / 2), 255 - off);
      for (int line : {0, along / 2 - 1, along / 2 + 1, along - 1}) {
        int differing = 0;
        for (int at = 0; at < across; ++at) {
          differing += pixel(seen, at, line) != pixel(seen, at, along / 2) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "line " << line;
      }
    }
  }
}

// A sensor pixel is the mean of the screen it covers: stripes of one pixel
// shrunk by a half are an even grey, an edge stays where it was, and the
// picture's mean is kept at scales that cut pixels in parts.
TEST(ShrinkInto, EachPixelTheMeanOfTheAreaItCovers) {
  rtl::TMemoryBudget budget(1 << 24);
  render::TGreyPicture stripes(40, 30, 255, budget);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; x += 2) stripes.Row(y)[x] = 0;
  }
  render::TGreyPicture shrunk(0, 0, 255, budget);
  ShrinkInto(stripes, 0.5, shrunk);
  ASSERT_EQ(shrunk.Width(), 20);
  ASSERT_EQ(shrunk.Height(), 15);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 20; ++x) EXPECT_NEAR(shrunk.Row(y)[x], 127.5, 0.6) << x << "," << y;
  }

  for (const double scale : {0.5, 0.4, 0.37, 0.1875}) {
    SCOPED_TRACE(scale);
    render::TGreyPicture edge(300, 200, 255, budget);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 120; ++x) edge.Row(y)[x] = 0;
    }
    ShrinkInto(edge, scale, shrunk);
    EXPECT_EQ(shrunk.Width(), static_cast<int>(std::floor(300 * scale)));
    double sum = 0;
    for (int y = 0; y < shrunk.Height(); ++y) {
      for (int x = 0; x < shrunk.Width(); ++x) sum += shrunk.Row(y)[x];
    }
    // The edge at 120 source pixels: 120 x scale sensor pixels of black.
    const double white = sum / 255 / shrunk.Height();
    EXPECT_NEAR(shrunk.Width() - white, 120 * scale, 0.05 + 0.5 / 255 * shrunk.Width());
    EXPECT_EQ(shrunk.Row(shrunk.Height() / 2)[0], 0);
    EXPECT_EQ(shrunk.Row(shrunk.Height() / 2)[shrunk.Width() - 1], 255);
  }
}

}  // namespace
}  // namespace scan
