/*
 * Tests of cli::ParseCommandLine, which turns an argument list into a cli::CommandLine variant
 * holding a ConvertCommand, DetectCommand, VersionCommand, HelpCommand or UsageError, and of
 * rtl::EscapeControls, which makes hidden or invalid bytes visible in messages. Most tests go
 * through Parsed, which unwraps the expected mode or records a non-fatal failure and hands back a
 * default command, so the remaining expectations in a test still run. Refusals are checked by
 * substring, so a case may give only the start of a message. Other tests check the glyph encoding,
 * the half-block form, the paste options and which options each mode keeps.
 */
#include <gtest/gtest.h>

#include "cli/CommandLine.h"
#include "platform/rtl/TextEscapes.h"

namespace {

// The command a command line makes, which must be of the mode `Command`.
template <typename Command = cli::ConvertCommand>
Command Parsed(const std::vector<std::string>& arguments) {
  // A refusal is reported with its own message, so a failing case shows what the parser objected
  // to.
  cli::CommandLine result = cli::ParseCommandLine(arguments);
  if (auto* error = std::get_if<cli::UsageError>(&result)) {
    ADD_FAILURE() << "usage error: " << error->message;
    // A value-initialized command instead of aborting: the caller's expectations then fail against
    // default fields rather than stopping the test.
    return {};
  }
  // Checked before std::get, which would throw std::bad_variant_access on the wrong alternative
  // and end the test with an exception instead of a readable failure.
  if (!std::holds_alternative<Command>(result)) {
    ADD_FAILURE() << "another mode for " << testing::PrintToString(arguments);
    return {};
  }
  return std::get<Command>(result);
}

// Four spellings that must agree: a separate value, a value joined to the short option inside one
// argument, a long option with a separate value, and --count= placed after the file. Each yields "
// 0x1A" with its leading space kept, so the parser trims nothing, and options may follow the file
// name.
TEST(ParseCommandLine, ShortLongAndAttachedForms) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"-n", " 0x1A", "a.bmp"},
                                                                     {"-n 0x1A", "a.bmp"},
                                                                     {"--count", " 0x1A", "a.bmp"},
                                                                     {"a.bmp", "--count= 0x1A"}}) {
    cli::ConvertCommand command = Parsed(arguments);
    EXPECT_EQ(command.input_file, "a.bmp") << testing::PrintToString(arguments);
    EXPECT_EQ(command.count_text, " 0x1A") << testing::PrintToString(arguments);
  }
  // The count text is passed on untouched: the count field's rules judge it.
  EXPECT_EQ(Parsed({"-n", "-7", "a.bmp"}).count_text, "-7");
  // With no -n the count text is "26".
  EXPECT_EQ(Parsed({"a.bmp"}).count_text, "26");
  // "--" ends the options, so the "-n" after it is taken as the file name.
  EXPECT_EQ(Parsed({"--", "-n"}).input_file, "-n");
  // A lone "-" is a file name, not an option.
  EXPECT_EQ(Parsed({"-"}).input_file, "-");
  // --encoding cp936 selects the code page 936 form with CRLF line ends; with no --encoding the
  // form is UTF-8 with LF.
  EXPECT_EQ(Parsed({"--encoding", "cp936", "a"}).form,
            grid::TTextForm::For(grid::TTextEncoding::kCp936Crlf));
  EXPECT_EQ(Parsed({"a"}).form, grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf));
  EXPECT_EQ(Parsed({"--overlay", "o.bmp", "a"}).overlay_file, "o.bmp");
  // These calls check only the mode; Parsed fails the test if another alternative comes back.
  Parsed<cli::VersionCommand>({"--version"});
  Parsed<cli::HelpCommand>({"-h"});
  // Help wins over what else the line holds, even a mode's misfit.
  Parsed<cli::HelpCommand>({"--detect", "--check", "--help"});
}

