#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/HalfBlocks.h"

namespace grid {
namespace {

// Rows of '1' (dark) and '0', split by '/', as a row source.
TModuleRowSource Rows(const std::vector<std::string>& rows) {
  return [rows](std::int32_t row, std::uint8_t* dark) {
    for (std::size_t x = 0; x < rows[static_cast<std::size_t>(row)].size(); ++x) {
      dark[x] = rows[static_cast<std::size_t>(row)][x] == '1' ? 1 : 0;
    }
  };
}

TEST(RenderHalfBlocks, TwoModuleRowsALine) {
  const THalfBlockForm blocks = *THalfBlockForm::For(TTextEncoding::kUtf8Lf);
  const struct {
    const char* name;
    std::vector<std::string> rows;
    bool inverted;
    std::string text;
  } cases[] = {
      {"each pair of halves",
       {"1100", "1010", "0000", "0000"},
       false,
       "\u2588\u2580\u2584 \n    \n"},
      {"inverted: dark and light swapped",
       {"1100", "1010", "0000", "0000"},
       true,
       " \u2584\u2580\u2588\n\u2588\u2588\u2588\u2588\n"},
      {"odd rows: the last lower halves light",
       {"101", "011", "110"},
       false,
       "\u2580\u2584\u2588\n\u2580\u2580 \n"},
      {"odd rows inverted: the last lower halves light modules",
       {"101", "011", "110"},
       true,
       "\u2584\u2580 \n\u2584\u2584\u2588\n"},
      {"one module", {"1"}, false, "\u2580\n"},
  };
  for (const auto& c : cases) {
    const auto size = static_cast<std::int32_t>(c.rows.size());
    EXPECT_EQ(RenderHalfBlocks(size, Rows(c.rows), c.inverted ? blocks.Inverted() : blocks), c.text)
        << c.name;
  }
  EXPECT_EQ(RenderHalfBlocks(0, Rows({}), blocks), "");
}

TEST(RenderHalfBlocks, TheSampledTablesCellsOneToN) {
  // Row and column 0 of the table are never written: a dark one there must
  // not show.
  TModuleMatrix matrix(3);
  matrix.Set(0, 1, 1);
  matrix.Set(1, 0, 1);
  matrix.Set(1, 1, 1);
  matrix.Set(2, 2, 1);
  matrix.Set(3, 3, 1);
  matrix.Set(4, 3, 1);  // past the count
  EXPECT_EQ(RenderHalfBlocks(matrix, 3, *THalfBlockForm::For(TTextEncoding::kUtf8Lf)),
            "\u2580\u2584 \n  \u2580\n");
}

TEST(THalfBlockForm, OnlyInEncodingsThatHaveEveryBlock) {
  const std::optional<THalfBlockForm> utf8 = THalfBlockForm::For(TTextEncoding::kUtf8Lf);
  ASSERT_TRUE(utf8);
  EXPECT_EQ(utf8->line_end, "\n");
  // Code page 936 has the lower half block and the full block, not the upper.
  EXPECT_FALSE(THalfBlockForm::For(TTextEncoding::kCp936Crlf));
}

}  // namespace
}  // namespace grid
