/*
 * Tests TDisplaySurface, which keeps a picture handed in by TakePicture and a layer of pen strokes
 * on top of it. Pixels reads only the picture, returning no value outside it, while Shown returns
 * picture plus strokes, whole or as a rectangle. LineTo draws from the MoveTo point toward the end
 * point, leaving that point out, clips to the raster and refuses diagonals. TakePicture replaces
 * size, pixels and strokes together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/DisplaySurface.h"

namespace {

using graphics::TBitmap;
using graphics::TDisplaySurface;

// The shown raster as rows of 'R' (red), 'B' (black) and '.' (white).
std::vector<std::string> ShownRows(const TDisplaySurface& surface) {
  // Any colour other than red or black prints as '.'.
  TBitmap shown = surface.Shown();
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < shown.Height(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < shown.Width(); ++x) {
      auto c = shown.Pixel(x, y);
      row += c == graphics::clRed ? 'R' : c == graphics::clBlack ? 'B' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(TDisplaySurface, StartsBlankWhiteAtTheDesignSize) {
  TDisplaySurface surface;
  EXPECT_EQ(surface.Width(), 305);
  EXPECT_EQ(surface.Height(), 305);
  EXPECT_EQ(surface.Pixels(0, 0), graphics::clWhite);
  EXPECT_EQ(surface.Pixels(304, 304), graphics::clWhite);
}

TEST(TDisplaySurface, PointsOutsideHaveNoColour) {
  TDisplaySurface surface(4, 3);
  surface.TakePicture(TBitmap(4, 3, graphics::clBlack));
  // -2147483647 - 1 is the lowest 32-bit int, written this way because the literal 2147483648 does
  // not fit an int.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-2147483647 - 1, 0}}) {
    EXPECT_FALSE(surface.Pixels(x, y).has_value()) << x << "," << y;
    // An empty optional compares unequal to any colour, so an outside point never matches black.
    EXPECT_NE(surface.Pixels(x, y), graphics::clBlack);
  }
  EXPECT_EQ(surface.Pixels(3, 2), graphics::clBlack);
}

TEST(TDisplaySurface, LineToStopsBeforeTheEndPointAndClips) {
  const struct {
    int x0, y0, x1, y1;
    std::vector<std::string> shown;
  } cases[] = {
      {0, 1, 4, 1, {"....", "RRRR", "...."}},  {1, 0, 1, 3, {".R..", ".R..", ".R.."}},
      {3, 0, 0, 0, {".RRR", "....", "...."}},   // leftwards: the start is drawn
      {2, 2, 2, 0, {"....", "..R.", "..R."}},   // upwards
      {-5, 2, 9, 2, {"....", "....", "RRRR"}},  // clipped at both ends
      {0, 3, 4, 3, {"....", "....", "...."}},   // below the raster
      {4, 0, 4, 3, {"....", "....", "...."}},   // right of the raster
      {1, 1, 1, 1, {"....", "....", "...."}},   // zero length
  };
  // Each case starts from a fresh white 4 x 3 surface.
  for (const auto& c : cases) {
    TDisplaySurface surface(4, 3);
    surface.SetPenColor(graphics::clRed);
    surface.MoveTo(c.x0, c.y0);
    // The end point is left out: (0,1) to (4,1) paints x 0..3, and (3,0) to (0,0) paints x 3 down
    // to 1.
    surface.LineTo(c.x1, c.y1);
    EXPECT_EQ(ShownRows(surface), c.shown)
        << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << "," << c.y1 << ")";
  }
}

TEST(TDisplaySurface, StrokesAreShownButNotReadBack) {
  TDisplaySurface surface(3, 3);
  surface.TakePicture(TBitmap(3, 3, graphics::clBlack));
  surface.SetPenColor(graphics::clRed);
  surface.MoveTo(0, 1);
  surface.LineTo(3, 1);
  EXPECT_EQ(ShownRows(surface), (std::vector<std::string>{"BBB", "RRR", "BBB"}));
  // The stroke is in Shown but not in Pixels, which still reads the black picture.
  EXPECT_EQ(surface.Pixels(1, 1), graphics::clBlack);
}

TEST(TDisplaySurface, TakePictureReplacesSizePixelsAndStrokes) {
  TDisplaySurface surface(2, 2);
  surface.SetPenColor(graphics::clRed);
  surface.MoveTo(0, 0);
  surface.LineTo(2, 0);
  // The red stroke on the 2 x 2 surface does not survive into the new 3 x 1 picture.
  surface.TakePicture(TBitmap(3, 1, graphics::clBlack));
  EXPECT_EQ(ShownRows(surface), (std::vector<std::string>{"BBB"}));
}

TEST(TDisplaySurface, DiagonalLinesAreRefused) {
  TDisplaySurface surface(3, 3);
  surface.MoveTo(0, 0);
  // Only horizontal and vertical lines are accepted.
  EXPECT_THROW(surface.LineTo(2, 2), std::invalid_argument);
}

}  // namespace

namespace {

TEST(TDisplaySurface, ShownRectangleIsThatPartOfTheWhole) {
  TDisplaySurface surface(6, 5);
  surface.SetPenColor(graphics::clRed);
  surface.MoveTo(0, 2);
  surface.LineTo(6, 2);
  surface.MoveTo(4, 0);
  surface.LineTo(4, 5);
  TBitmap whole = surface.Shown();
  // The arguments are left, top, width, height: a 2 x 3 part starting at (3,1).
  TBitmap part = surface.Shown(3, 1, 2, 3);
  ASSERT_EQ(part.Width(), 2);
  ASSERT_EQ(part.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(part.Pixel(x, y), whole.Pixel(x + 3, y + 1)) << x << "," << y;
  }
  // 5 + 2 exceeds the width of 6, so the rectangle is refused.
  EXPECT_THROW(surface.Shown(5, 0, 2, 1), std::invalid_argument);
}

}  // namespace

namespace {

TEST(TBitmap, RefusesOneSideEmptyWithoutTheOther) {
  EXPECT_THROW(graphics::TBitmap(0, 5), std::invalid_argument);
  EXPECT_THROW(graphics::TBitmap(5, 0), std::invalid_argument);
  EXPECT_THROW(graphics::TDisplaySurface(0, 5), std::invalid_argument);
  // Zero by zero is the one accepted empty size.
  EXPECT_NO_THROW(graphics::TBitmap(0, 0));
}

}  // namespace
