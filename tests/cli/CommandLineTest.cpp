#include <gtest/gtest.h>

#include "cli/CommandLine.h"
#include "platform/rtl/TextEscapes.h"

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

// Only printable characters in valid UTF-8 make glyphs: the output must stay
// valid UTF-8, its rows even, and nothing in it hidden or reordered.
TEST(ParseCommandLine, GlyphsRefuseWhatIsNotOnePrintableCharacter) {
  struct Case {
    const char* what;
    std::string dark;
  };
  const Case refused[] = {
      {"surrogate", "\xED\xA0\x80"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong 3-byte", "\xE0\x80\xAF"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"C1 control", "\xC2\x85"},
      {"line separator", "\xE2\x80\xA8"},
      {"combining acute", "\xCC\x81"},
      {"right-to-left override", "\xE2\x80\xAE"},
      {"zero-width space", "\xE2\x80\x8B"},
      {"zero-width joiner", "\xE2\x80\x8D"},
      {"noncharacter U+FFFF", "\xEF\xBF\xBF"},
      {"noncharacter U+FDD0", "\xEF\xB7\x90"},
      {"byte order mark", "\xEF\xBB\xBF"},
      {"DEL", "\x7F"},
  };
  for (const Case& c : refused) {
    auto result = cli::ParseCommandLine({"--glyphs", c.dark + ",a", "x"});
    ASSERT_TRUE(std::holds_alternative<cli::UsageError>(result)) << c.what;
    EXPECT_NE(std::get<cli::UsageError>(result).message.find("--glyphs takes two printable"),
              std::string::npos)
        << c.what;
  }
  for (const char* accepted : {"\xE5\x9C\x8B", "\xF0\x9F\x80\x84", "#", " ", "\xC3\xA9"}) {
    EXPECT_TRUE(Parsed({"--glyphs", std::string(accepted) + ",a", "x"}).glyphs) << accepted;
  }
}

TEST(EscapeControls, ShowsWhatWouldHideOrMoveText) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain \xE5\x9C\x8B", "plain \xE5\x9C\x8B"},
      {"a\nb\tc\\", "a\\nb\\tc\\\\"},
      {"\x1b[2J", "\\x1b[2J"},
      {"\xC2\x9B"
       "31m",
       "\\u{009B}31m"},  // C1 CSI
      {"abc\xE2\x80\xAE"
       "fdp.exe",
       "abc\\u{202E}fdp.exe"},  // right-to-left override
      {"x\xE2\x80\x8By", "x\\u{200B}y"},
      {"name\xFF\xFE.bmp", "name\\xff\\xfe.bmp"},  // not UTF-8
      {"\xE5\x9C", "\\xe5\\x9c"},                  // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::EscapeControls(c.text), c.shown) << c.shown;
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
