// tessarin-cli: the window's conversion, from a picture file to standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/FileAccess.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kConversionFailed = 1;
constexpr int kUsageError = 2;

bool WriteAll(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

// Loads the picture with its grid, as "Open Image File" does, and returns
// the text picture, as "Gen Text Code" does.
std::string Convert(const cli::Options& options) {
  graphics::TDisplaySurface surface;
  if (options.input_file == "-") {
    std::int32_t count = grid::ParseCellCount(options.count_text);
    std::uint64_t budget = rtl::MemoryBudget();
    grid::ShowPictureWithGrid(surface, graphics::DecodeBmp(rtl::ReadStandardInput(budget), budget),
                              count);
  } else {
    grid::OpenImageFile(surface, options.count_text, options.input_file);
  }
  if (options.overlay_file) {
    rtl::WriteFileBytes(*options.overlay_file, graphics::EncodeBmp(surface.Shown()));
  }
  return grid::GenerateTextCode(surface, options.count_text, options.encoding);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", rtl::WithFinalPeriod(message).c_str());
  return kConversionFailed;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  auto parsed = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (auto* usage = std::get_if<cli::UsageError>(&parsed)) {
    std::fprintf(stderr, "tessarin-cli: %s\nTry 'tessarin-cli --help' for more information.\n",
                 usage->message.c_str());
    return kUsageError;
  }
  const cli::Options& options = std::get<cli::Options>(parsed);
  if (options.show_help) return WriteAll(stdout, cli::HelpText()) ? 0 : kConversionFailed;
  if (options.show_version) return WriteAll(stdout, cli::VersionText()) ? 0 : kConversionFailed;

  std::string text;
  try {
    text = Convert(options);
  } catch (const rtl::Exception& error) {
    return Fail(std::string(error.Message()));
  } catch (const std::bad_alloc&) {
    return Fail(std::string(rtl::messages::kOutOfMemory));
  }
  if (!WriteAll(stdout, text)) {
    std::fprintf(stderr, "tessarin-cli: cannot write the text picture: %s\n", std::strerror(errno));
    return kConversionFailed;
  }
  return 0;
}
