#include "cli/CommandLine.h"

#include <algorithm>
#include <string_view>
#include <variant>

namespace cli {
namespace {

enum class OptionId { kCount, kEncoding, kOverlay, kHelp, kVersion };

struct OptionEntry {
  char short_name;  // 0: long form only
  std::string_view long_name;
  bool takes_value;
  OptionId id;
  std::string_view value_name;
  std::string_view help;
};

// The one table behind parsing and --help.
constexpr OptionEntry kOptions[] = {
    {'n', "count", true, OptionId::kCount, "TEXT",
     "cells per side, read as the count field reads it (default 26)"},
    {0, "encoding", true, OptionId::kEncoding, "NAME",
     "utf-8 (default; LF line ends) or cp936 (two bytes a character, CR LF)"},
    {0, "overlay", true, OptionId::kOverlay, "FILE.bmp",
     "also write the picture with its red grid, as shown, to FILE.bmp"},
    {'h', "help", false, OptionId::kHelp, "", "show this help and exit"},
    {0, "version", false, OptionId::kVersion, "", "show the version and exit"},
};

const OptionEntry* FindLong(std::string_view name) {
  for (const auto& option : kOptions) {
    if (option.long_name == name) return &option;
  }
  return nullptr;
}

const OptionEntry* FindShort(char name) {
  for (const auto& option : kOptions) {
    if (option.short_name != 0 && option.short_name == name) return &option;
  }
  return nullptr;
}

std::optional<UsageError> Apply(const OptionEntry& option, const std::string& value,
                                Options& options) {
  switch (option.id) {
    case OptionId::kCount:
      options.count_text = value;
      break;
    case OptionId::kEncoding:
      if (value == "utf-8" || value == "utf8") {
        options.encoding = grid::TTextEncoding::kUtf8Lf;
      } else if (value == "cp936") {
        options.encoding = grid::TTextEncoding::kCp936Crlf;
      } else {
        return UsageError{"unknown encoding '" + value + "' (use utf-8 or cp936)"};
      }
      break;
    case OptionId::kOverlay:
      options.overlay_file = value;
      break;
    case OptionId::kHelp:
      options.show_help = true;
      break;
    case OptionId::kVersion:
      options.show_version = true;
      break;
  }
  return std::nullopt;
}

}  // namespace

std::variant<Options, UsageError> ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  std::vector<std::string> files;
  bool options_ended = false;

  for (std::size_t n = 0; n < arguments.size(); ++n) {
    const std::string& argument = arguments[n];
    if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }

    const OptionEntry* option = nullptr;
    std::optional<std::string> inline_value;
    std::string shown_name;
    if (argument.starts_with("--")) {
      std::string_view body = std::string_view(argument).substr(2);
      std::size_t equals = body.find('=');
      option = FindLong(body.substr(0, equals));
      shown_name = "--" + std::string(body.substr(0, equals));
      if (equals != std::string_view::npos) inline_value = std::string(body.substr(equals + 1));
    } else {
      option = FindShort(argument[1]);
      shown_name = argument.substr(0, 2);
      if (argument.size() > 2) inline_value = argument.substr(2);
    }
    if (option == nullptr) return UsageError{"unknown option '" + shown_name + "'"};

    std::string value;
    if (option->takes_value) {
      if (inline_value) {
        value = *inline_value;
      } else if (n + 1 < arguments.size()) {
        value = arguments[++n];
      } else {
        return UsageError{"option '" + shown_name + "' needs a value"};
      }
    } else if (inline_value) {
      return UsageError{"option '" + shown_name + "' takes no value"};
    }
    if (auto error = Apply(*option, value, options)) return *error;
  }

  if (options.show_help || options.show_version) return options;
  if (files.empty()) return UsageError{"no picture file given"};
  if (files.size() > 1) return UsageError{"one picture file at a time ('" + files[1] + "' too)"};
  options.input_file = files[0];
  return options;
}

std::string HelpText() {
  std::string text =
      "Usage: tessarin-cli [OPTIONS] FILE\n"
      "Reads the BMP picture of a QR code in FILE (- for standard input), lays a\n"
      "grid of N x N cells over it, reads one pixel per cell and writes the code\n"
      "as N lines of N characters to standard output: \xE5\x9C\x8B for a dark module, "
      "\xE4\xB8\x80 for a light one.\n\nOptions:\n";
  for (const auto& option : kOptions) {
    std::string names = "  ";
    if (option.short_name != 0) {
      names += '-';
      names += option.short_name;
      names += ", ";
    } else {
      names += "    ";
    }
    names += "--";
    names += option.long_name;
    if (option.takes_value) {
      names += ' ';
      names += option.value_name;
    }
    names.resize(std::max<std::size_t>(names.size() + 2, 28), ' ');
    text += names + std::string(option.help) + "\n";
  }
  text +=
      "\nExit status: 0 on success, 1 when the picture cannot be converted (the\n"
      "reason goes to standard error), 2 for a command line it cannot use.\n";
  return text;
}

std::string VersionText() { return std::string("tessarin-cli ") + TESSARIN_VERSION + "\n"; }

}  // namespace cli
