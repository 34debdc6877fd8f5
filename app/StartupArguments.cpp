/*
 * Turns the window's command-line arguments into a request, and supplies the help and version
 * texts. ParseStartupArguments decides at the first help, version or unknown option before "--",
 * and keeps the first plain argument as the file. AsksForHelpOrVersion scans only up to "--" and
 * ignores unknown options, so "-x --help" still counts as asking for help even though the parse
 * alone would call it a usage error.
 */
#include "app/StartupArguments.h"

TStartupRequest ParseStartupArguments(const std::vector<std::string>& arguments) {
  TStartupRequest request;
  bool options_end = false;
  for (const std::string& argument : arguments) {
    if (!options_end && argument == "--") {
      options_end = true;
    } else if (!options_end && (argument == "--help" || argument == "-h")) {
      return {TStartupRequest::TKind::kHelp, std::nullopt, {}};
    } else if (!options_end && argument == "--version") {
      return {TStartupRequest::TKind::kVersion, std::nullopt, {}};
    } else if (!options_end && argument.size() > 1 && argument.front() == '-') {
      return {TStartupRequest::TKind::kUsageError, std::nullopt,
              "unknown option '" + argument + "'"};
    } else if (request.file) {
      return {TStartupRequest::TKind::kUsageError, std::nullopt,
              "one picture file at most, not '" + *request.file + "' and '" + argument + "'"};
    } else {
      request.file = argument;
    }
  }
  return request;
}

bool AsksForHelpOrVersion(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // After "--", "--help" is a file name, so "tessarin -- --help" shows no help.
    if (argument == "--") return false;
    if (argument == "--help" || argument == "-h" || argument == "--version") return true;
  }
  return false;
}

std::string StartupHelpText() {
  return "Usage: tessarin [--] [FILE]\n"
         "Shows a picture of a QR code with a red grid of N x N cells and writes it as a\n"
         "text picture: N lines of N characters, one a cell.\n"
         "\n"
         "FILE, when given, opens at start: a BMP, PNG, JPEG or WebP picture, told by\n"
         "its content. After --, FILE may start with '-'.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "The same conversion without a window: tessarin-cli --help.\n";
}

std::string StartupVersionText() { return std::string("tessarin ") + TESSARIN_VERSION + "\n"; }
