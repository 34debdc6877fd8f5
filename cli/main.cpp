// tessarin-cli: the window's conversion, from a picture file to standard
// output; and, beyond it, finding the code itself and checking what scans.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Built as the whole program; or as a front that reads BMP pictures itself
// and runs the rest in its module (TESSARIN_CLI_FRONT); or as that module
// (TESSARIN_CLI_MODULE).
#if TESSARIN_WITH_SCAN && !TESSARIN_CLI_FRONT
#define TESSARIN_RUNS_SCAN 1
#else
#define TESSARIN_RUNS_SCAN 0
#endif

#include "cli/CommandLine.h"
#include "cli/StreamedText.h"
#if TESSARIN_CLI_FRONT || TESSARIN_CLI_MODULE
#include "cli/FullModule.h"
#endif
#if TESSARIN_RUNS_SCAN
#include "cli/Pasted.h"
#include "cli/Report.h"
#endif
#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "grid/HalfBlocks.h"
#include "grid/TextPicture.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/graphics/PictureFile.h"
#include "platform/graphics/PixelLimit.h"
#include "platform/graphics/PixelRows.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/TextEscapes.h"
#if TESSARIN_RUNS_SCAN
#include "scan/Detect.h"
#include "scan/GridText.h"
#include "scan/ScanCheck.h"
#include "scan/TextCheck.h"
#include "scan/TextReader.h"
#endif

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif
#if TESSARIN_RUNS_SCAN && defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kConversionFailed = 1;
constexpr int kUsageError = 2;
#if TESSARIN_RUNS_SCAN
constexpr int kDoesNotScan = 3;
#endif