// Each refusal says what is wrong with the line, naming what it refuses.
TEST(ParseCommandLine, UsageErrors) {
  // One refusal: the arguments and a text that must appear somewhere in the UsageError message.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Notable cases: "--cou" shows that long options are not abbreviated; --index and --quiet-zone
  // are refused outside --detect even with in-range values such as 0; --max-pixels goes past 32
  // bits (up to 10000000000); --font-size and --line-height allow at most two decimals, so 13.333
  // and 1.234 fail, as do "1," and "1."; an empty --html name is quoted as ''.
  const Case cases[] = {
      {{}, "no picture file given"},
      {{"-x", "a"}, "unknown option '-x'"},
      {{"--count"}, "option '--count' needs a value"},
      {{"a", "b"}, "one picture file at a time ('b' too)"},
      {{"--encoding", "ascii", "a"}, "unknown encoding 'ascii' (use utf-8 or cp936)"},
      {{"--version=1"}, "option '--version' takes no value"},
      {{"--cou", "1", "a"}, "unknown option '--cou'"},
      {{"--glyphs", "a", "x"}, "--glyphs takes two printable characters as DARK,LIGHT, not 'a'"},
      {{"--glyphs", "ab,c", "x"}, "--glyphs takes two printable characters"},
      {{"--glyphs", "\xE5\x9C,a", "x"}, "--glyphs takes two printable characters"},
      {{"--encoding", "cp936", "--glyphs", "\xF0\x9F\x80\x84,a", "x"},
       "code page 936 has no '\xF0\x9F\x80\x84' for --glyphs"},
      {{"--index", "0", "--detect", "x"}, "--index takes a whole number from 1, not '0'"},
      {{"--index", "2", "x"}, "--quiet-zone and --index go with --detect"},
      {{"--quiet-zone", "0", "x"}, "--quiet-zone and --index go with --detect"},
      {{"--quiet-zone", "4x", "--detect", "x"},
       "--quiet-zone takes a whole number from 0 to 100, not '4x'"},
      {{"--detect", "--overlay", "o", "x"}, "--overlay goes with the default mode, not --detect"},
      {{"--overlay", "-", "x"}, "--overlay needs a file name, not '-'"},
      {{"--max-pixels", "0", "x"},
       "--max-pixels takes a whole number of pixels from 1 to 10000000000, not '0'"},
      {{"--max-pixels", "1e6", "x"}, "--max-pixels takes a whole number of pixels"},
      {{"--max-pixels", "10000000001", "x"}, "--max-pixels takes a whole number of pixels"},
      {{"--read", "t", "--max-pixels", "5"}, "--max-pixels goes with a picture, not --read"},
      {{"--check", "--font-size", "0", "x"},
       "--font-size takes a number of pixels from 4 to 256 (at most two decimals), not '0'"},
      {{"--check", "--font-size", "5000", "x"}, "--font-size takes a number of pixels"},
      {{"--check", "--font-size", "3.99", "x"}, "--font-size takes a number of pixels"},
      {{"--check", "--font-size", "256.01", "x"}, "--font-size takes a number of pixels"},
      {{"--check", "--font-size", "13.333", "x"}, "--font-size takes a number of pixels"},
      {{"--check", "--line-height", "0", "x"},
       "--line-height takes a number from 1.0 to 3.0 (at most two decimals) or normal, not '0'"},
      {{"--check", "--line-height", "abnormal", "x"}, "--line-height takes a number from 1.0"},
      {{"--check", "--paste-into", "email", "x"},
       "--paste-into takes web, terminal or rich, not 'email'"},
      {{"--check", "--paste-into", "terminal", "--line-height", "1.2", "x"},
       "--line-height goes with --paste-into web: a terminal's rows are its cells"},
      {{"--check", "--paste-into", "rich", "--line-height", "normal", "x"},
       "--line-height goes with --paste-into web: rich text carries line height 1"},
      {{"--check", "--line-height", "3.01", "x"}, "--line-height takes a number from 1.0"},
      {{"--check", "--line-height", "1,5", "x"}, "--line-height takes a number from 1.0"},
      {{"--check", "--line-height", "1.", "x"}, "--line-height takes a number from 1.0"},
      {{"--check", "--line-height", "1.234", "x"}, "--line-height takes a number from 1.0"},
      {{"--check", "--background", "grey", "x"}, "--background takes light or dark, not 'grey'"},
      {{"--check", "--font", "", "x"}, "--font needs a font file or a font's name"},
      {{"--render", "-", "x"}, "--render needs a file name, not '-'"},
      {{"--font-size", "20", "x"},
       "--paste-into, --font, --font-size, --line-height and --background go with --check, "
       "--render, --html, --glyphs auto or --detect"},
      {{"--paste-into", "web", "x"}, "--paste-into, --font, --font-size, --line-height"},
      {{"--form", "squares", "x"}, "unknown form 'squares' (use glyphs or half-blocks)"},
      {{"--form", "half-blocks", "--encoding", "cp936", "x"},
       "code page 936 has no '\xE2\x96\x80' (U+2580) for --form half-blocks; use --encoding "
       "utf-8"},
      {{"--form", "half-blocks", "--glyphs", "#,.", "x"}, "--glyphs goes with --form glyphs"},
      {{"--form", "half-blocks", "--glyphs", "auto", "x"}, "--glyphs goes with --form glyphs"},
      {{"--read", "t.txt", "--form", "half-blocks"}, "--read goes with --check"},
      {{"--read", "t.txt", "--html", "t.html"}, "--read goes with --check"},
      {{"--html", "-", "x"}, "--html needs a file name, not '-'"},
      {{"--html", "", "x"}, "--html needs a file name, not ''"},
      {{"--detect", "--html", "p", "--payload", "p", "x"},
       "--html names a file another option writes ('p')"},
      {{"--overlay", "o.bmp", "--render", "o.bmp", "x"}, "--overlay and --render name one file"},
      {{"--read", "t.txt", "x"}, "--read reads its own file; no picture file besides ('x')"},
      {{"--read", "t.txt", "-n", "25"}, "--read goes with --check, --paste-into, --font"},
      {{"--read", "t.txt", "--detect"}, "--read goes with --check"},
      {{"--read", ""}, "--read needs a file name, or - for standard input"},
      {{"--payload", "p.bin", "x"}, "--payload goes with --detect or --read"},
      {{"--detect", "--payload", "-", "x"}, "--payload needs a file name, not '-'"},
  };
  // ASSERT_TRUE returns from the test at the first line that parses, so any later cases go
  // unchecked until it is corrected.
  for (const Case& c : cases) {
    cli::CommandLine result = cli::ParseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<cli::UsageError>(result))
        << "arguments: " << testing::PrintToString(c.arguments);
    EXPECT_NE(std::get<cli::UsageError>(result).message.find(c.message), std::string::npos)
        << std::get<cli::UsageError>(result).message << " for "
        << testing::PrintToString(c.arguments);
  }
}

