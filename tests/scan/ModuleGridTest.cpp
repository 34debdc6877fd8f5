/*
 * Tests the module grid's turns and mirrors, the version table that maps data codeword counts to
 * versions, and the size checks in symbol building. Grids are written as rows of "#" and "." so
 * each expected transform can be read off the strings. The version checks round-trip every version
 * and level through the table, so a wrong entry anywhere shows up.
 */
#include <gtest/gtest.h>

#include "scan/ModuleGrid.h"
#include "scan/QrSymbol.h"
#include "scan/QrVersion.h"

namespace scan {
namespace {

// "#" dark, "." light, one string a row.
TModuleGrid Grid(std::initializer_list<const char*> rows) {
  // The grid's side is the row count. Each row is read up to its terminator, so rows should be
  // exactly that many characters long.
  TModuleGrid grid(static_cast<int>(rows.size()));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x] != 0; ++x) grid.SetDark(x, y, row[x] == '#');
    ++y;
  }
  return grid;
}

TEST(TModuleGrid, TransformsTurnClockwiseAfterMirroring) {
  const TModuleGrid grid = Grid({"##.", "...", "..."});
  EXPECT_TRUE(grid.Transformed({1, false}) == Grid({"..#", "..#", "..."}));
  EXPECT_TRUE(grid.Transformed({2, false}) == Grid({"...", "...", ".##"}));
  EXPECT_TRUE(grid.Transformed({0, true}) == Grid({".##", "...", "..."}));
  // The grid is mirrored first, so "##." becomes ".##". The clockwise turn then stands that top
  // row down the right column, giving dark cells at rows 1 and 2. Turning before mirroring would
  // instead leave them in the left column.
  EXPECT_TRUE(grid.Transformed({1, true}) == Grid({"...", "..#", "..#"}));
}

TEST(TModuleGrid, InverseUndoesEveryTransform) {
  const TModuleGrid grid = Grid({"##..", "#...", "...#", ".#.."});
  for (int turns = 0; turns < 4; ++turns) {
    for (bool mirrored : {false, true}) {
      // The loops cover all eight combinations of quarter turns and mirroring.
      const TDihedral transform{turns, mirrored};
      EXPECT_TRUE(grid.Transformed(transform).Transformed(Inverse(transform)) == grid)
          << turns << " turns, mirrored " << mirrored;
    }
  }
}

TEST(QrVersion, DataCodewordsNameOneVersionPerLevel) {
  // Known values from the standard's table.
  EXPECT_EQ(BlockLayout(1, TEcLevel::kL).data_codewords, 19);
  EXPECT_EQ(BlockLayout(1, TEcLevel::kH).data_codewords, 9);
  EXPECT_EQ(BlockLayout(40, TEcLevel::kL).data_codewords, 2956);
  EXPECT_EQ(BlockLayout(40, TEcLevel::kH).data_codewords, 1276);
  for (TEcLevel level : {TEcLevel::kL, TEcLevel::kM, TEcLevel::kQ, TEcLevel::kH}) {
    for (int version = kMinVersion; version <= kMaxVersion; ++version) {
      const auto count = static_cast<std::size_t>(BlockLayout(version, level).data_codewords);
      EXPECT_EQ(VersionForDataCodewords(level, count), version);
    }
    // A count of zero codewords names no version at any level.
    EXPECT_EQ(VersionForDataCodewords(level, 0), std::nullopt);
  }
}

TEST(BuildSymbol, RefusesCodewordsThatDoNotFit) {
  const std::vector<std::uint8_t> codewords(19, 0xEC);
  // Nineteen codewords is exactly version 1-L's data count (see the table check above), so they
  // fit. The same codewords at level M, or with 8 rather than 0 as the last argument, are refused.
  EXPECT_NO_THROW(BuildSymbol(1, TEcLevel::kL, codewords, 0));
  EXPECT_THROW(BuildSymbol(1, TEcLevel::kM, codewords, 0), std::invalid_argument);
  EXPECT_THROW(BuildSymbol(1, TEcLevel::kL, codewords, 8), std::invalid_argument);
}

}  // namespace
}  // namespace scan
