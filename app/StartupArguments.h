#pragma once

#include <optional>
#include <string>
#include <vector>

// What the window's command line asks for: the window, with a file to open
// at start or none; the help or the version on standard output; or nothing,
// with the reason.
struct TStartupRequest {
  enum class TKind { kWindow, kHelp, kVersion, kUsageError };
  TKind kind = TKind::kWindow;
  std::optional<std::string> file;  // as the file system spells it
  std::string message;              // kUsageError: why
};

// Reads the arguments after the program name (Qt's own already taken out):
// "--help" and "--version" anywhere before "--"; at most one FILE, which
// after "--" may start with "-". Any other option is a usage error.
TStartupRequest ParseStartupArguments(const std::vector<std::string>& arguments);

// Whether `arguments` ask for the help or the version: answered before the
// application object exists, so no display is needed for them.
bool AsksForHelpOrVersion(const std::vector<std::string>& arguments);

std::string StartupHelpText();
std::string StartupVersionText();