// Paste options as parsed: words match without regard to case (DARK, Terminal, NORMAL), font sizes
// keep their decimals (13.33, 4.5), and line heights are stored in hundredths, so 1.2 gives 120, 2
// gives 200 and 1.05 gives 105. "normal" leaves the field at its default, the same as giving no
// line height.
TEST(ParseCommandLine, PasteOptionsAsGiven) {
  const struct {
    std::vector<std::string> arguments;
    cli::PasteOptions paste;
  } cases[] = {
      {{"--check", "x"}, {}},
      {{"--check", "--line-height", "1.2", "--font-size", "24", "--background", "DARK", "x"},
       {.font_size = 24, .line_height = 120, .dark_background = true}},
      {{"--check", "--paste-into", "Terminal", "--font-size", "13.33", "x"},
       {.destination = cli::PasteInto::kTerminal, .font_size = 13.33}},
      {{"--check", "--paste-into", "rich", "--font-size", "4.5", "x"},
       {.destination = cli::PasteInto::kRich, .font_size = 4.5}},
      {{"--check", "--line-height", "NORMAL", "--font-size", "256", "x"}, {.font_size = 256}},
      {{"--detect", "--line-height=2", "--font", "Noto Sans CJK SC", "x"},
       {.font = "Noto Sans CJK SC", .line_height = 200}},
      {{"--render", "r.png", "--line-height", "1.05", "x"},
       {.line_height = 105, .render_file = "r.png"}},
      {{"--check", "--glyphs", "#,.", "--invert", "x"},
       {.dark_glyph = U'.', .light_glyph = U'#', .inverted = true}},
      // The font alone goes with --glyphs auto, which chooses by it.
      {{"--glyphs", "auto", "--font", "F", "--encoding", "cp936", "x"},
       {.font = "F", .auto_glyphs = true, .encoding = grid::TTextEncoding::kCp936Crlf}},
  };
  for (const auto& c : cases) {
    const cli::CommandLine result = cli::ParseCommandLine(c.arguments);
    // Paste options live in either a convert or a detect command; for any other mode the pointer
    // stays null and the ASSERT stops that case.
    const cli::PasteOptions* paste = nullptr;
    if (auto* convert = std::get_if<cli::ConvertCommand>(&result)) paste = &convert->paste;
    if (auto* detect = std::get_if<cli::DetectCommand>(&result)) paste = &detect->paste;
    ASSERT_NE(paste, nullptr) << testing::PrintToString(c.arguments);
    // Compared field by field, so a mismatch names the field that differs.
    EXPECT_EQ(paste->destination, c.paste.destination) << testing::PrintToString(c.arguments);
    EXPECT_EQ(paste->font, c.paste.font);
    EXPECT_EQ(paste->font_size, c.paste.font_size);
    EXPECT_EQ(paste->line_height, c.paste.line_height) << testing::PrintToString(c.arguments);
    EXPECT_EQ(paste->dark_background, c.paste.dark_background);
    EXPECT_EQ(paste->dark_glyph, c.paste.dark_glyph);
    EXPECT_EQ(paste->light_glyph, c.paste.light_glyph);
    EXPECT_EQ(paste->render_file, c.paste.render_file);
    EXPECT_EQ(paste->auto_glyphs, c.paste.auto_glyphs);
    EXPECT_EQ(paste->inverted, c.paste.inverted);
    EXPECT_EQ(paste->encoding, c.paste.encoding);
  }
}

