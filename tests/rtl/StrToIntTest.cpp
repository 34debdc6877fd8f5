/*
 * Tests rtl::StrToInt against a table of accepted and refused texts. Also checks that
 * EConvertError's message quotes the whole given text, with NUL bytes and trailing characters
 * included.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/StrToInt.h"

namespace {

struct Case {
  std::string text;
  std::optional<std::int32_t> expected;  // nothing: the text is invalid
};

TEST(StrToInt, FollowsTheCountFieldRules) {
  // By the table, leading spaces are allowed but tabs and trailing spaces are not, and one
  // optional sign may come first. Hex follows $, 0x, 0X, x or X. Decimal must fit int32, while hex
  // may use all 32 bits, so $FFFFFFFF is -1 and $100000000 is refused.
  const Case cases[] = {
      {"26", 26},
      {" 26", 26},
      {"   -7", -7},
      {"26 ", std::nullopt},
      {"\t26", std::nullopt},
      {"+7", 7},
      {"-0", 0},
      {"0", 0},
      {"012", 12},
      {"000000000002147483647", 2147483647},
      {"0x1A", 26},
      {"0X1a", 26},
      {"$1a", 26},
      {"x1A", 26},
      {"X1A", 26},
      {"-$10", -16},
      {"+$10", 16},
      {"-0x10", -16},
      {"$FFFFFFFF", -1},
      {"$7FFFFFFF", 2147483647},
      {"-$80000000", -2147483647 - 1},
      {"$000000001", 1},
      {"$100000000", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"   ", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"12abc", std::nullopt},
      {"$1G", std::nullopt},
      {"0x-1", std::nullopt},
      {"00x1", std::nullopt},
      {std::string("26\0", 3), std::nullopt},
      {"\xEF\xBC\x92\xEF\xBC\x96", std::nullopt},  // full-width digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: '" + c.text + "'");
    if (c.expected) {
      EXPECT_EQ(rtl::StrToInt(c.text), *c.expected);
    } else {
      EXPECT_THROW(rtl::StrToInt(c.text), rtl::EConvertError);
    }
  }
}

TEST(StrToInt, ErrorNamesTextWithANulCharacterInFull) {
  // The explicit length of 5 keeps the NUL and the byte after it in the string, so both must
  // appear in the message.
  const std::string text(
      "+\xE6"
      "0\0\x04",
      5);
  try {
    rtl::StrToInt(text);
    FAIL() << "no error";
  } catch (const rtl::EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
  }
}

TEST(StrToInt, ErrorNamesTheWholeText) {
  try {
    rtl::StrToInt(" 2 6 ");
    FAIL() << "no error";
  } catch (const rtl::EConvertError& error) {
    EXPECT_EQ(error.Message(), "' 2 6 ' is not a valid integer value");
  }
}

}  // namespace
