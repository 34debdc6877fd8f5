#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace {

cli::Options Parsed(std::vector<std::string> arguments) {
  auto result = cli::ParseCommandLine(arguments);
  if (auto* error = std::get_if<cli::UsageError>(&result)) {
    ADD_FAILURE() << "usage error: " << error->message;
    return {};
  }
  return std::get<cli::Options>(result);
}

TEST(ParseCommandLine, ShortLongAndAttachedForms) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"-n", " 0x1A", "a.bmp"},
                                                                     {"-n 0x1A", "a.bmp"},
                                                                     {"--count", " 0x1A", "a.bmp"},
                                                                     {"a.bmp", "--count= 0x1A"}}) {
    cli::Options options = Parsed(arguments);
    EXPECT_EQ(options.input_file, "a.bmp") << testing::PrintToString(arguments);
    EXPECT_EQ(options.count_text, " 0x1A") << testing::PrintToString(arguments);
  }
  // The count text is passed on untouched: the count field's rules judge it.
  EXPECT_EQ(Parsed({"-n", "-7", "a.bmp"}).count_text, "-7");
  EXPECT_EQ(Parsed({"a.bmp"}).count_text, "26");
  EXPECT_EQ(Parsed({"--", "-n"}).input_file, "-n");
  EXPECT_EQ(Parsed({"-"}).input_file, "-");
  EXPECT_EQ(Parsed({"--encoding", "cp936", "a"}).encoding, grid::TTextEncoding::kCp936Crlf);
  EXPECT_EQ(Parsed({"--overlay", "o.bmp", "a"}).overlay_file, "o.bmp");
  EXPECT_TRUE(Parsed({"--version"}).show_version);
  EXPECT_TRUE(Parsed({"-h"}).show_help);
}

TEST(ParseCommandLine, UsageErrors) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"-x", "a"},
                                             {"--count"},
                                             {"a", "b"},
                                             {"--encoding", "ascii", "a"},
                                             {"--version=1"},
                                             {"--cou", "1", "a"},
                                             {"--glyphs", "a", "x"},
                                             {"--glyphs", "ab,c", "x"},
                                             {"--glyphs", "a,\n", "x"},
                                             {"--glyphs", "\xE5\x9C,a", "x"},
                                             {"--index", "0", "--detect", "x"},
                                             {"--index", "2", "x"},
                                             {"--quiet-zone", "4x", "--detect", "x"},
                                             {"--detect", "--overlay", "o", "x"}}) {
    auto result = cli::ParseCommandLine(arguments);
    EXPECT_TRUE(std::holds_alternative<cli::UsageError>(result))
        << "arguments: " << testing::PrintToString(arguments);
  }
}

TEST(ParseCommandLine, GlyphsAreTwoCharactersInTheOutputsEncoding) {
  cli::Options utf8 = Parsed({"--glyphs", "\xE2\x96\x88,,", "x"});
  ASSERT_TRUE(utf8.glyphs.has_value());
  EXPECT_EQ(utf8.glyphs->dark, "\xE2\x96\x88");  // U+2588, a full block
  EXPECT_EQ(utf8.glyphs->light, ",");
  cli::Options cp936 = Parsed({"--encoding", "CP936", "--glyphs", "\xE5\x9C\x8B,a", "x"});
  ASSERT_TRUE(cp936.glyphs.has_value());
  EXPECT_EQ(cp936.glyphs->dark, "\x87\xF8");
  EXPECT_EQ(cp936.glyphs->light, "a");
}

TEST(ParseCommandLine, DetectOptions) {
  cli::Options options = Parsed({"--detect", "--index", "3", "--quiet-zone=0", "-"});
  EXPECT_TRUE(options.detect);
  EXPECT_EQ(options.index, 3);
  EXPECT_EQ(options.quiet_zone, 0);
  EXPECT_EQ(Parsed({"--detect", "x"}).quiet_zone, std::nullopt);
  EXPECT_TRUE(Parsed({"--check", "--invert", "x"}).check);
}

}  // namespace