bool WriteAll(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

void Say(const std::string& line) { std::fprintf(stderr, "tessarin-cli: %s\n", line.c_str()); }

// What a run produced: the text for standard output, a report for standard
// error, and the exit status once both are written.
struct Outcome {
  std::string text;
  std::string report;
  int status = 0;
};

// Standard output refused the text picture: errno's value then.
struct OutputFailed {
  int error;
};

void WriteOrThrow(std::string_view part) {
  if (std::fwrite(part.data(), 1, part.size(), stdout) != part.size()) throw OutputFailed{errno};
}

// Only exactly black counts as dark, which a photo or a lossy picture
// hardly ever has: an all-light text picture is most likely not what was
// meant.
constexpr std::string_view kNoDarkModule =
    "no dark module sampled: only exactly black (0, 0, 0) pixels count as dark; "
    "for a photo or a lossy picture, try --detect";

// Loads the picture with its grid, as "Open Image File" does, and writes the
// text picture, as "Gen Text Code" does; then, when asked, checks it.
Outcome Convert(const cli::ConvertCommand& options) {
  const std::int32_t count = grid::ParseCellCount(options.count_text);
  if (cli::CanStreamText(options, count)) {
    // Written as it is sampled: the outcome's text stays empty.
    Outcome outcome;
    if (cli::StreamTextPicture(options, count, &WriteOrThrow) == 0) {
      outcome.report = kNoDarkModule;
    }
    if (std::fflush(stdout) != 0) throw OutputFailed{errno};
    return outcome;
  }
#if TESSARIN_RUNS_SCAN
  // A font that cannot be used fails before anything is written.
  std::optional<cli::TOpenedPaste> paste;
  if (options.check || options.paste.render_file || options.paste.auto_glyphs ||
      options.html_file) {
    paste.emplace(options.paste);
  }
#endif
  graphics::TDisplaySurface surface;
  grid::ShowPictureWithGrid(surface, graphics::ReadPictureFile(options.input_file), count);

  Outcome outcome;
  std::optional<grid::TModuleMatrix> sampled;
#if TESSARIN_RUNS_SCAN
  if (paste || options.half_blocks) sampled.emplace(grid::SampleModules(surface, count));
  std::optional<scan::TModuleGrid> modules;
  if (paste) modules = scan::FromModuleMatrix(*sampled, count);
  // The picture's code, before the text is written: --glyphs auto on a dark
  // background writes the pair that reads there.
  std::optional<scan::TTextCheck> check;
  if (options.check) {
    check = scan::CheckTextPicture(surface.Picture(), *modules);
    if (check->code) paste->SettleOnDark(*modules, {check->code->payload, check->code->size});
  }
  const grid::TTextForm form = paste ? paste->Form(options.form) : options.form;
#else
  if (options.half_blocks) sampled.emplace(grid::SampleModules(surface, count));
  const grid::TTextForm& form = options.form;
#endif
  std::uint64_t dark = 0;
  if (options.half_blocks) {
    // Two rows a line: written from the sampled table.
    outcome.text = grid::RenderHalfBlocks(*sampled, count, *options.half_blocks);
    for (std::int32_t j = 1; j <= count; ++j) {
      dark += static_cast<std::uint64_t>(
          std::count(sampled->Row(j) + 1, sampled->Row(j) + 1 + count, 1));
    }
  } else {
    // "Gen Text Code" on the surface: the count parsed above, the rows read.
    graphics::TBitmapRows rows(surface.Picture());
    dark = grid::WriteTextPicture(rows, count, form,
                                  [&outcome](std::string_view part) { outcome.text.append(part); });
  }
  if (count >= 1 && dark == 0) outcome.report = kNoDarkModule;
  // Only once the conversion has succeeded: a failing one leaves any old
  // file of that name as it was.
  if (options.overlay_file) {
    rtl::WriteFileBytes(*options.overlay_file, graphics::EncodeBmp(surface.Shown()));
  }
#if TESSARIN_RUNS_SCAN
  if (options.paste.render_file) {
    cli::WriteRendering(*modules, paste->Target(), *options.paste.render_file);
  }
  if (options.html_file) {
    cli::WriteHtml(cli::Utf8Text(*modules, options.half_blocks, paste->Target()), paste->Target(),
                   *options.html_file);
  }
  if (check) {
    if (!outcome.report.empty()) outcome.report += "\ntessarin-cli: ";
    outcome.report += "check: " + cli::CheckReport(*check);
    if (check->verdict.outcome != scan::TScanOutcome::kScansAsCode) outcome.status = kDoesNotScan;
    if (check->code) {
      bool reads = false;
      outcome.report +=
          "\ntessarin-cli: check: " +
          paste->VerdictLine(*modules, {check->code->payload, check->code->size}, &reads);
      if (!reads) outcome.status = kDoesNotScan;
    }
  }
#endif
  return outcome;
}

#if TESSARIN_RUNS_SCAN
// Finds the code, rebuilds it and writes its exact symbol in the picture's
// orientation, dark glyphs for the symbol's dark modules.
Outcome Detect(const cli::DetectCommand& options) {
  // The font is looked up while the code is found: fontconfig's start-up
  // takes as long as finding that a small picture holds no code. A font that
  // cannot be used is still the error given first. Without a word of where
  // the text goes, no font is needed and the painted grid is the check.
  const bool needs_font = options.pasted_verdict || options.paste.render_file ||
                          options.paste.auto_glyphs || options.html_file;
  auto opening = std::async(std::launch::async | std::launch::deferred,
                            [&options, needs_font]() -> std::optional<cli::TOpenedPaste> {
                              if (!needs_font) return std::nullopt;
                              return cli::TOpenedPaste(options.paste);
                            });
  // Straight to luminance: a PNG's colours are never held whole.
  const auto index = static_cast<std::size_t>(options.index - 1);
  std::optional<scan::TDetection> found;
  std::exception_ptr not_found;
  try {
    found.emplace(scan::DetectCode(scan::ReadLuminancePicture(options.input_file), index));
  } catch (...) {
    not_found = std::current_exception();
  }
  std::optional<cli::TOpenedPaste> paste = opening.get();
  if (not_found) std::rethrow_exception(not_found);
  const scan::TDetection& detection = *found;
  const scan::TModuleGrid written =
      detection.symbol.modules.WithBorder(options.quiet_zone.value_or(detection.quiet_zone_shown));
  if (paste) paste->SettleOnDark(written, {detection.code.payload, detection.code.size});

  Outcome outcome;
  outcome.text =
      options.half_blocks
          ? scan::RenderModuleGrid(written, *options.half_blocks)
          : scan::RenderModuleGrid(written, paste ? paste->Form(options.form) : options.form);
  const scan::TScanVerdict verdict =
      scan::CheckScan(written, {detection.code.payload, detection.code.size});
  outcome.report = cli::DetectReport(detection, index, verdict);
  if (options.pasted_verdict) {
    bool reads = false;
    outcome.report +=
        "; " + paste->VerdictLine(written, {detection.code.payload, detection.code.size}, &reads);
  }
  if (options.paste.render_file) {
    cli::WriteRendering(written, paste->Target(), *options.paste.render_file);
  }
  if (options.html_file) {
    cli::WriteHtml(cli::Utf8Text(written, options.half_blocks, paste->Target()), paste->Target(),
                   *options.html_file);
  }
  if (options.payload_file) rtl::WriteFileBytes(*options.payload_file, detection.code.payload);
  return outcome;
}

// The text file's bytes, or standard input's.
std::string TextBytes(const std::string& file) {
  rtl::TMemoryBudget& budget = rtl::ProcessBudget();
  if (file == "-") {
    const rtl::THeldBytes input = rtl::ReadStandardInput(budget);
    return {input.bytes.begin(), input.bytes.end()};
  }
  const rtl::TFileBytes bytes = rtl::ReadRegularFile(file, budget);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads a text picture back, says what it scans as, and with --check how it
// reads painted and as pasted.
Outcome Read(const cli::ReadCommand& options) {
  scan::TReadTextPicture read = scan::ReadTextPicture(TextBytes(options.text_file));
  scan::TScanVerdict found = scan::ScanModuleGrid(read.modules);
  bool ink_for_light = false;  // the text's ink stands for its light modules
  if (found.outcome == scan::TScanOutcome::kDoesNotScan) {
    // The other character may be the dark one: guessed wrong, or the text
    // written swapped for a dark background.
    scan::TModuleGrid swapped(read.modules.Size());
    for (int y = 0; y < swapped.Size(); ++y) {
      for (int x = 0; x < swapped.Size(); ++x) swapped.SetDark(x, y, !read.modules.Dark(x, y));
    }
    const scan::TScanVerdict other = scan::ScanModuleGrid(swapped);
    if (other.outcome != scan::TScanOutcome::kDoesNotScan) {
      read.modules = std::move(swapped);
      std::swap(read.dark, read.light);
      found = other;
      ink_for_light = true;
    }
  }
  const std::string size = std::to_string(read.modules.Size());
  // Half blocks hold two modules a character.
  const std::string shape =
      size + " x " + size + (read.half_blocks ? " modules in half blocks" : " characters");
  if (found.outcome == scan::TScanOutcome::kDoesNotScan) {
    throw rtl::Exception("the text picture (" + shape + ") scans as no QR code");
  }
  Outcome outcome;
  if (options.payload_file) rtl::WriteFileBytes(*options.payload_file, found.found_payload);
  outcome.report = "read: " + shape + ", a " + std::to_string(found.found_size) + " x " +
                   std::to_string(found.found_size) +
                   (found.found_micro ? " Micro QR code: " : " QR code: ") +
                   cli::QuotedPayload(found.found_payload);
  if (!options.check) return outcome;

  cli::PasteOptions paste = options.paste;
  paste.dark_glyph = read.dark;
  paste.light_glyph = read.light;
  if (read.half_blocks) {
    // The font is chosen, and required, for the half blocks.
    paste.half_blocks = true;
    paste.inverted = ink_for_light;
    paste.dark_glyph = grid::kUpperHalfBlock;
    paste.light_glyph = grid::kLowerHalfBlock;
  }
  const cli::TOpenedPaste opened(paste);
  const scan::TExpectedCode expected{found.found_payload, found.found_size};
  const scan::TScanVerdict verdict = scan::CheckScan(read.modules, expected);
  scan::TTextCheck check;
  check.code = scan::TFoundCode{};
  check.code->payload = found.found_payload;
  check.code->size = found.found_size;
  check.verdict = verdict;
  outcome.report += "\ntessarin-cli: check: " + cli::CheckReport(check);
  bool reads = false;
  outcome.report += "\ntessarin-cli: check: " + opened.VerdictLine(read.modules, expected, &reads);
  if (verdict.outcome != scan::TScanOutcome::kScansAsCode || !reads) outcome.status = kDoesNotScan;
  return outcome;
}
#endif

int UsageFailure(const std::string& message) {
  std::fprintf(stderr, "tessarin-cli: %s\nTry 'tessarin-cli --help' for more information.\n",
               rtl::EscapeControls(message).c_str());
  return kUsageError;
}

// Whether two names lead to one file (links and other spellings included).
bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

int Fail(std::string_view message) {
  std::fprintf(stderr, "%s\n", rtl::EscapeControls(rtl::WithFinalPeriod(message)).c_str());
  return kConversionFailed;
}

int TextNotWritten(int error) {
  std::fprintf(stderr, "tessarin-cli: cannot write the text picture: %s\n", std::strerror(error));
  return kConversionFailed;
}

// Runs a conversion or a detection: exceptions end here, as the reason on
// standard error.
template <typename Command, typename Run>
int RunCommand(const Command& command, Run&& run) {
  Outcome outcome;
  try {
    outcome = run(command);
  } catch (const rtl::Exception& error) {
    return Fail(error.Message());
  } catch (const std::bad_alloc&) {
    return Fail(rtl::messages::kOutOfMemory);
  } catch (const OutputFailed& failed) {
    return TextNotWritten(failed.error);
  }
  if (!WriteAll(stdout, outcome.text)) return TextNotWritten(errno);
  if (!outcome.report.empty()) Say(outcome.report);
  return outcome.status;
}

int Show(const std::string& text, const char* what) {
  if (WriteAll(stdout, text)) return 0;
  std::fprintf(stderr, "tessarin-cli: cannot write the %s: %s\n", what, std::strerror(errno));
  return kConversionFailed;
}

// Whether `output` names the input (by name, link or standard input).
bool WritesOntoInput(const std::string& output, const std::string& input_file) {
  return input_file == "-" ? rtl::IsStandardInput(output) : IsSameFile(output, input_file);
}

bool RendersOntoInput(const cli::PasteOptions& paste, const std::string& input_file) {
  return paste.render_file && WritesOntoInput(*paste.render_file, input_file);
}

// An option that would write over the input picture, refused before anything is read.
int NamesTheInput(std::string_view option, const std::string& file, std::string_view what) {
  return UsageFailure(std::string(option) + " names the input picture itself ('" + file +
                      "'); choose another file for " + std::string(what));
}

int RenderOntoInput(const cli::PasteOptions& paste) {
  return NamesTheInput("--render", *paste.render_file, "the drawing");
}

bool HtmlOntoInput(const std::optional<std::string>& html_file, const std::string& input_file) {
  return html_file && WritesOntoInput(*html_file, input_file);
}

int HtmlNamesTheInput(const std::string& html_file) {
  return NamesTheInput("--html", html_file, "the web page");
}

int RunConvert(const cli::ConvertCommand& command) {
  if (command.max_pixels) graphics::SetPixelLimit(*command.max_pixels);
  if (command.overlay_file && command.input_file == "-" &&
      rtl::IsStandardInput(*command.overlay_file)) {
    return UsageFailure("--overlay names the file standard input reads ('" + *command.overlay_file +
                        "'); choose another file for the gridded copy");
  }
  if (command.overlay_file && command.input_file != "-" &&
      IsSameFile(*command.overlay_file, command.input_file)) {
    return UsageFailure("--overlay names the input picture itself ('" + *command.overlay_file +
                        "'); choose another file for the gridded copy");
  }
  if (RendersOntoInput(command.paste, command.input_file)) return RenderOntoInput(command.paste);
  if (HtmlOntoInput(command.html_file, command.input_file)) {
    return HtmlNamesTheInput(*command.html_file);
  }
  return RunCommand(command, &Convert);
}

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Clang 14 deduces no aggregate's arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The rendered check draws, blurs and decodes pictures of tens of megabytes
// several times over, each freed before the next of the same size is made.
// glibc hands such blocks back to the system and takes fresh pages for the
// next, which costs more than the work on them: keep them in the process,
// which ends soon anyway.
void KeepLargeFreedBlocks() {
#if TESSARIN_RUNS_SCAN && defined(__GLIBC__)
  constexpr int kLargestBlockKept = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestBlockKept);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargestBlockKept);
#endif
}

