/*
 * Tests the integer grid arithmetic. GridLinePosition gives the pixel of grid line k when an
 * extent E is split into N cells, CellSamplePoint gives the pixel read for cell i, and
 * ParseCellCount reads N from text. Worked tables pin exact values, including ties and one-pixel
 * cells. A zero count must raise the same division errors that a floating divide raises. The
 * helpers build whole sequences, so each table is checked in one comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/GridArithmetic.h"
#include "platform/rtl/Errors.h"

namespace {

using grid::CellSamplePoint;
using grid::GridLinePosition;

std::vector<std::int32_t> GridLines(std::int32_t extent, std::int32_t count) {
  std::vector<std::int32_t> lines;
  for (std::int32_t k = 0; k <= count + 1; ++k) lines.push_back(GridLinePosition(k, extent, count));
  return lines;
}

// Returns cells 1 through N + 1, one cell past the last, so N + 1 values.
std::vector<std::int32_t> SamplePoints(std::int32_t extent, std::int32_t count) {
  std::vector<std::int32_t> points;
  for (std::int32_t i = 1; i <= count + 1; ++i) points.push_back(CellSamplePoint(i, extent, count));
  return points;
}

// Evenly spaced values first, first + step, ..., last.
std::vector<std::int32_t> Steps(std::int32_t first, std::int32_t last, std::int32_t step) {
  std::vector<std::int32_t> values;
  for (std::int32_t v = first; v <= last; v += step) values.push_back(v);
  return values;
}

TEST(GridLinePosition, WorkedTables) {
  EXPECT_EQ(GridLines(260, 26), Steps(0, 270, 10));
  EXPECT_EQ(GridLines(100, 8),
            (std::vector<std::int32_t>{0, 12, 25, 38, 50, 62, 75, 88, 100, 112}));
  // When E equals N, each cell is one pixel wide and line k lands on pixel k.
  EXPECT_EQ(GridLines(26, 26), Steps(0, 27, 1));

  std::vector<std::int32_t> lines305 = GridLines(305, 26);
  ASSERT_EQ(lines305.size(), 28u);
  EXPECT_EQ(std::vector<std::int32_t>(lines305.begin(), lines305.begin() + 5),
            (std::vector<std::int32_t>{0, 12, 23, 35, 47}));
  EXPECT_EQ(std::vector<std::int32_t>(lines305.end() - 3, lines305.end()),
            (std::vector<std::int32_t>{293, 305, 317}));
}

// 3 × 11 / 6 = 5.5 and 3 × 17 / 6 = 8.5 lie exactly on a half. These are the cases where the
// rounding used decides the pixel.
TEST(GridLinePosition, DoublePitchDecidesTies) {
  // Exact rational rounding would give 6 and 8.
  EXPECT_EQ(GridLinePosition(3, 11, 6), 5);
  EXPECT_EQ(GridLinePosition(3, 17, 6), 9);
}

// For every pair here, line N falls exactly on E, up to the full 32-bit range. The last cell
// therefore always ends at the picture's edge.
TEST(GridLinePosition, LineNIsTheExtent) {
  for (std::int32_t count : {1, 3, 6, 7, 26, 29, 177, 1000, 65535}) {
    for (std::int32_t extent : {1, 11, 17, 100, 305, 1770, 4096, 65535, 2147483647}) {
      EXPECT_EQ(GridLinePosition(count, extent, count), extent) << extent << "/" << count;
    }
  }
}

TEST(GridLinePosition, NegativeCountsGiveNegativePositions) {
  EXPECT_EQ(GridLinePosition(0, 260, -26), 0);
  EXPECT_EQ(GridLinePosition(1, 260, -26), -10);
}

TEST(CellSamplePoint, WorkedTables) {
  EXPECT_EQ(SamplePoints(260, 26), Steps(4, 264, 10));
  EXPECT_EQ(SamplePoints(100, 8), (std::vector<std::int32_t>{5, 18, 30, 43, 55, 68, 80, 93, 105}));

  std::vector<std::int32_t> points305 = SamplePoints(305, 26);
  ASSERT_EQ(points305.size(), 27u);
  EXPECT_EQ(std::vector<std::int32_t>(points305.begin(), points305.begin() + 4),
            (std::vector<std::int32_t>{5, 17, 28, 40}));
  EXPECT_EQ(std::vector<std::int32_t>(points305.end() - 3, points305.end()),
            (std::vector<std::int32_t>{286, 298, 310}));

  // For E = N = 26, cell i's exact centre is i - 0.5, rounded half to even, less one. Cell 1 reads
  // -1, cells 2 and 3 read 1, and so on up to cells 26 and 27, which read 25. That makes 27
  // values.
  std::vector<std::int32_t> one_pixel_cells{-1};
  for (std::int32_t v = 1; v <= 25; v += 2) {
    one_pixel_cells.push_back(v);
    one_pixel_cells.push_back(v);
  }
  EXPECT_EQ(SamplePoints(26, 26), one_pixel_cells);
}

TEST(CellSamplePoint, FirstCellFallsOutsideWhenItsCentreRoundsToZero) {
  EXPECT_EQ(CellSamplePoint(1, 13, 26), -1);
  EXPECT_EQ(CellSamplePoint(1, 26, 26), -1);
}

// Compares the function against exact integer rounding for a spread of extents and counts. The
// step in i thins large counts to about 50 indices each.
TEST(CellSamplePoint, MatchesNearestIntegerOfTheExactCentreBelow2To16) {
  // Round(E (2i - 1) / 2N) - 1 with ties to even, in exact integer arithmetic.
  for (std::int32_t extent : {1, 13, 99, 305, 1770, 4095, 65535}) {
    for (std::int32_t count : {1, 2, 7, 26, 177, 4000}) {
      for (std::int32_t i = 1; i <= count + 1; i += (count / 50) + 1) {
        // The product needs 64 bits: E = 65535 times 2i - 1 = 8001 already exceeds the 32-bit
        // range.
        std::int64_t numerator = std::int64_t{extent} * (2 * i - 1), denominator = 2 * count;
        std::int64_t whole = numerator / denominator, rest = numerator % denominator;
        // Rounds up when the remainder is over half, or exactly half with an odd quotient.
        // Example: E = N = 26, i = 1 gives 26 / 52, so whole 0 and rest 26. That is a tie on an
        // even quotient, so it stays 0 and the result is -1.
        if (2 * rest > denominator || (2 * rest == denominator && whole % 2 == 1)) ++whole;
        ASSERT_EQ(CellSamplePoint(i, extent, count), whole - 1)
            << "i=" << i << " E=" << extent << " N=" << count;
      }
    }
  }
}

// A nonzero extent over a zero count must raise EZeroDivide, while 0 / 0 must raise EInvalidOp.
TEST(GridArithmetic, ZeroCountRaisesTheDivisionErrors) {
  EXPECT_THROW(GridLinePosition(0, 260, 0), rtl::EZeroDivide);
  EXPECT_THROW(GridLinePosition(0, 0, 0), rtl::EInvalidOp);
  EXPECT_THROW(CellSamplePoint(1, 260, 0), rtl::EZeroDivide);
  EXPECT_THROW(CellSamplePoint(1, 0, 0), rtl::EInvalidOp);
}

// A leading space and a hex prefix are accepted; a trailing space is rejected.
TEST(ParseCellCount, ReadsTheCountFieldText) {
  EXPECT_EQ(grid::ParseCellCount("26"), 26);
  EXPECT_EQ(grid::ParseCellCount(" 0x1A"), 26);
  EXPECT_THROW(grid::ParseCellCount("26 "), rtl::EConvertError);
}

}  // namespace
