#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Errors.h"
#include "scan/TextReader.h"

namespace scan {
namespace {

// Rows as '1' for dark and '0' for light, top first.
std::string Shape(const TModuleGrid& modules) {
  std::string shape;
  for (int y = 0; y < modules.Size(); ++y) {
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
    char32_t dark;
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
  for (const auto& c : cases) {
    const TReadTextPicture read = ReadTextPicture(c.text);
    EXPECT_EQ(Shape(read.modules), c.shape) << c.name;
    EXPECT_EQ(read.dark, c.dark) << c.name;
    EXPECT_EQ(read.dark_guessed, c.guessed) << c.name;
  }
}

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

}  // namespace
}  // namespace scan
