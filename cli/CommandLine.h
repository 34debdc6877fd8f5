#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "grid/HalfBlocks.h"
#include "grid/TextForm.h"

namespace cli {

// The kinds of place a text picture is pasted into, each laid out as the
// real ones do.
enum class PasteInto {
  kWeb,       // a web page, chat or forum: a proportional font, line height `normal`
  kTerminal,  // a cell grid: wide characters in two cells
  kRich,      // a rich-text editor, given the HTML form: line height 1
};

// Where the text picture is pasted: the destination, its font, size, line
// height and background, and the characters it is written in, for the
// rendered check (--check, --detect's report) and --render.
struct PasteOptions {
  PasteInto destination = PasteInto::kWeb;
  std::optional<std::string> font{};  // a font file or a fontconfig name; none: the best match
  double font_size = 16;              // px, to two decimals
  std::optional<int> line_height{};   // hundredths of the font size; none: the destination's own
  bool dark_background = false;
  char32_t dark_glyph = U'\u570B';  // as written, after --invert
  char32_t light_glyph = U'\u4E00';
  // --glyphs auto: the pair the font shows best, chosen once it is open.
  bool auto_glyphs = false;
  bool inverted = false;     // --invert
  bool half_blocks = false;  // --form half-blocks: two module rows a line
  grid::TTextEncoding encoding = grid::TTextEncoding::kUtf8Lf;
  std::optional<std::string> render_file{};  // the sharp drawing as a PNG file
};

// The plain conversion, as the window makes it: a grid of the count's cells
// laid over the picture, one pixel read per cell.
struct ConvertCommand {
  std::string count_text = "26";
  grid::TTextForm form = grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf);
  std::optional<std::string> overlay_file;
  bool check = false;  // then say whether the text picture scans
  PasteOptions paste;
  std::string input_file;                     // "-" for standard input
  std::optional<std::uint64_t> max_pixels{};  // none: the readers' default
  // --form half-blocks: written in these in place of `form`'s glyphs; --html.
  std::optional<grid::THalfBlockForm> half_blocks{};
  std::optional<std::string> html_file{};
};

// Finding the code anywhere in the picture and writing its exact symbol.
struct DetectCommand {
  grid::TTextForm form = grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf);
  std::optional<int> quiet_zone;  // light modules around the code
  int index = 1;                  // which code, 1 the largest
  PasteOptions paste;
  std::optional<std::string> payload_file{};  // the whole payload, as bytes
  std::string input_file;
  std::optional<std::uint64_t> max_pixels{};
  bool pasted_verdict = false;  // --check or a paste option: the rendered verdict too
  // --form half-blocks: written in these in place of `form`'s glyphs; --html.
  std::optional<grid::THalfBlockForm> half_blocks{};
  std::optional<std::string> html_file{};
};

// Reading a text picture back: what it scans as, painted and as pasted.
struct ReadCommand {
  bool check = false;  // then the verdicts, as --check gives them
  PasteOptions paste;
  std::optional<std::string> payload_file{};
  std::string text_file;  // "-" for standard input
};

struct HelpCommand {};
struct VersionCommand {};

// A command line the program cannot act on; the text says why.
struct UsageError {
  std::string message;
};

// What a command line asks for. Each mode holds only its own options, so
// what goes with which mode is settled where the command is made.
using CommandLine = std::variant<ConvertCommand, DetectCommand, ReadCommand, HelpCommand,
                                 VersionCommand, UsageError>;

// Parses the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace cli
