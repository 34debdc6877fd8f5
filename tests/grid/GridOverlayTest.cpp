/*
 * Tests DrawGridOverlay, which draws red grid lines over the picture on a TDisplaySurface. It also
 * tests OpenImageFile, which loads a BMP file onto the surface and draws the grid for a count
 * given as text. RedLinesOf finds the rows and columns that are red from end to end in the shown
 * raster. NaiveGrid draws every line one at a time, so its pixels can be compared with the
 * overlay's. The OpenImageFile tests write their BMPs into a temporary folder made for each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/FileAccess.h"

namespace {

using graphics::TBitmap;
using graphics::TDisplaySurface;

// Rows and columns that are red all the way across in the shown raster.
struct RedLines {
  // Uses sets, so the comparisons ignore order and duplicates.
  std::set<std::int32_t> rows, columns;
};

// A row or column counts only if every one of its pixels is clRed. A raster with zero width or
// height has no lines, because `all` then starts false.
RedLines RedLinesOf(const TDisplaySurface& surface) {
  TBitmap shown = surface.Shown();
  RedLines lines;
  for (std::int32_t y = 0; y < shown.Height(); ++y) {
    bool all = shown.Width() > 0;
    for (std::int32_t x = 0; x < shown.Width() && all; ++x)
      all = shown.Pixel(x, y) == graphics::clRed;
    if (all) lines.rows.insert(y);
  }
  for (std::int32_t x = 0; x < shown.Width(); ++x) {
    bool all = shown.Height() > 0;
    for (std::int32_t y = 0; y < shown.Height() && all; ++y)
      all = shown.Pixel(x, y) == graphics::clRed;
    if (all) lines.columns.insert(x);
  }
  return lines;
}

// Mid grey, so any pixel reading clRed came from a grid line.
TDisplaySurface GreySurface(std::int32_t width, std::int32_t height) {
  TDisplaySurface surface;
  surface.TakePicture(TBitmap(width, height, {128, 128, 128}));
  return surface;
}

// Every one of the N + 2 lines per direction, drawn one by one.
TBitmap NaiveGrid(std::int32_t width, std::int32_t height, std::int32_t count) {
  TDisplaySurface surface = GreySurface(width, height);
  surface.SetPenColor(graphics::clRed);
  // The counter is 64-bit, so count + 1 cannot overflow near INT32_MAX. Line N + 1 lies one pitch
  // past the picture, just as GridLines covers it.
  for (std::int64_t k = 0; k <= std::int64_t{count} + 1; ++k) {
    std::int32_t y = grid::GridLinePosition(static_cast<std::int32_t>(k), height, count);
    surface.MoveTo(0, y);
    surface.LineTo(width, y);
  }
  for (std::int64_t k = 0; k <= std::int64_t{count} + 1; ++k) {
    std::int32_t x = grid::GridLinePosition(static_cast<std::int32_t>(k), width, count);
    surface.MoveTo(x, 0);
    surface.LineTo(x, height);
  }
  return surface.Shown();
}

// Inclusive of both ends: Every(0, 250, 10) has 26 values.
std::set<std::int32_t> Every(std::int32_t first, std::int32_t last, std::int32_t step) {
  std::set<std::int32_t> values;
  for (std::int32_t v = first; v <= last; v += step) values.insert(v);
  return values;
}

TEST(DrawGridOverlay, WorkedPictures) {
  const struct {
    std::int32_t width, height, count;
    std::set<std::int32_t> rows, columns;
  } cases[] = {
      {260, 260, 26, Every(0, 250, 10), Every(0, 250, 10)},
      {100, 100, 8, {0, 12, 25, 38, 50, 62, 75, 88}, {0, 12, 25, 38, 50, 62, 75, 88}},
      {200, 100, 10, Every(0, 90, 10), Every(0, 180, 20)},
      {50, 40, -1, {0}, {0}},
      {50, 40, -2, {}, {}},
      {50, 40, -2147483647 - 1, {}, {}},
  };
  for (const auto& c : cases) {
    TDisplaySurface surface = GreySurface(c.width, c.height);
    grid::DrawGridOverlay(surface, c.count);
    RedLines lines = RedLinesOf(surface);
    EXPECT_EQ(lines.rows, c.rows) << c.width << "x" << c.height << " N=" << c.count;
    EXPECT_EQ(lines.columns, c.columns) << c.width << "x" << c.height << " N=" << c.count;
  }
}

// Covers counts above the picture size, where lines crowd onto neighbouring pixels, and negative
// counts. Every pixel must match the line-by-line drawing.
TEST(DrawGridOverlay, SamePixelsAsDrawingEveryLine) {
  for (std::int32_t width : {1, 7, 13, 64, 100}) {
    for (std::int32_t height : {1, 9, 31, 100}) {
      for (std::int32_t count : {-3, -1, 1, 2, 3, 7, 12, 26, 99, 100, 101, 250, 1000, 65537}) {
        TDisplaySurface surface = GreySurface(width, height);
        grid::DrawGridOverlay(surface, count);
        TBitmap fast = surface.Shown(), naive = NaiveGrid(width, height, count);
        bool same = true;
        for (std::int32_t y = 0; y < height && same; ++y) {
          for (std::int32_t x = 0; x < width && same; ++x)
            same = fast.Pixel(x, y) == naive.Pixel(x, y);
        }
        EXPECT_TRUE(same) << width << "x" << height << " N=" << count;
      }
    }
  }
}

// At N = INT32_MAX the pitch is far below one pixel, so every row and every column of the 305x305
// picture must end up red.
TEST(DrawGridOverlay, HugeCountsColourEveryRowAndColumn) {
  TDisplaySurface surface = GreySurface(305, 305);
  grid::DrawGridOverlay(surface, 2147483647);
  RedLines lines = RedLinesOf(surface);
  EXPECT_EQ(lines.rows, Every(0, 304, 1));
  EXPECT_EQ(lines.columns, Every(0, 304, 1));
}

// The zero count must raise before any red is drawn. On a 0x0 surface, 0 / 0 raises EInvalidOp
// instead.
TEST(DrawGridOverlay, ZeroCountRaisesAndDrawsNothing) {
  TDisplaySurface surface = GreySurface(30, 30);
  EXPECT_THROW(grid::DrawGridOverlay(surface, 0), rtl::EZeroDivide);
  EXPECT_TRUE(RedLinesOf(surface).rows.empty());
  TDisplaySurface flat = GreySurface(0, 0);
  EXPECT_THROW(grid::DrawGridOverlay(flat, 0), rtl::EInvalidOp);
}

class OpenImageFile : public testing::Test {
 protected:
  // The folder name joins the process id and the test name, so parallel runs and tests do not
  // share files. TearDown removes the folder.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tessarin-open-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the picture as a BMP file in the test's folder and returns its path.
  std::string WritePicture(const std::string& name, const TBitmap& picture) {
    std::string path = (dir_ / name).string();
    rtl::WriteFileBytes(path, graphics::EncodeBmp(picture));
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(OpenImageFile, LoadsThePictureAndDrawsItsGrid) {
  TBitmap picture(260, 260, graphics::clBlack);
  TDisplaySurface surface;
  grid::OpenImageFile(surface, "26", WritePicture("a.bmp", picture));
  EXPECT_EQ(surface.Width(), 260);
  EXPECT_EQ(surface.Height(), 260);
  EXPECT_EQ(RedLinesOf(surface).rows, Every(0, 250, 10));
  // Pixel (10, 10) is where a red row and a red column cross in the shown raster. Reading black
  // there shows that Pixels returns the picture beneath the lines.
  EXPECT_EQ(surface.Pixels(10, 10), graphics::clBlack);  // the picture under the grid
}

TEST_F(OpenImageFile, SecondLargerPictureReplacesTheFirst) {
  TDisplaySurface surface;
  grid::OpenImageFile(surface, "10",
                      WritePicture("small.bmp", TBitmap(100, 100, graphics::clBlack)));
  // The 200x160 picture with N = 8 has rows every 20 up to 140 and columns every 25 up to 175. No
  // line from the 100x100 picture with N = 10 may remain.
  grid::OpenImageFile(surface, "8", WritePicture("large.bmp", TBitmap(200, 160, {9, 9, 9})));
  EXPECT_EQ(surface.Width(), 200);
  EXPECT_EQ(surface.Height(), 160);
  RedLines lines = RedLinesOf(surface);
  EXPECT_EQ(lines.rows, Every(0, 140, 20));
  EXPECT_EQ(lines.columns, Every(0, 175, 25));
  TBitmap shown = surface.Shown();
  // The inside of the first cell shows the new picture's colour, not the old black or any red.
  for (std::int32_t y = 1; y < 20; ++y) {
    for (std::int32_t x = 1; x < 25; ++x) ASSERT_EQ(shown.Pixel(x, y), (graphics::TColor{9, 9, 9}));
  }
}

// A bad count text, a missing file and bytes that are not a BMP each raise. Each leaves the 40x30
// picture and its N = 4 grid in place: 30 / 4 = 7.5 per cell, which gives rows 0, 8, 15 and 22.
TEST_F(OpenImageFile, FailuresLeaveTheSurfaceAsTheEarlierStepsMadeIt) {
  std::string path = WritePicture("p.bmp", TBitmap(40, 30, graphics::clBlack));
  TDisplaySurface surface;
  grid::OpenImageFile(surface, "4", path);

  EXPECT_THROW(grid::OpenImageFile(surface, "abc", path), rtl::EConvertError);
  EXPECT_THROW(grid::OpenImageFile(surface, "4", (dir_ / "missing.bmp").string()),
               rtl::EFOpenError);
  std::string not_bmp = (dir_ / "x.png").string();
  rtl::WriteFileBytes(not_bmp, {0x89, 'P', 'N', 'G'});
  EXPECT_THROW(grid::OpenImageFile(surface, "4", not_bmp), rtl::EInvalidGraphic);
  EXPECT_EQ(surface.Width(), 40);
  EXPECT_EQ(RedLinesOf(surface).rows, (std::set<std::int32_t>{0, 8, 15, 22}));

  // N = 0: the new picture is shown, without any grid.
  std::string wide = WritePicture("wide.bmp", TBitmap(50, 20, graphics::clBlack));
  // Here the file is valid, so the new 50x20 picture is already on the surface when the zero count
  // raises. Neither the new picture nor the old one keeps a grid.
  EXPECT_THROW(grid::OpenImageFile(surface, "0", wide), rtl::EZeroDivide);
  EXPECT_EQ(surface.Width(), 50);
  EXPECT_TRUE(RedLinesOf(surface).rows.empty());
  EXPECT_TRUE(RedLinesOf(surface).columns.empty());
}

}  // namespace
