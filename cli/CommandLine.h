#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "grid/TextPicture.h"

namespace cli {

// Two characters given for the dark and the light module, as UTF-8, and in
// code page 936 when that is the output's encoding.
struct CustomGlyphs {
  std::string dark;
  std::string light;
};

struct Options {
  std::string count_text = "26";
  grid::TTextEncoding encoding = grid::TTextEncoding::kUtf8Lf;
  std::optional<std::string> overlay_file;
  bool detect = false;                 // find the code and write its exact symbol
  bool check = false;                  // after converting, say whether the text picture scans
  bool invert = false;                 // the dark glyph for light modules
  std::optional<CustomGlyphs> glyphs;  // in the output's encoding
  std::optional<int> quiet_zone;       // --detect: light modules around the code
  int index = 1;                       // --detect: which code, 1 the largest
  std::string input_file;              // "-" for standard input
  bool show_help = false;
  bool show_version = false;
};

// A command line the program cannot act on; the text says why.
struct UsageError {
  std::string message;
};

// The text form the options ask for: the encoding's glyphs or --glyphs,
// swapped by --invert, and the encoding's line end.
grid::TTextForm TextFormOf(const Options& options);

// Parses the arguments after the program name: an Options, or why not.
std::variant<Options, UsageError> ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace cli
