/*
 * Tests ReadTextPicture, which turns text into a module grid, either a character a module or half
 * blocks that put two module rows in a line. It reports which character it read as dark, whether
 * that was guessed and whether half blocks were used, and it throws rtl::Exception with a message
 * naming the row at fault. The half-block cases render qrencode's symbols with RenderModuleGrid,
 * read them back and scan them, so writer, reader and scanner must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Errors.h"
#include "scan/GridText.h"
#include "scan/ScanCheck.h"
#include "scan/TextReader.h"
#include "tests/scan/QrencodeOracle.h"

namespace scan {
namespace {

// Rows as '1' for dark and '0' for light, top first.
std::string Shape(const TModuleGrid& modules) {
  std::string shape;
  for (int y = 0; y < modules.Size(); ++y) {
    // Rows are joined by '/', so a 2 by 2 diagonal reads "10/01".
    if (y > 0) shape += '/';
    for (int x = 0; x < modules.Size(); ++x) shape += modules.Dark(x, y) ? '1' : '0';
  }
  return shape;
}

TEST(ReadTextPicture, ReadsTheFormsThisToolAndOthersWrite) {
  const struct {
    const char* name;
    std::string text;
    std::string shape;
    // The character read as dark, or 0 when the picture has only one character and so nothing is
    // dark.
    char32_t dark;
    // Set when neither character is one the reader knows as dark and the first one met was taken.
    bool guessed;
  } cases[] = {
      {"ours, LF", "國一\n一國\n", "10/01", U'\u570B', false},
      {"ours, light first, CR LF, no last line end", "一國\r\n國一", "01/10", U'\u570B', false},
      {"a byte order mark and CR line ends", "\xEF\xBB\xBF#\xE3\x80\x80\r\xE3\x80\x80#\r", "10/01",
       U'#', false},
      {"# and spaces trimmed at row ends", "# #\n #\n\n", "101/010/000", U'#', false},
      {"full blocks and spaces", "\u2588 \n \u2588\n", "10/01", U'\u2588', false},
      {"two other characters: the first taken as dark", "ab\nba\n", "10/01", U'a', true},
      {"one character alone: all light", "一一\n一一\n", "00/00", 0, false},
  };
  // In "# and spaces trimmed", the short rows are filled with light and the empty third line still
  // counts, making "101/010/000" square.
  for (const auto& c : cases) {
    const TReadTextPicture read = ReadTextPicture(c.text);
    EXPECT_EQ(Shape(read.modules), c.shape) << c.name;
    EXPECT_EQ(read.dark, c.dark) << c.name;
    EXPECT_EQ(read.dark_guessed, c.guessed) << c.name;
  }
}

// Each message is compared as a prefix, so a longer message with more detail still passes.
TEST(ReadTextPicture, RefusesWhatIsNoTextPictureNamingTheRow) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"國一國\n一國\n國一國\n",
       "row 2 has 2 characters where row 1 has 3: a ragged or wrapped row"},
      // A row wrapped in two.
      {"國一\n國\n一\n", "row 2 has 1 characters where row 1 has 2: a ragged or wrapped row"},
      {"國一國\n一國一\n", "2 rows of 3 characters: a text picture is square"},
      {"國一\n一\xFF\n", "the text picture is not UTF-8 (row 2)"},
      {"國一\n一x\n",
       "row 2 holds a third character, 'x' (U+0078), beside '國' (U+570B) and "
       "'一' (U+4E00)"},
      {"\n\n", "the text picture is empty"},
  };
  for (const auto& c : cases) {
    try {
      ReadTextPicture(c.text);
      ADD_FAILURE() << "nothing thrown for " << c.text;
    } catch (const rtl::Exception& error) {
      EXPECT_EQ(std::string(error.Message()).substr(0, c.message.size()), c.message) << c.text;
    }
  }
}

// `modules` placed at (x, y) in a light square of `size`.
TModuleGrid Placed(const TModuleGrid& modules, int size, int x, int y) {
  // Modules outside the placed code stay as the new grid starts them.
  TModuleGrid grid(size);
  for (int j = 0; j < modules.Size(); ++j) {
    for (int i = 0; i < modules.Size(); ++i) grid.SetDark(x + i, y + j, modules.Dark(i, j));
  }
  return grid;
}

// Every line without its trailing spaces, as some channels send text.
std::string Trimmed(const std::string& text) {
  std::string trimmed;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    // A line of spaces alone gives npos + 1 = 0 and is erased whole.
    line.erase(line.find_last_not_of(' ') + 1);
    // Every line gets a newline, the last one included.
    trimmed += line + "\n";
    start = end + 1;
  }
  return trimmed;
}

TEST(ReadTextPicture, ReadsHalfBlocksBackAsWritten) {
  // The UTF-8 form with LF line ends, used to write every case below.
  const grid::THalfBlockForm blocks = *grid::THalfBlockForm::For(grid::TTextEncoding::kUtf8Lf);
  // Version 2 is 25 modules, an odd count, so the last line carries only upper halves.
  const TModuleGrid version2 = testing::EncodeWithQrencode("half blocks", 2, TEcLevel::kM);
  // M2 is 13 modules; with a two-module border it becomes 17.
  const TModuleGrid micro = testing::EncodeMicroWithQrencode("12345", 2, TEcLevel::kL);
  const struct {
    const char* name;
    TModuleGrid modules;
    bool trimmed;
  } cases[] = {
      {"odd: 25 modules, the last line's lower halves light", version2, false},
      {"odd, with a quiet zone", version2.WithBorder(1), false},
      {"even: a light column at the left, a light row below", Placed(version2, 26, 1, 0), false},
      {"a Micro QR code", micro.WithBorder(2), false},
      {"odd, trailing spaces trimmed", version2, true},
      {"even, trailing spaces trimmed", Placed(version2, 26, 1, 0), true},
  };
  for (const auto& c : cases) {
    const std::string text = RenderModuleGrid(c.modules, blocks);
    const TReadTextPicture read = ReadTextPicture(c.trimmed ? Trimmed(text) : text);
    EXPECT_TRUE(read.half_blocks) << c.name;
    EXPECT_EQ(Shape(read.modules), Shape(c.modules)) << c.name;
    // Any outcome but kDoesNotScan passes, so a code found at another size still counts as read.
    EXPECT_NE(ScanModuleGrid(read.modules).outcome, TScanOutcome::kDoesNotScan) << c.name;
  }
}

// Each half-block line holds two module rows, and the number of rows is chosen so that the picture
// comes out square.
TEST(ReadTextPicture, HalfBlocksTwoRowsALine) {
  const struct {
    const char* name;
    std::string text;
    std::string shape;
  } cases[] = {
      {"2L - 1 rows: the last lower halves light",
       "\u2588\u2580  \u2584\n\u2584 \u2580  \n\u2580\u2580   \n", "11000/10001/00100/10000/11000"},
      {"2L rows: a lower half dark in the last line", "\u2580 \u2584\u2588\n\u2584   \n",
       "1001/0011/0000/1000"},
      {"the widest line sets the width, shorter ones filled", "\u2580\n\u2580\u2580\u2580\u2580\n",
       "1000/0000/1111/0000"},
      {"every line trimmed: the smaller square", "\u2580\n\u2580\n", "100/000/100"},
      {"no-break spaces are light", "\u2580\u00A0\n\u2584\u2588\n", "1000/0000/0100/1100"},
  };
  // "2L - 1 rows": three lines and a widest line of five give five rows, so the third line's lower
  // halves drop out; "every line trimmed": two lines one wide could hold three or four rows, and
  // the smaller square, three, is taken.
  for (const auto& c : cases) {
    const TReadTextPicture read = ReadTextPicture(c.text);
    EXPECT_TRUE(read.half_blocks) << c.name;
    EXPECT_EQ(Shape(read.modules), c.shape) << c.name;
  }
  // Full blocks and spaces alone are a character a module.
  const TReadTextPicture full = ReadTextPicture("\u2588 \n \u2588\n");
  // Text with no half blocks in it is read a character a module.
  EXPECT_FALSE(full.half_blocks);
  EXPECT_EQ(Shape(full.modules), "10/01");
}

// Two lines of half blocks hold at most four module rows, so a row five characters wide cannot
// belong to a square.
TEST(ReadTextPicture, RefusesHalfBlocksThatAreNotSquare) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"\u2580\u2580\n\u2580\u2584\u2588\u2580\u2584\n",
       "row 2 has 5 characters, more than 2 lines of half blocks hold (4 module rows): a text "
       "picture is square"},
      // A line lost: 4 rows are left of a square of 5.
      {"\u2588\u2580\u2580\u2580\u2588\n\u2588\u2584\u2584\u2584\u2588\n",
       "row 1 has 5 characters, more than 2 lines"},
      {"\u2580\u2584\nx \n", "row 2 holds a third character"},
  };
  for (const auto& c : cases) {
    try {
      // Every case must throw; reaching the next line means the text was taken as a picture.
      ReadTextPicture(c.text);
      ADD_FAILURE() << "nothing thrown for " << c.text;
    } catch (const rtl::Exception& error) {
      EXPECT_EQ(std::string(error.Message()).substr(0, c.message.size()), c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace scan