// Only printable characters in valid UTF-8 make glyphs: the output must stay
// valid UTF-8, its rows even, and nothing in it hidden or reordered.
TEST(ParseCommandLine, GlyphsRefuseWhatIsNotOnePrintableCharacter) {
  // Each refused string is tried as the dark glyph, with "a" as the light one, and must give the
  // printable-characters refusal.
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
    // The glyph pair is split at a comma: the candidate character, a comma, then "a".
    auto result = cli::ParseCommandLine({"--glyphs", c.dark + ",a", "x"});
    ASSERT_TRUE(std::holds_alternative<cli::UsageError>(result)) << c.what;
    EXPECT_NE(std::get<cli::UsageError>(result).message.find("--glyphs takes two printable"),
              std::string::npos)
        << c.what;
  }
  // A space counts as printable, and whole multi-byte characters are accepted. The dark glyph must
  // come back byte for byte, since the default output is UTF-8.
  for (const char* accepted : {"\xE5\x9C\x8B", "\xF0\x9F\x80\x84", "#", " ", "\xC3\xA9"}) {
    EXPECT_EQ(Parsed({"--glyphs", std::string(accepted) + ",a", "x"}).form.dark, accepted);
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
  // The split is at the first comma, so "<block>,," makes the light glyph a comma.
  const grid::TTextForm utf8 = Parsed({"--glyphs", "\xE2\x96\x88,,", "x"}).form;
  EXPECT_EQ(utf8.dark, "\xE2\x96\x88");  // U+2588, a full block
  EXPECT_EQ(utf8.light, ",");
  EXPECT_EQ(utf8.line_end, "\n");
  // The encoding name matches without regard to case ("CP936"). The glyph is stored in the
  // output's encoding, so the same character becomes its code page 936 bytes, and the line end
  // becomes CRLF.
  const grid::TTextForm cp936 =
      Parsed({"--encoding", "CP936", "--glyphs", "\xE5\x9C\x8B,a", "x"}).form;
  EXPECT_EQ(cp936.dark, "\x87\xF8");
  EXPECT_EQ(cp936.light, "a");
  EXPECT_EQ(cp936.line_end, "\r\n");
  // --invert swaps whichever glyphs the form has.
  const grid::TTextForm inverted = Parsed({"--invert", "--glyphs", "#,.", "x"}).form;
  EXPECT_EQ(inverted.dark, ".");
  EXPECT_EQ(inverted.light, "#");
}

