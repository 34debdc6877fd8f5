/*
 * Pins the exact text of each rtl exception's message. Checks that arguments are inserted
 * literally, never read as format patterns, and when WithFinalPeriod appends a period.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Errors.h"

namespace {

TEST(ErrorMessages, CarryTheTextsTheUserSees) {
  EXPECT_EQ(rtl::EConvertError("abc").Message(), "'abc' is not a valid integer value");
  EXPECT_EQ(rtl::EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(rtl::EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(rtl::ERangeError().Message(), "Range check error");
  EXPECT_EQ(rtl::EOutOfMemory().Message(), "Out of memory");
  EXPECT_EQ(rtl::EInvalidGraphic().Message(), "Bitmap image is not valid");
  EXPECT_EQ(rtl::EFOpenError("/tmp/a.bmp", "No such file or directory").Message(),
            "Cannot open file \"/tmp/a.bmp\". No such file or directory");
}

TEST(ErrorMessages, ArgumentsAreNotPatterns) {
  EXPECT_EQ(rtl::EConvertError("%s%s").Message(), "'%s%s' is not a valid integer value");
  EXPECT_EQ(rtl::EFOpenError("%s", "x").Message(), "Cannot open file \"%s\". x");
}

TEST(WithFinalPeriod, AppendsOnlyAfterCharactersSortingAfterThePeriod) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Range check error", "Range check error."},
      {"ends in digit 7", "ends in digit 7."},
      {"ends in slash /", "ends in slash /."},
      {"already.", "already."},
      {"space ", "space "},
      {"quote \"", "quote \""},
      {"paren )", "paren )"},
      {"comma ,", "comma ,"},
      {"dash -", "dash -"},
      {"", ""},
      {"non-ASCII \xC3\xA9", "non-ASCII \xC3\xA9."},
  };
  // By these cases a period follows letters, digits, a slash and non-ASCII bytes, all of which
  // sort after '.'. None is added after a period, a space, a quote, a parenthesis, a comma or a
  // dash, which sort before it, or to an empty message.
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::WithFinalPeriod(c.message), c.shown) << "message: " << c.message;
  }
}

}  // namespace
