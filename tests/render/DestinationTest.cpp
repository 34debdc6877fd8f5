#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"
#include "render/BlockElements.h"
#include "render/EastAsianWidth.h"
#include "render/Font.h"
#include "render/LineMetrics.h"
#include "render/TerminalCells.h"
#include "render/TextRaster.h"

namespace render {
namespace {

std::string Shown(const std::u32string& text) {
  std::string shown;
  for (char32_t c : text) shown += rtl::Utf8Of(c);
  return shown;
}

std::u32string Repeated(std::u32string_view text, int times) {
  std::u32string repeated;
  for (int n = 0; n < times; ++n) repeated += text;
  return repeated;
}

// One row laid out in `destination`, its width in ems.
double WidthInEms(const TFont& font, const std::u32string& row, TDestination destination,
                  double size = 100) {
  TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
  const TTextGeometry geometry =
      RasterizeTextInto(font, {row}, {.font_size = size, .destination = destination}, picture);
  return geometry.widest_row / size;
}

// Widths measured in headless Chromium 156 (tests/render/destination_truth.py:
// spans at 100 px, getBoundingClientRect().width, written to the DOM and
// read with --dump-dom).
TEST(WebDestination, TrimsAdjacentPunctuationAsChromiumDoes) {
  const TFont noto = TFont::Open("Noto Sans CJK SC");
  const struct {
    std::u32string row;
    double chromium_ems;
  } cases[] = {
      {Repeated(U"\u3001", 25), 13},  // 、 x 25: 24 halves and the last one whole
      {Repeated(U"\u3002", 2), 1.5},
      {Repeated(U"\u4E36", 3), 3},  // 丶 is an ideograph
      {Repeated(U"\u4E00", 3), 3},
      {U"\u3001\u570B\u3001\u570B\u3001", 5},
      {U"\u570B\u3001\u3001\u570B", 3.5},
      {U"\u2588\u3001\u3001\u2588", 3.5},
      {U"\u3001\uFF08", 1.5},
      {U"\uFF08\u3001", 2},
      {U"\u300C\u3001\u300D", 2.5},
      {U"\u3001\u30FB", 1.5},
      {U"\u30FB\u3001", 2},
      {U"\u3001\u3000", 1.5},
      {Repeated(U"\u30FB", 25), 25},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(WidthInEms(noto, c.row, TDestination::kWeb), c.chromium_ems, 0.01) << Shown(c.row);
    // text-spacing-trim: space-all, and a plain text view, set every one whole.
    EXPECT_NEAR(WidthInEms(noto, c.row, TDestination::kRich), static_cast<double>(c.row.size()),
                0.01)
        << Shown(c.row);
    EXPECT_NEAR(WidthInEms(noto, c.row, TDestination::kTextView), static_cast<double>(c.row.size()),
                0.01)
        << Shown(c.row);
  }
  // No `halt` in the font, nothing trimmed (Chromium: 5 em).
  EXPECT_NEAR(
      WidthInEms(TFont::Open("WenQuanYi Zen Hei"), Repeated(U"\u3001", 5), TDestination::kWeb), 5,
      0.01);
}

// `line-height: normal` in headless Chromium 156: the height of a div holding
// 國 in the font at each size (destination_truth.py measures them again).
TEST(NormalLineHeight, IsChromiumsForTheWeb) {
  const double sizes[] = {12, 13, 13.33, 16, 24};
  const struct {
    const char* family;
    int chromium_px[5];  // at each of `sizes`
  } cases[] = {
      {"Noto Sans CJK SC", {17, 19, 19, 24, 35}},
      {"WenQuanYi Zen Hei", {17, 18, 18, 21, 32}},
      {"WenQuanYi Micro Hei", {14, 15, 15, 19, 28}},
      {"AR PL UMing CN", {13, 14, 14, 16, 25}},
  };
  for (const auto& c : cases) {
    const TFont font = TFont::Open(c.family);
    for (int s = 0; s < 5; ++s) {
      EXPECT_NEAR(NormalLineHeight(font, sizes[s], TDestination::kWeb) * sizes[s], c.chromium_px[s],
                  1e-9)
          << c.family << " at " << sizes[s] << " px";
      EXPECT_EQ(NormalLineHeight(font, sizes[s], TDestination::kRich),
                NormalLineHeight(font, sizes[s], TDestination::kWeb));
    }
  }
}

// Rows of a web page are as tall as the fonts they use: 、 in DejaVu Sans
// Mono comes from WenQuanYi Zen Hei, whose line box is 21 px at 16 px
// (Chromium: a div of 'x' is 19 px, of 、 21 px).
TEST(WebDestination, NormalRowsAreAsTallAsTheFontsTheyUse) {
  const TFont mono = TFont::Open("DejaVu Sans Mono");
  TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
  const TTextStyle normal{
      .font_size = 16, .normal_line_height = true, .destination = TDestination::kWeb};
  EXPECT_EQ(RasterizeTextInto(mono, {U"x", U"x"}, normal, picture).line_pitch, 19);
  EXPECT_EQ(RasterizeTextInto(mono, {U"\u3001", U"\u3001"}, normal, picture).line_pitch, 21);
  // A line height given is the rows' pitch whatever the fonts; rich text's is 1.
  TTextStyle given = normal;
  given.normal_line_height = false;
  given.line_height = 1.25;
  EXPECT_EQ(RasterizeTextInto(mono, {U"\u3001", U"\u3001"}, given, picture).line_pitch, 20);
  given.destination = TDestination::kRich;
  EXPECT_EQ(RasterizeTextInto(mono, {U"\u3001", U"\u3001"}, given, picture).line_pitch, 16);
  // In a monospace context █ is the Latin font's, 0.6 em; 、 the CJK one's, 1 em.
  EXPECT_NEAR(WidthInEms(mono, U"\u2588\u2588", TDestination::kWeb), 1.204, 0.001);
  EXPECT_NEAR(WidthInEms(mono, U"\u2588\u3001\u3001\u2588", TDestination::kWeb), 3.204, 0.001);
}

// xterm 379 under Xvfb, -fa 'FAMILY:pixelsize=N', the window's size over
// its 10 x 4 cells (destination_truth.py measures them again).
TEST(TerminalCellOf, IsXtermsCell) {
  const struct {
    const char* family;
    double size;
    int width, height;
  } cases[] = {
      {"DejaVu Sans Mono", 12, 7, 15},          {"DejaVu Sans Mono", 13, 8, 17},
      {"DejaVu Sans Mono", 16, 10, 19},         {"DejaVu Sans Mono", 24, 14, 29},
      {"WenQuanYi Zen Hei Mono", 12, 12, 16},   {"WenQuanYi Zen Hei Mono", 13, 12, 17},
      {"WenQuanYi Zen Hei Mono", 16, 15, 21},   {"WenQuanYi Zen Hei Mono", 24, 23, 32},
      {"WenQuanYi Micro Hei Mono", 12, 9, 15},  {"WenQuanYi Micro Hei Mono", 13, 9, 17},
      {"WenQuanYi Micro Hei Mono", 16, 11, 19}, {"WenQuanYi Micro Hei Mono", 24, 16, 29},
      {"Noto Sans Mono CJK SC", 12, 12, 18},    {"Noto Sans Mono CJK SC", 13, 13, 20},
      {"Noto Sans Mono CJK SC", 16, 16, 24},    {"Noto Sans Mono CJK SC", 24, 24, 35},
  };
  for (const auto& c : cases) {
    const TFont font = TFont::Open(c.family);
    const TTerminalCell cell = TerminalCellOf(font, c.size);
    EXPECT_EQ(cell.width, c.width) << c.family << " at " << c.size << " px";
    EXPECT_EQ(cell.height, c.height) << c.family << " at " << c.size << " px";
    EXPECT_EQ(NormalLineHeight(font, c.size, TDestination::kTerminal), c.height / c.size);
  }
}

// The grey of each pixel of a cell grid as RasterizeText draws `rows`.
struct TGrid {
  TGreyPicture picture{0, 0, 255, rtl::ProcessBudget()};
  TTerminalCell cell;
  int margin = 0;