TEST(ParseCommandLine, FormAndHtmlInTheModesThatWrite) {
  // The reference form is UTF-8 half blocks. half_blocks stays empty for the default glyph form
  // and for "--form GLYPHS", which also matches without regard to case.
  const grid::THalfBlockForm blocks = *grid::THalfBlockForm::For(grid::TTextEncoding::kUtf8Lf);
  EXPECT_EQ(Parsed({"x"}).half_blocks, std::nullopt);
  EXPECT_EQ(Parsed({"--form", "GLYPHS", "x"}).half_blocks, std::nullopt);
  EXPECT_EQ(Parsed({"--form=half-blocks", "x"}).half_blocks, blocks);
  // --invert gives the Inverted() half-block form rather than swapping glyphs.
  EXPECT_EQ(Parsed({"--form", "half-blocks", "--invert", "x"}).half_blocks, blocks.Inverted());
  // --detect accepts --form, --html and --background too; the background lands in the detect
  // command's paste options.
  const auto detect = Parsed<cli::DetectCommand>(
      {"--detect", "--form", "half-blocks", "--html", "p.html", "--background", "dark", "x"});
  EXPECT_EQ(detect.half_blocks, blocks);
  EXPECT_EQ(detect.html_file, "p.html");
  EXPECT_TRUE(detect.paste.dark_background);
  // The paste options describe the page --html writes.
  const cli::ConvertCommand convert = Parsed({"--html", "p.html", "--font-size", "20", "x"});
  EXPECT_EQ(convert.html_file, "p.html");
  EXPECT_EQ(convert.paste.font_size, 20);
  EXPECT_EQ(convert.half_blocks, std::nullopt);
}

// Each mode holds only its own options.
TEST(ParseCommandLine, ModesHoldTheirOwnOptions) {
  // --quiet-zone=0 is kept as an explicit 0, while a detect line without it leaves quiet_zone
  // empty (std::nullopt), so "not given" differs from zero.
  const auto detect =
      Parsed<cli::DetectCommand>({"--detect", "--index", "3", "--quiet-zone=0", "-"});
  EXPECT_EQ(detect.index, 3);
  EXPECT_EQ(detect.quiet_zone, 0);
  EXPECT_EQ(detect.input_file, "-");
  EXPECT_EQ(Parsed<cli::DetectCommand>({"--detect", "x"}).quiet_zone, std::nullopt);
  // --invert in detect mode swaps the default UTF-8 form's glyphs.
  EXPECT_EQ(Parsed<cli::DetectCommand>({"--detect", "--invert", "x"}).form,
            grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf).Inverted());
  // --check is a flag of the default mode and defaults to false.
  EXPECT_TRUE(Parsed({"--check", "--invert", "x"}).check);
  EXPECT_FALSE(Parsed({"x"}).check);
  // --detect's report gives the rendered verdict only when asked about a paste.
  const struct {
    std::vector<std::string> arguments;
    bool pasted_verdict;
  } detects[] = {
      {{"--detect", "x"}, false},
      {{"--detect", "--render", "r.png", "x"}, false},
      {{"--detect", "--glyphs", "auto", "x"}, false},
      {{"--detect", "--check", "x"}, true},
      {{"--detect", "--paste-into", "terminal", "x"}, true},
      {{"--detect", "--font-size", "24", "x"}, true},
  };
  for (const auto& d : detects) {
    EXPECT_EQ(Parsed<cli::DetectCommand>(d.arguments).pasted_verdict, d.pasted_verdict)
        << testing::PrintToString(d.arguments);
  }
}

}  // namespace
