/*
 * Turns the program's argument list into one command. A single left-to-right scan separates
 * options from file names, and each option's value is checked alone and stored in a Given record
 * as it is met. Only after every argument is read are the options weighed against each other and a
 * mode chosen. One table drives lookup by long and short name as well as the --help listing, so an
 * option needs a table row, an OptionId and a case in Apply. The cross-checks run in a fixed
 * order, and the first failure becomes a UsageError; otherwise the variant holds only what the
 * chosen mode uses.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <variant>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Utf8.h"

namespace cli {
namespace {

// One id per table entry, and Apply switches on it. When TESSARIN_WITH_SCAN is off, the scan-only
// rows are compiled out of the table while their ids remain, so the parser then refuses those
// options as unknown.
enum class OptionId {
  kCount,
  kEncoding,
  kOverlay,
  kDetect,
  kCheck,
  kQuietZone,
  kIndex,
  kInvert,
  kGlyphs,
  kFont,
  kFontSize,
  kLineHeight,
  kBackground,
  kPasteInto,
  kRender,
  kRead,
  kPayload,
  kMaxPixels,
  kForm,
  kHtml,
  kHelp,
  kVersion
};

// One row of the table. FindShort matches short_name and FindLong matches long_name. takes_value
// decides whether the parser takes a value inline or from the next argument. value_name and help
// feed only HelpText.
struct OptionEntry {
  char short_name;  // 0: long form only
  std::string_view long_name;
  bool takes_value;
  OptionId id;
  std::string_view value_name;
  std::string_view help;
};

// Upper bound for --quiet-zone, in modules.
constexpr int kMostQuietZone = 100;
// Upper bound for --index, so the number always fits an int.
constexpr int kMostCodes = 255;
// Ten thousand megapixels: past any picture memory holds, and far from
// where the product of two sides could wrap.
constexpr std::uint64_t kMostPixels = 10'000'000'000;

// The one table behind parsing and --help.
constexpr OptionEntry kOptions[] = {
    {'n', "count", true, OptionId::kCount, "TEXT",
     "cells per side, read as the count field reads it (default 26)"},
    {0, "encoding", true, OptionId::kEncoding, "NAME",
     "utf-8 (default; LF line ends) or cp936 (two bytes a character, CR LF)"},
    {0, "overlay", true, OptionId::kOverlay, "FILE.bmp",
     "also write the picture with its red grid, as shown, to FILE.bmp (a\n"
     "                            file, not -; never the input picture itself)"},
    {0, "form", true, OptionId::kForm, "FORM",
     "glyphs (default: a character a module) or half-blocks: two module\n"
     "                            rows a line in \xE2\x96\x80 \xE2\x96\x84 \xE2\x96\x88 and "
     "spaces, as terminals fill the\n"
     "                            cell (utf-8 only)"},
#if TESSARIN_WITH_SCAN  // what needs the detection layer
    {0, "html", true, OptionId::kHtml, "FILE",
     "also write the text picture as rich text for a web page: a <pre> in\n"
     "                            the paste's font and size (on a dark --background, its greys)"},
    {0, "check", false, OptionId::kCheck, "",
     "then say on stderr whether the text picture scans as the picture's code;\n"
     "                            exit 3 when it does not"},
    {0, "detect", false, OptionId::kDetect, "",
     "find the QR code anywhere in the picture and write its exact symbol,\n"
     "                            whatever the count; a report on stderr"},
    {0, "quiet-zone", true, OptionId::kQuietZone, "K",
     "with --detect: K light modules around the code (default: as many as\n"
     "                            the picture shows, at most 4)"},
    {0, "index", true, OptionId::kIndex, "K",
     "with --detect: the K-th largest code of several (default 1)"},
    {0, "invert", false, OptionId::kInvert, "", "the dark glyph for light modules and back"},
    {0, "glyphs", true, OptionId::kGlyphs, "DARK,LIGHT",
     "two characters for dark and light modules (cp936: ones it has); auto:\n"
     "                            the pair the font (--font) shows best"},
    {0, "paste-into", true, OptionId::kPasteInto, "PLACE",
     "where the text is pasted, for --check, --detect and --render: web (a\n"
     "                            web page or chat; default), terminal, or rich (as --html)"},
    {0, "font", true, OptionId::kFont, "FILE|NAME",
     "the font the text is pasted in (default: the best installed match with\n"
     "                            both characters; in a terminal, the monospace font)"},
    {0, "font-size", true, OptionId::kFontSize, "PX",
     "its size in pixels, 4 to 256, to two decimals (default 16)"},
    {0, "line-height", true, OptionId::kLineHeight, "X",
     "rows X font sizes apart, 1.0 (touching) to 3.0, or normal: from\n"
     "                            the font's metrics, as browsers do (the default on the web)"},
    {0, "background", true, OptionId::kBackground, "SHADE",
     "light (default) or dark: the background it is shown on"},
    {0, "read", true, OptionId::kRead, "FILE",
     "read a text picture back from FILE (- for standard input) and say on\n"
     "                            stderr what it scans as; with --check, the verdicts"},
    {0, "payload", true, OptionId::kPayload, "FILE",
     "with --detect or --read: also write the code's whole payload to FILE"},
    {0, "render", true, OptionId::kRender, "FILE.png",
     "also write the text picture as the destination shows it, as a PNG file"},
#endif
    {0, "max-pixels", true, OptionId::kMaxPixels, "N",
     "read pictures of up to N pixels (default 120000000); a larger one is\n"
     "                            refused from its header"},
    {'h', "help", false, OptionId::kHelp, "", "show this help and exit"},
    {0, "version", false, OptionId::kVersion, "", "show the version and exit"},
};

// Two characters given for the dark and the light module, as UTF-8.
struct CustomGlyphs {
  // Each holds exactly one character's bytes, as ParseGlyphs cut them. FormOf later converts them
  // for cp936, and CommandOf reads their first code point.
  std::string dark;
  std::string light;
};

// Every option as given, before the mode they make is settled.
struct Given {
  // Kept as raw text and never checked while parsing; ConvertCommand receives it unchanged.
  std::string count_text = "26";
  grid::TTextEncoding encoding = grid::TTextEncoding::kUtf8Lf;
  std::optional<std::string> overlay_file;
  bool detect = false;
  bool check = false;
  bool invert = false;
  std::optional<CustomGlyphs> glyphs;
  std::optional<int> quiet_zone;
  std::optional<int> index;
  PasteOptions paste;
  // Set by --font, --font-size, --line-height, --paste-into and --background, but not by --render
  // or --glyphs. RefusedByMode uses it, and it makes --detect give the rendered verdict.
  bool paste_given = false;  // any of the options that describe the paste
  // Lets CommandOf refuse --line-height outside the web destination even when the value is
  // "normal", which leaves paste.line_height empty.
  bool line_height_given = false;
  std::optional<std::string> read_file;
  std::optional<std::string> payload_file;
  std::optional<std::uint64_t> max_pixels;
  // Separates an explicit --count from the default, so --read refuses a count given with it even
  // when that count is 26.
  bool count_given = false;
  bool help = false;
  bool version = false;
  bool half_blocks = false;  // --form half-blocks
  std::optional<std::string> html_file;
};

// An exact, case-sensitive match with no abbreviations. An empty name, as from "--=x", finds
// nothing, since every entry has a long name.
const OptionEntry* FindLong(std::string_view name) {
  for (const auto& option : kOptions) {
    if (option.long_name == name) return &option;
  }
  return nullptr;
}

// The nonzero test keeps long-only entries, whose short_name is 0, from matching a NUL byte.
const OptionEntry* FindShort(char name) {
  for (const auto& option : kOptions) {
    if (option.short_name != 0 && option.short_name == name) return &option;
  }
  return nullptr;
}

std::string Lowercase(std::string text) {
  // Each byte goes through unsigned char because std::tolower is defined only for values
  // representable as unsigned char or EOF, and UTF-8 bytes past 0x7F are negative where char is
  // signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A whole decimal number from `low` to `high`, or nothing.
std::optional<int> ParseBounded(const std::string& value, int low, int high) {
  int number = 0;
  const char* end = value.data() + value.size();
  // from_chars rejects an empty string, leading spaces and '+', and it reports values past int's
  // range as an error. The next != end test refuses trailing text such as "3x". A leading '-' is
  // read and then caught by the bounds.
  auto [next, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || next != end || number < low || number > high) return std::nullopt;
  return number;
}

// A decimal from `low` to `high` (whole numbers) as hundredths: digits, a
// point and at most two more digits, read alike in every locale.
std::optional<int> ParseHundredths(const std::string& value, int low, int high) {
  // Example: "16.5" splits into "16" and "5", and the fraction is padded to "50", giving 1650.
  // "4." has a point with nothing after it and is refused, as is "1.234". ".5" fails because its
  // empty whole part does not parse.
  const std::size_t point = value.find('.');
  const std::string whole = value.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
  if (fraction.size() > 2 || (point != std::string::npos && fraction.empty())) return std::nullopt;
  fraction.resize(2, '0');
  const std::optional<int> units = ParseBounded(whole, low, high);
  const std::optional<int> hundredths = ParseBounded(fraction, 0, 99);
  if (!units || !hundredths || fraction.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int number = *units * 100 + *hundredths;
  // The whole part alone may equal high, so the total is checked as well. With high 3, "3.5" gives
  // 350, which is past 300 and refused, while "3.0" gives 300 and passes.
  if (number > high * 100) return std::nullopt;
  return number;
}

// The first character of `text` when it is one printable character in valid
// UTF-8: not a control, an invisible character, a noncharacter or a lone
// combining mark, which would make the text picture's rows look ragged or
// hide what they hold.
std::optional<std::string> FirstCharacter(std::string_view text) {
  // The first code point's byte count decides how much of text is returned. Later characters are
  // ignored here; the callers check what follows.
  const std::optional<rtl::TCodePoint> first = rtl::FirstCodePoint(text);
  if (!first || rtl::IsControlOrInvisible(first->value) || rtl::IsCombiningMark(first->value)) {
    return std::nullopt;
  }
  return std::string(text.substr(0, first->bytes));
}

// "DARK,LIGHT": one character, a comma, one character (a comma may be
// either).
std::optional<CustomGlyphs> ParseGlyphs(std::string_view value) {
  std::optional<std::string> dark = FirstCharacter(value);
  // The comma is looked for right after the first character's bytes, so the dark glyph may itself
  // be a comma: ",,." gives dark "," and light ".". The size test requires at least one byte after
  // the comma.
  if (!dark || value.size() < dark->size() + 2 || value[dark->size()] != ',') return std::nullopt;
  std::string_view rest = value.substr(dark->size() + 1);
  std::optional<std::string> light = FirstCharacter(rest);
  // The light glyph must use up the rest exactly, so "#,.." and "#,.x" are refused.
  if (!light || light->size() != rest.size()) return std::nullopt;
  return CustomGlyphs{*dark, *light};
}

// Stores one option's value in options, or returns why the value is refused. A repeated option
// overwrites the earlier value, and flags only ever turn on. Each value is judged alone here; how
// options combine is left to CommandOf.
std::optional<UsageError> Apply(const OptionEntry& option, const std::string& value,
                                Given& options) {
  switch (option.id) {
    case OptionId::kCount:
      options.count_text = value;
      options.count_given = true;
      break;
    case OptionId::kEncoding:
      // Lowercase is applied on each comparison, so "UTF-8", "Utf8" and "CP936" are all accepted.
      if (Lowercase(value) == "utf-8" || Lowercase(value) == "utf8") {
        options.encoding = grid::TTextEncoding::kUtf8Lf;
      } else if (Lowercase(value) == "cp936") {
        options.encoding = grid::TTextEncoding::kCp936Crlf;
      } else {
        return UsageError{"unknown encoding '" + value + "' (use utf-8 or cp936)"};
      }
      break;
    case OptionId::kOverlay:
      // The text goes to standard output; a second stream there would mix
      // with it, and a file named "-" is never what was meant.
      if (value == "-") return UsageError{"--overlay needs a file name, not '-'"};
      options.overlay_file = value;
      break;
    case OptionId::kDetect:
      options.detect = true;
      break;
    case OptionId::kCheck:
      options.check = true;
      break;
    case OptionId::kQuietZone:
      // The empty result is stored before the test, but the returned error ends parsing, so that
      // value is never read.
      options.quiet_zone = ParseBounded(value, 0, kMostQuietZone);
      if (!options.quiet_zone) {
        return UsageError{"--quiet-zone takes a whole number from 0 to " +
                          std::to_string(kMostQuietZone) + ", not '" + value + "'"};
      }
      break;
    case OptionId::kIndex:
      options.index = ParseBounded(value, 1, kMostCodes);
      if (!options.index) {
        return UsageError{"--index takes a whole number from 1, not '" + value + "'"};
      }
      break;
    case OptionId::kInvert:
      options.invert = true;
      break;
    case OptionId::kGlyphs:
      // auto and an explicit pair exclude each other, and whichever comes later wins, because each
      // branch clears what the other one set.
      if (value == "auto") {
        options.paste.auto_glyphs = true;
        options.glyphs.reset();
        break;
      }
      options.paste.auto_glyphs = false;
      options.glyphs = ParseGlyphs(value);
      if (!options.glyphs) {
        return UsageError{"--glyphs takes two printable characters as DARK,LIGHT, not '" + value +
                          "'"};
      }
      break;
    case OptionId::kFont:
      if (value.empty()) return UsageError{"--font needs a font file or a font's name"};
      options.paste.font = value;
      options.paste_given = true;
      break;
    case OptionId::kFontSize: {
      const std::optional<int> size = ParseHundredths(value, 4, 256);
      if (!size) {
        return UsageError{
            "--font-size takes a number of pixels from 4 to 256 (at most two decimals), not '" +
            value + "'"};
      }
      // Hundredths back to pixels: "12.25" parses as 1225 and becomes 12.25.
      options.paste.font_size = *size / 100.0;
      options.paste_given = true;
      break;
    }
    case OptionId::kLineHeight: {
      // Both flags are set before the value is checked, and "normal" counts as given too, so
      // CommandOf can still refuse it outside the web destination.
      options.paste_given = true;
      options.line_height_given = true;
      if (Lowercase(value) == "normal") {
        options.paste.line_height.reset();
        break;
      }
      const std::optional<int> height = ParseHundredths(value, 1, 3);
      if (!height) {
        return UsageError{
            "--line-height takes a number from 1.0 to 3.0 (at most two decimals) or normal, "
            "not '" +
            value + "'"};
      }
      // Stored as hundredths of the font size, as PasteOptions keeps it: "1.5" becomes 150.
      options.paste.line_height = *height;
      break;
    }
    case OptionId::kPasteInto: {
      const std::string into = Lowercase(value);
      if (into == "web") {
        options.paste.destination = PasteInto::kWeb;
      } else if (into == "terminal") {
        options.paste.destination = PasteInto::kTerminal;
      } else if (into == "rich") {
        options.paste.destination = PasteInto::kRich;
      } else {
        return UsageError{"--paste-into takes web, terminal or rich, not '" + value + "'"};
      }
      options.paste_given = true;
      break;
    }
    case OptionId::kBackground:
      if (Lowercase(value) != "light" && Lowercase(value) != "dark") {
        return UsageError{"--background takes light or dark, not '" + value + "'"};
      }
      options.paste.dark_background = Lowercase(value) == "dark";
      options.paste_given = true;
      break;
    case OptionId::kRender:
      // Standard output carries the text picture itself.
      if (value.empty() || value == "-")
        return UsageError{"--render needs a file name, not '" + value + "'"};
      options.paste.render_file = value;
      break;
    case OptionId::kRead:
      if (value.empty()) return UsageError{"--read needs a file name, or - for standard input"};
      options.read_file = value;
      break;
    case OptionId::kPayload:
      // Standard output carries the text picture, standard error the report.
      if (value.empty() || value == "-") {
        return UsageError{"--payload needs a file name, not '" + value + "'"};
      }
      options.payload_file = value;
      break;
    case OptionId::kMaxPixels: {
      std::uint64_t pixels = 0;
      const char* end = value.data() + value.size();
      const auto [stop, error] = std::from_chars(value.data(), end, pixels);
      // Reading into an unsigned type, from_chars refuses a '-' sign and reports values past 64
      // bits as an error rather than wrapping. A zero is refused here too, as is anything over the
      // kMostPixels cap.
      if (value.empty() || error != std::errc() || stop != end || pixels == 0 ||
          pixels > kMostPixels) {
        return UsageError{"--max-pixels takes a whole number of pixels from 1 to " +
                          std::to_string(kMostPixels) + ", not '" + value + "'"};
      }
      options.max_pixels = pixels;
      break;
    }
    case OptionId::kForm:
      if (Lowercase(value) != "glyphs" && Lowercase(value) != "half-blocks") {
        return UsageError{"unknown form '" + value + "' (use glyphs or half-blocks)"};
      }
      options.half_blocks = Lowercase(value) == "half-blocks";
      break;
    case OptionId::kHtml:
      // Standard output carries the text picture itself.
      if (value.empty() || value == "-") {
        return UsageError{"--html needs a file name, not '" + value + "'"};
      }
      options.html_file = value;
      break;
    // --help and --version only set flags, and the remaining arguments are still parsed, so an
    // unknown option after --help still ends in an error.
    case OptionId::kHelp:
      options.help = true;
      break;
    case OptionId::kVersion:
      options.version = true;
      break;
  }
  return std::nullopt;
}

// The glyphs of the output's encoding, or the ones given in it; swapped by
// --invert.
std::variant<grid::TTextForm, UsageError> FormOf(const Given& options) {
  // The default form comes from the encoding. Custom glyphs replace it, and for cp936 output they
  // are first converted to code page 936 bytes, so a character that code page lacks fails here.
  grid::TTextForm form = grid::TTextForm::For(options.encoding);
  if (options.glyphs) {
    std::string dark = options.glyphs->dark;
    std::string light = options.glyphs->light;
    if (options.encoding == grid::TTextEncoding::kCp936Crlf) {
      for (std::string* glyph : {&dark, &light}) {
        std::optional<std::string> bytes = rtl::Utf8ToCp936(*glyph);
        if (!bytes) return UsageError{"code page 936 has no '" + *glyph + "' for --glyphs"};
        *glyph = *bytes;
      }
    }
    form = grid::TTextForm::WithGlyphs(options.encoding, std::move(dark), std::move(light));
  }
  // Inversion is applied last, to whichever form was chosen.
  return options.invert ? form.Inverted() : form;
}

// The half-block form in the output's encoding, swapped by --invert; what
// goes only with glyphs refused.
std::variant<std::optional<grid::THalfBlockForm>, UsageError> HalfBlocksOf(const Given& options) {
  // Plain glyph output yields no half-block form rather than an error.
  if (!options.half_blocks) return std::nullopt;
  if (options.glyphs || options.paste.auto_glyphs) {
    return UsageError{"--glyphs goes with --form glyphs, not half-blocks"};
  }
  // When no form exists for the encoding, the loop names each of the three block characters that
  // Utf8ToCp936 cannot convert, joined by commas, so the message lists only the missing ones.
  std::optional<grid::THalfBlockForm> blocks = grid::THalfBlockForm::For(options.encoding);
  if (!blocks) {
    std::string lacking;
    for (char32_t c : {grid::kUpperHalfBlock, grid::kLowerHalfBlock, grid::kFullBlock}) {
      if (rtl::Utf8ToCp936(rtl::Utf8Of(c))) continue;
      if (!lacking.empty()) lacking += ", ";
      lacking += "'" + rtl::Utf8Of(c) + "' (" + rtl::CodePointName(c) + ")";
    }
    return UsageError{"code page 936 has no " + lacking +
                      " for --form half-blocks; use --encoding utf-8"};
  }
  return options.invert ? blocks->Inverted() : *blocks;
}

// The options each mode refuses, in one place a mode.
std::optional<UsageError> RefusedByMode(const Given& options) {
  // The modes are checked in precedence order. --read wins over --detect, which wins over the
  // plain conversion, so a command line holding both --read and --detect is judged as a read and
  // refused here. The paste options, --check and --payload pass with --read.
  if (options.read_file) {
    if (options.detect || options.overlay_file || options.count_given || options.quiet_zone ||
        options.index || options.glyphs || options.paste.auto_glyphs || options.invert ||
        options.paste.render_file || options.half_blocks || options.html_file) {
      return UsageError{
          "--read goes with --check, --paste-into, --font, --font-size, --line-height and "
          "--background only: the text says the rest"};
    }
    return std::nullopt;
  }
  if (options.detect) {
    // Every other option that reached here passes with --detect, including --count, which
    // DetectCommand does not carry.
    if (options.overlay_file)
      return UsageError{"--overlay goes with the default mode, not --detect"};
    return std::nullopt;
  }
  // The plain conversion uses paste options only to draw the pasted text: for --check, --render or
  // --html, or so that --glyphs auto can pick a pair for the font.
  if (options.paste_given && !options.check && !options.paste.render_file &&
      !options.paste.auto_glyphs && !options.read_file && !options.html_file) {
    return UsageError{
        "--paste-into, --font, --font-size, --line-height and --background go with --check, "
        "--render, --html, --glyphs auto or --detect"};
  }
  // --index 1 names the one code the plain conversion reads anyway.
  if (options.quiet_zone || options.index.value_or(1) != 1) {
    return UsageError{"--quiet-zone and --index go with --detect"};
  }
  return std::nullopt;
}

CommandLine CommandOf(const Given& options, const std::vector<std::string>& files) {
  // Help and version are tested before every mode check, so "--help --read x FILE" still shows
  // help. An error from Apply, though, has already ended parsing before this point.
  if (options.help) return HelpCommand{};
  if (options.version) return VersionCommand{};
  if (auto error = RefusedByMode(options)) return *error;
  // Checked after all arguments are read, so the order of --line-height and --paste-into on the
  // command line does not matter.
  if (options.line_height_given && options.paste.destination != PasteInto::kWeb) {
    return UsageError{
        options.paste.destination == PasteInto::kTerminal
            ? "--line-height goes with --paste-into web: a terminal's rows are its cells"
            : "--line-height goes with --paste-into web: rich text carries line "
              "height 1"};
  }
  // The form is built before the files are counted, so a glyph cp936 cannot write is reported
  // ahead of a missing picture file.
  auto form = FormOf(options);
  if (auto* error = std::get_if<UsageError>(&form)) return *error;
  // Checked after the mode refusals, because only the detect and read commands carry a payload
  // file.
  if (options.payload_file && !options.detect && !options.read_file) {
    return UsageError{"--payload goes with --detect or --read"};
  }
  if (options.read_file) {
    // A read takes its text from --read alone, so a pixel limit or any picture file is refused
    // with it.
    if (options.max_pixels) return UsageError{"--max-pixels goes with a picture, not --read"};
    if (!files.empty()) {
      return UsageError{"--read reads its own file; no picture file besides ('" + files[0] + "')"};
    }
    return ReadCommand{options.check, options.paste, options.payload_file, *options.read_file};
  }
  if (files.empty()) return UsageError{"no picture file given"};
  if (files.size() > 1) return UsageError{"one picture file at a time ('" + files[1] + "' too)"};

  // Both names are optional, and two absent optionals compare equal, so the test first requires
  // overlay_file to be set. The --html test below gets the same guard from html_file.
  if (options.overlay_file && options.overlay_file == options.paste.render_file) {
    return UsageError{"--overlay and --render name one file ('" + *options.overlay_file + "')"};
  }
  if (options.html_file && (options.html_file == options.overlay_file ||
                            options.html_file == options.paste.render_file ||
                            options.html_file == options.payload_file)) {
    return UsageError{"--html names a file another option writes ('" + *options.html_file + "')"};
  }
  auto blocks = HalfBlocksOf(options);
  if (auto* error = std::get_if<UsageError>(&blocks)) return *error;
  // Moves the form out, now that the error alternative has been ruled out.
  auto half_blocks = std::get<std::optional<grid::THalfBlockForm>>(std::move(blocks));

  // The copy gathers what the rendered check needs: the inversion flag and the encoding, plus the
  // custom glyphs as code points.
  PasteOptions paste = options.paste;
  paste.inverted = options.invert;
  paste.encoding = options.encoding;
  if (options.glyphs) {
    // These glyphs came through FirstCharacter, which returned them only when a first code point
    // was found, so the lookup has a value here.
    paste.dark_glyph = rtl::FirstCodePoint(options.glyphs->dark)->value;
    paste.light_glyph = rtl::FirstCodePoint(options.glyphs->light)->value;
  }
  // The default pair is swapped too, so after --invert the dark field holds the light module's
  // glyph, as PasteOptions describes.
  if (options.invert) std::swap(paste.dark_glyph, paste.light_glyph);
  // These are set after the swap, so with half blocks the glyph fields always hold the upper and
  // then the lower half block. Inversion then reaches the drawing only through paste.inverted and
  // the inverted half-block form.
  if (half_blocks) {
    // The font is chosen, and required, for the half blocks.
    paste.half_blocks = true;
    paste.dark_glyph = grid::kUpperHalfBlock;
    paste.light_glyph = grid::kLowerHalfBlock;
  }
  if (options.detect) {
    // index defaults to 1, the largest code. quiet_zone stays empty when not given, which --help
    // describes as taking as many modules as the picture shows, at most 4.
    DetectCommand detect{std::get<grid::TTextForm>(std::move(form)),
                         options.quiet_zone,
                         options.index.value_or(1),
                         std::move(paste),
                         options.payload_file,
                         files[0]};
    detect.max_pixels = options.max_pixels;
    // A paste option alone also asks for the rendered verdict, not only --check.
    detect.pasted_verdict = options.check || options.paste_given;
    detect.half_blocks = std::move(half_blocks);
    detect.html_file = options.html_file;
    return detect;
  }
  // count_text passes unchecked; the conversion reads it.
  ConvertCommand convert{options.count_text,   std::get<grid::TTextForm>(std::move(form)),
                         options.overlay_file, options.check,
                         std::move(paste),     files[0]};
  convert.max_pixels = options.max_pixels;
  convert.half_blocks = std::move(half_blocks);
  convert.html_file = options.html_file;
  return convert;
}

}  // namespace

// Scans left to right. Anything not starting with '-', a bare "-" (standard input) and an empty
// argument are files, and after "--" every argument is. The first bad option ends the scan with
// its error; otherwise CommandOf weighs the whole set.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  Given options;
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
      // "--count=30" splits at the first '=' into the name and the value "30". "--count=" gives an
      // empty value, which is applied as it is.
      std::string_view body = std::string_view(argument).substr(2);
      std::size_t equals = body.find('=');
      option = FindLong(body.substr(0, equals));
      shown_name = "--" + std::string(body.substr(0, equals));
      if (equals != std::string_view::npos) inline_value = std::string(body.substr(equals + 1));
    } else {
      // Short options are one letter each and are not bundled: "-n30" reads as -n with the value
      // "30", and "-hx" is refused because -h takes no value.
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
        // The next argument is taken whatever it looks like, so "-n -5" gives the count "-5", and
        // "--font --check" gives a font named "--check".
        value = arguments[++n];
      } else {
        return UsageError{"option '" + shown_name + "' needs a value"};
      }
    } else if (inline_value) {
      return UsageError{"option '" + shown_name + "' takes no value"};
    }
    if (auto error = Apply(*option, value, options)) return *error;
  }

  return CommandOf(options, files);
}

std::string HelpText() {
  std::string text =
      "Usage: tessarin-cli [OPTIONS] FILE\n"
      "       tessarin-cli --detect [OPTIONS] FILE\n"
      "       tessarin-cli --read TEXT_FILE [--check] [OPTIONS]\n"
      "Reads the BMP or PNG picture of a QR code in FILE (- for standard input),\n"
      "lays a grid of N x N cells over it, reads one pixel per cell (exactly black\n"
      "is dark) and writes the code as N lines of N characters to standard output:\n"
      "\xE5\x9C\x8B for a dark module, \xE4\xB8\x80 for a light one. With --detect it finds the\n"
      "code itself, in any picture, and writes the exact symbol instead.\n\nOptions:\n";
  // The listing follows the table, so options compiled out of it are absent from the help too.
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
    // Names are padded to column 28, where the help strings indent their continuation lines, or
    // followed by two spaces when longer. Example: "  -n, --count TEXT" is 18 characters, so it
    // gets 10 spaces.
    names.resize(std::max<std::size_t>(names.size() + 2, 28), ' ');
    text += names + std::string(option.help) + "\n";
  }
  text +=
      "\nExit status: 0 on success, 1 when the picture cannot be converted or holds\n"
      "no code to detect (the reason goes to standard error), 2 for a command line\n"
      "it cannot use, 3 with --check when the text picture does not scan as the\n"
      "picture's code.\n";
  return text;
}

std::string VersionText() { return std::string("tessarin-cli ") + TESSARIN_VERSION + "\n"; }

}  // namespace cli