  TGrid(const TFont& font, const std::vector<std::u32string>& rows, double size) {
    cell = TerminalCellOf(font, size);
    margin = static_cast<int>(std::lround(4 * size));
    // Line height 2: a terminal's rows are a cell apart all the same.
    RasterizeTextInto(font, rows,
                      {.font_size = size, .line_height = 2, .destination = TDestination::kTerminal},
                      picture);
  }
  // The share of inked pixels in cells [first, end) of row `row`, part
  // (`left`..`right`, `top`..`bottom`, in halves of a cell).
  double Ink(int row, double first, double end, double top = 0, double bottom = 1) const {
    int inked = 0, all = 0;
    for (int y = margin + static_cast<int>((row + top) * cell.height);
         y < margin + static_cast<int>((row + bottom) * cell.height); ++y) {
      for (int x = margin + static_cast<int>(first * cell.width);
           x < margin + static_cast<int>(end * cell.width); ++x) {
        inked += picture.Row(y)[x] < 128;
        ++all;
      }
    }
    return static_cast<double>(inked) / all;
  }
};

TEST(TerminalDestination, WideCharactersTakeTwoCellsAndBlocksFillTheirCell) {
  const TFont mono = TFont::Open("DejaVu Sans Mono");  // has neither 國 nor 、
  const TGrid grid(mono, {U"\u570B\u2588\u3001\u2588", U"\u2588\u2580\u2584x"}, 16);
  ASSERT_EQ(grid.cell.width, 10);
  // 國 2 + █ 1 + 、 2 + █ 1 cells.
  EXPECT_EQ(grid.picture.Width(), 2 * grid.margin + 6 * grid.cell.width);
  EXPECT_EQ(grid.picture.Height(), 2 * grid.margin + 2 * grid.cell.height);
  EXPECT_GT(grid.Ink(0, 0, 2), 0.2);  // 國, from the fallback font
  EXPECT_EQ(grid.Ink(0, 2, 3), 1.0);  // █, edge to edge
  EXPECT_EQ(grid.Ink(0, 5, 6), 1.0);
  EXPECT_EQ(grid.Ink(1, 0, 1), 1.0);
  EXPECT_LT(grid.Ink(0, 3, 5), 0.1);  // 、
  // Nothing outside the blocks' cells: the pixels round the second row's
  // first █ stay paper.
  const int left = grid.margin - 1;
  for (int y = grid.margin + grid.cell.height; y < grid.margin + 2 * grid.cell.height; ++y) {
    EXPECT_EQ(grid.picture.Row(y)[left], 255) << y;
  }
  EXPECT_EQ(grid.picture.Row(grid.margin + 2 * grid.cell.height)[grid.margin], 255);
  EXPECT_EQ(grid.picture.Row(grid.margin - 1)[grid.margin + 2 * grid.cell.width], 255);
  // ▀ the top half, ▄ the bottom half.
  EXPECT_EQ(grid.Ink(1, 1, 2, 0, 0.5), 1.0);
  EXPECT_EQ(grid.Ink(1, 1, 2, 0.5, 1), 0.0);
  EXPECT_EQ(grid.Ink(1, 2, 3, 0, 0.5), 0.0);
  EXPECT_EQ(grid.Ink(1, 2, 3, 0.5, 1), 1.0);
}

TEST(BlockElements, FillThePartsOfTheCellTheyStandFor) {
  // Ink in the quadrants: upper left, upper right, lower left, lower right.
  const struct {
    char32_t block;
    double quadrants[4];
  } cases[] = {
      {U'\u2580', {1, 1, 0, 0}},         {U'\u2584', {0, 0, 1, 1}},
      {U'\u2588', {1, 1, 1, 1}},         {U'\u258C', {1, 0, 1, 0}},
      {U'\u2590', {0, 1, 0, 1}},         {U'\u2596', {0, 0, 1, 0}},
      {U'\u2597', {0, 0, 0, 1}},         {U'\u2598', {1, 0, 0, 0}},
      {U'\u259D', {0, 1, 0, 0}},         {U'\u259A', {1, 0, 0, 1}},
      {U'\u259E', {0, 1, 1, 0}},         {U'\u2599', {1, 0, 1, 1}},
      {U'\u259B', {1, 1, 1, 0}},         {U'\u259C', {1, 1, 0, 1}},
      {U'\u259F', {0, 1, 1, 1}},         {U'\u2592', {.5, .5, .5, .5}},
      {U'\u2591', {.25, .25, .25, .25}}, {U'\u2593', {.75, .75, .75, .75}},
      {U'\u2582', {0, 0, .5, .5}},  // lower quarter: half of each lower quadrant
      {U'\u258E', {.5, 0, .5, 0}},  // left quarter
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(IsBlockElement(c.block));
    TGreyPicture cell(16, 16, 255, rtl::ProcessBudget());
    FillBlockElement(cell, c.block, 0, 0, 16, 16, 0);
    for (int q = 0; q < 4; ++q) {
      int inked = 0;
      for (int y = q / 2 * 8; y < q / 2 * 8 + 8; ++y) {
        for (int x = q % 2 * 8; x < q % 2 * 8 + 8; ++x) inked += cell.Row(y)[x] == 0;
      }
      EXPECT_EQ(inked / 64.0, c.quadrants[q]) << rtl::Utf8Of(c.block) << " quadrant " << q;
    }
  }
  EXPECT_FALSE(IsBlockElement(U'\u257F'));
  EXPECT_FALSE(IsBlockElement(U'\u25A0'));
}

TEST(EastAsianWidth, WideAndFullwidthCharactersOnly) {
  const struct {
    char32_t c;
    bool wide;
  } cases[] = {
      {U'\u570B', true},  {U'\u4E00', true},  {U'\u3001', true},     {U'\u3000', true},
      {U'\uAC00', true},  {U'\uFF01', true},  {U'\U0001F600', true}, {U'\U00020000', true},
      {U'\u1100', true},  {U'\u2588', false}, {U'A', false},         {U'\uFF71', false},
      {U'\u303F', false}, {U'\u00C6', false}, {U'\u2580', false},    {U'\U0010FFFD', false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWide(c.c), c.wide) << rtl::Utf8Of(c.c);
}

// A character the font lacks is drawn from another font in every destination
// but the text view, which refuses it as before.
TEST(Fallback, ACharacterTheFontLacksComesFromAnother) {
  const TFont mono = TFont::Open("DejaVu Sans Mono");
  ASSERT_FALSE(mono.HasGlyph(U'\u570B'));
  for (TDestination destination :
       {TDestination::kWeb, TDestination::kRich, TDestination::kTerminal}) {
    TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
    const TTextGeometry geometry = RasterizeTextInto(
        mono, {U"\u570B"}, {.font_size = 16, .destination = destination}, picture);
    // An em, or in a terminal two of DejaVu Sans Mono's cells of 10 px.
    EXPECT_EQ(geometry.widest_row, destination == TDestination::kTerminal ? 20 : 16)
        << static_cast<int>(destination);
    int inked = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) inked += picture.Row(y)[x] < 128;
    }
    EXPECT_GT(inked, 40) << static_cast<int>(destination);
  }
  TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
  EXPECT_THROW(RasterizeTextInto(mono, {U"\u570B"}, {.font_size = 16}, picture), rtl::Exception);
  EXPECT_THROW(RasterizeTextInto(mono, {U"\U0010FFFD"},
                                 {.font_size = 16, .destination = TDestination::kWeb}, picture),
               rtl::Exception);
}

// Chromium's advances are unhinted: three ideographs at 13.33 px are 39.99
// px wide, not 39 (a text view's hinted advances, whole pixels).
TEST(WebDestination, FractionalSizesAreKept) {
  const TFont noto = TFont::Open("Noto Sans CJK SC");
  EXPECT_NEAR(WidthInEms(noto, U"\u570B\u570B\u570B", TDestination::kWeb, 13.33) * 13.33, 39.99,
              0.02);
}

}  // namespace
}  // namespace render
