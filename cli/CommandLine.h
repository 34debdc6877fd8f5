#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "grid/TextForm.h"

namespace cli {

// The plain conversion, as the window makes it: a grid of the count's cells
// laid over the picture, one pixel read per cell.
struct ConvertCommand {
  std::string count_text = "26";
  grid::TTextForm form = grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf);
  std::optional<std::string> overlay_file;
  bool check = false;      // then say whether the text picture scans
  std::string input_file;  // "-" for standard input
};

// Finding the code anywhere in the picture and writing its exact symbol.
struct DetectCommand {
  grid::TTextForm form = grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf);
  std::optional<int> quiet_zone;  // light modules around the code
  int index = 1;                  // which code, 1 the largest
  std::string input_file;
};

struct HelpCommand {};
struct VersionCommand {};

// A command line the program cannot act on; the text says why.
struct UsageError {
  std::string message;
};

// What a command line asks for. Each mode holds only its own options, so
// what goes with which mode is settled where the command is made.
using CommandLine =
    std::variant<ConvertCommand, DetectCommand, HelpCommand, VersionCommand, UsageError>;

// Parses the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace cli