int RunCommandLine(int argc, char** argv) {
  KeepLargeFreedBlocks();
  return std::visit(
      Overloaded{
          [](const cli::UsageError& usage) { return UsageFailure(usage.message); },
          [](const cli::HelpCommand&) { return Show(cli::HelpText(), "help"); },
          [](const cli::VersionCommand&) { return Show(cli::VersionText(), "version"); },
          [argc, argv](const cli::ConvertCommand& command) {
#if TESSARIN_CLI_FRONT
            if (command.check || command.paste.render_file || command.paste.auto_glyphs ||
                command.html_file) {
              return cli::RunInModule(argc, argv, {});
            }
            const cli::TInputHead head = cli::LookAtInput(command.input_file);
            const std::span<const std::uint8_t> taken =
                head.taken ? std::span<const std::uint8_t>(head.bytes)
                           : std::span<const std::uint8_t>();
            if (cli::NeedsModuleReader(head.bytes)) return cli::RunInModule(argc, argv, taken);
            rtl::UnreadStandardInput(taken);
#else
            (void)argc, (void)argv;
#endif
            return RunConvert(command);
          },
          [argc, argv](const cli::ReadCommand& command) {
#if TESSARIN_RUNS_SCAN
            (void)argc, (void)argv;
            if (command.payload_file && WritesOntoInput(*command.payload_file, command.text_file)) {
              return UsageFailure("--payload names the text picture itself ('" +
                                  *command.payload_file + "'); choose another file");
            }
            return RunCommand(command, &Read);
#elif TESSARIN_CLI_FRONT
            (void)command;
            return cli::RunInModule(argc, argv, {});
#else
            (void)argc, (void)argv, (void)command;
            return UsageFailure("--read is not built in");
#endif
          },
          [argc, argv](const cli::DetectCommand& command) {
#if TESSARIN_RUNS_SCAN
            (void)argc, (void)argv;
            if (RendersOntoInput(command.paste, command.input_file)) {
              return RenderOntoInput(command.paste);
            }
            if (HtmlOntoInput(command.html_file, command.input_file)) {
              return HtmlNamesTheInput(*command.html_file);
            }
            if (command.payload_file &&
                WritesOntoInput(*command.payload_file, command.input_file)) {
              return UsageFailure("--payload names the input picture itself ('" +
                                  *command.payload_file + "'); choose another file");
            }
            if (command.max_pixels) graphics::SetPixelLimit(*command.max_pixels);
            return RunCommand(command, &Detect);
#elif TESSARIN_CLI_FRONT
            (void)command;
            return cli::RunInModule(argc, argv, {});
#else
            // The option table offers no --detect without the detection layer.
            (void)argc, (void)argv, (void)command;
            return UsageFailure("--detect is not built in");
#endif
          },
      },
      cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
}

}  // namespace

#if TESSARIN_CLI_MODULE
extern "C" __attribute__((visibility("default"))) int tessarin_cli_module_main(
    int argc, char** argv, const std::uint8_t* taken, std::size_t taken_size) {
  rtl::UnreadStandardInput(std::span<const std::uint8_t>(taken, taken_size));
  return RunCommandLine(argc, argv);
}
#else
int main(int argc, char** argv) {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return RunCommandLine(argc, argv);
}
#endif
