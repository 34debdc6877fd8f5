#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "grid/TextPicture.h"

namespace cli {

struct Options {
  std::string count_text = "26";
  grid::TTextEncoding encoding = grid::TTextEncoding::kUtf8Lf;
  std::optional<std::string> overlay_file;
  std::string input_file;  // "-" for standard input
  bool show_help = false;
  bool show_version = false;
};

// A command line the program cannot act on; the text says why.
struct UsageError {
  std::string message;
};

// Parses the arguments after the program name: an Options, or why not.
std::variant<Options, UsageError> ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace cli
