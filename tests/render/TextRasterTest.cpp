/*
 * Tests font lookup and text rasterizing against the WenQuanYi Micro Hei file at kMicroHei, so
 * that font must be installed. TFont::Open takes a path or a family name and throws rtl
 * exceptions, whose messages are compared in full. RasterizeText draws rows of characters into a
 * grey picture with a margin of four font sizes on every side and reserves the picture's pixels
 * from a TMemoryBudget. InkIn measures how much ink each em square holds, so layout is checked
 * without fixing exact glyph pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/rtl/Errors.h"
#include "render/Font.h"
#include "render/TextRaster.h"

namespace render {
namespace {

constexpr char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kSize = 16;
// Four em squares of margin: at 16 px that is 64 px, so two columns of text give a width of 2 x 64
// + 2 x 16 = 160.
constexpr int kMargin = 4 * kSize;

// How much ink the em square at column `column`, row top `top` holds: 0
// for none, 1 for a solid square.
double InkIn(const TGreyPicture& picture, int column, int top, TBackground background) {
  const int paper = BackgroundGrey(background);
  const int ink = InkGrey(background);
  double sum = 0;
  for (int y = top; y < top + kSize; ++y) {
    for (int x = kMargin + column * kSize; x < kMargin + (column + 1) * kSize; ++x) {
      // Subtracting paper and dividing by the signed gap ink - paper maps paper to 0 and ink to 1
      // on either background, so the same test works for the dark theme.
      sum += static_cast<double>(picture.Row(y)[x] - paper) / (ink - paper);
    }
  }
  return sum / (kSize * kSize);
}

// Returns the message of the rtl::Exception the action throws, or a marker when nothing is thrown,
// so an expected message can be compared with EXPECT_EQ.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rtl::Exception& error) {
    return std::string(error.Message());
  }
  return "(nothing thrown)";
}

TEST(TFont, OpensAFileOrAnInstalledFamily) {
  EXPECT_EQ(TFont::Open(kMicroHei).Family(), "WenQuanYi Micro Hei");
  EXPECT_EQ(TFont::Open("WenQuanYi Micro Hei").File(), kMicroHei);
  EXPECT_EQ(TFont::Open("wenquanyi microhei").File(), kMicroHei);  // as fontconfig compares
}

TEST(TFont, RefusesWhatIsNoFontAndFamiliesNotInstalled) {
  const struct {
    std::string given;
    std::string message;
  } cases[] = {
      {"/etc/passwd", "'/etc/passwd' is not a font file that can be drawn at any size"},
      {"/", "'/' is not a font file that can be drawn at any size"},
      {"Tessarin No Such Family", "no font file or font named 'Tessarin No Such Family'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf([&] { TFont::Open(c.given); }), c.message) << c.given;
  }
}

TEST(TFont, AMissingCharacterIsNamedWithTheFont) {
  const TFont font = TFont::Open(kMicroHei);
  EXPECT_TRUE(font.HasGlyph(U'\u570B'));
  EXPECT_EQ(MessageOf([&] { font.RequireGlyph(U'\U0010FFFD'); }),
            std::string("the font WenQuanYi Micro Hei (") + kMicroHei +
                ") has no '\xF4\x8F\xBF\xBD' (U+10FFFD)");
}

TEST(TFont, TheBestMatchHasEveryCharacterAsked) {
  const TFont font = TFont::BestWith(U"\u570B\u4E00");
  EXPECT_TRUE(font.HasGlyph(U'\u570B') && font.HasGlyph(U'\u4E00')) << font.File();
  EXPECT_NE(MessageOf([] { TFont::BestWith(U"\U0010FFFD"); }), "(nothing thrown)");
}

// Dark where the text has 國, light where it has 一, each in its own em
// square, rows as far apart as the line height says and nothing between them.
TEST(RasterizeText, LaysRowsOutAtTheirLineHeight) {
  const TFont font = TFont::Open(kMicroHei);
  for (double line_height : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(line_height);
    rtl::TMemoryBudget budget(1 << 24);
    const TGreyPicture picture =
        RasterizeText(font, {U"\u570B\u4E00", U"\u4E00\u570B"},
                      {.font_size = kSize, .line_height = line_height}, budget);
    // The second row starts one rounded line height below the first. At 1.5 that is lround(24) =
    // 24, so the row sits at 64 + 24 = 88 px and the picture is 88 + 16 + 64 = 168 px tall.
    const int second_top = kMargin + static_cast<int>(std::lround(line_height * kSize));
    EXPECT_EQ(picture.Width(), 2 * kMargin + 2 * kSize);
    EXPECT_EQ(picture.Height(), second_top + kSize + kMargin);
    for (auto [column, top, dark] : {std::tuple{0, kMargin, true},
                                     {1, kMargin, false},
                                     {0, second_top, false},
                                     {1, second_top, true}}) {
      const double ink = InkIn(picture, column, top, TBackground::kLight);
      // 國 must cover over a quarter of its square, and 一 must show some ink but under 12%, which
      // tells the two characters apart.
      EXPECT_TRUE(dark ? ink > 0.25 : ink > 0.02 && ink < 0.12)
          << "column " << column << " top " << top << ": " << ink;
    }
    // The gap between the rows, kept one pixel clear of each row, must be pure paper. At line
    // height 1.0, second_top is 80, so this range is empty.
    for (int y = kMargin + kSize + 1; y < second_top - 1; ++y) {
      for (int x = 0; x < picture.Width(); ++x) ASSERT_EQ(picture.Row(y)[x], 255) << x << "," << y;
    }
    // The budget holds exactly one byte a pixel for the returned picture and nothing more.
    EXPECT_EQ(budget.Held(), static_cast<std::uint64_t>(picture.Width()) *
                                 static_cast<std::uint64_t>(picture.Height()));
  }
}

TEST(RasterizeText, ADarkThemeDrawsLightInkOnDark) {
  const TFont font = TFont::Open(kMicroHei);
  rtl::TMemoryBudget budget(1 << 24);
  const TGreyPicture picture = RasterizeText(
      font, {U"\u570B"}, {.font_size = kSize, .background = TBackground::kDark}, budget);
  EXPECT_EQ(picture.Row(0)[0], BackgroundGrey(TBackground::kDark));
  EXPECT_LT(BackgroundGrey(TBackground::kDark), InkGrey(TBackground::kDark));
  EXPECT_GT(InkIn(picture, 0, kMargin, TBackground::kDark), 0.25);
}

TEST(RasterizeText, RefusesSizesAndLineHeightsOutOfBounds) {
  const TFont font = TFont::Open(kMicroHei);
  rtl::TMemoryBudget budget(1 << 24);
  // Sizes 3, 257 and 0 and line heights 0.99, 3.01, 0 and NaN are each refused with ERangeError.
  // Positional initializers set font_size and then line_height.
  const struct {
    double size;
    double line_height;
  } cases[] = {{3, 1.0},
               {257, 1.0},
               {0, 1.0},
               {16, 0.99},
               {16, 3.01},
               {16, 0.0},
               {16, std::numeric_limits<double>::quiet_NaN()}};
  for (const auto& c : cases) {
    EXPECT_THROW(RasterizeText(font, {U"\u570B"}, {c.size, c.line_height}, budget),
                 rtl::ERangeError)
        << c.size << " px, " << c.line_height;
  }
}

TEST(RasterizeText, APictureTooLargeForItsBudgetIsOutOfMemory) {
  const TFont font = TFont::Open(kMicroHei);
  rtl::TMemoryBudget budget(100 * 100);
  EXPECT_THROW(RasterizeText(font, {U"\u570B"}, {.font_size = kSize}, budget), rtl::EOutOfMemory);
  // The 144 x 144 picture needs 20736 bytes, more than 100 x 100. After the throw the budget must
  // hold nothing, so a failed reservation leaves no share behind.
  EXPECT_EQ(budget.Held(), 0u);
}

}  // namespace
}  // namespace render
