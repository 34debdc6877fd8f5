#include "app/Verdicts.h"

#include "grid/TextForm.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextEscapes.h"
#include "scan/Detect.h"
#include "scan/GridText.h"
#include "scan/Locate.h"
#include "scan/TextCheck.h"

namespace {

std::string Modules(int size) {
  return std::to_string(size) + " x " + std::to_string(size) + " modules";
}

}  // namespace

std::string ShownPayload(const std::vector<std::uint8_t>& payload) {
  // Long payloads are cut at a character's start, so a line stays readable.
  constexpr std::size_t kShownCharacters = 60;
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < payload.size() && characters < kShownCharacters) {
    ++end;
    while (end < payload.size() && (payload[end] & 0xC0) == 0x80) ++end;
    ++characters;
  }
  std::string shown = "\"";
  shown += rtl::EscapeControls(
      std::string(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(end)));
  shown += end < payload.size() ? "\u2026\"" : "\"";
  return shown;
}

TPictureVerdict JudgePicture(const graphics::TBitmap& picture, int count) {
  TPictureVerdict verdict;
  const std::vector<scan::TFoundCode> codes = scan::LocateCodes(picture);
  if (codes.empty()) return verdict;
  const scan::TFoundCode& code = codes.front();
  const std::string found = "QR code, " + Modules(code.size);

  if (const std::optional<int> aligning = scan::ProvenAligningCount(picture, code)) {
    if (*aligning == count) {
      verdict.line = found + ": the count " + std::to_string(count) + " lines up with them.";
    } else {
      verdict.line = found + ": a count of " + std::to_string(*aligning) + " lines up with them.";
      verdict.use_count = aligning;
    }
    return verdict;
  }
  // A grid that lines up but whose conversion does not scan: only exactly
  // black pixels are read as dark, which a light-on-dark or grey code lacks.
  const std::optional<int> geometric = scan::ShapeAligningCount(picture, code);
  const std::string lines_up =
      geometric ? ": a count of " + std::to_string(*geometric) + " lines up with them, but " +
                      (code.light_on_dark ? "the code is light on dark."
                                          : "its dark modules are not pure black.")
                : ": no count lines up with them.";

  scan::TDetection detection;
  try {
    detection = scan::RebuildFound(picture, code);
  } catch (const rtl::Exception&) {
    verdict.line = found + (geometric ? lines_up : ": too damaged to write exactly.");
    return verdict;
  }
  verdict.line = found + lines_up;
  scan::TModuleGrid modules = detection.symbol.modules.WithBorder(kExactQuietZone);
  verdict.exact_text =
      scan::RenderModuleGrid(modules, grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf));
  verdict.exact_modules = std::move(modules);
  verdict.exact_line = "Written exactly: " + std::to_string(detection.symbol.corrected) + " of " +
                       std::to_string(code.size * code.size) + " sampled modules corrected.";
  return verdict;
}

std::string JudgeTextPicture(const graphics::TBitmap& picture,
                             const scan::TModuleGrid& text_modules) {
  const scan::TTextCheck check = scan::CheckTextPicture(picture, text_modules);
  if (!check.code) return {};
  switch (check.verdict.outcome) {
    case scan::TScanOutcome::kScansAsCode:
      return "The text picture scans as the picture's code: " +
             ShownPayload(check.verdict.found_payload) + ".";
    case scan::TScanOutcome::kScansAsOtherSize:
      return "The text picture scans only as a " + std::to_string(check.verdict.found_size) +
             "-module code " + std::to_string(check.verdict.found_cells) +
             " cells wide: check the count.";
    case scan::TScanOutcome::kDoesNotScan:
      break;
  }
  std::string line = "The text picture does not scan as the picture's code";
  if (check.aligning_count) {
    line += "; a count of " + std::to_string(*check.aligning_count) + " lines up";
  }
  return line + ".";
}

std::string JudgeConversion(const graphics::TBitmap& picture, int count) {
  if (count <= 0) return {};
  return JudgeTextPicture(picture, scan::ConvertAtCount(picture, count));
}
