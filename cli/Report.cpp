/*
 * Composes the one-line reports of --detect, --check and the reading of a text picture.
 * QuotedPayload shows a payload quoted, escaped and cut to a fixed number of characters.
 * VerdictText turns a scan verdict into the clause that DetectReport and CheckReport both append
 * after "the text picture".
 */
#include "cli/Report.h"

#include "platform/rtl/TextEscapes.h"

namespace cli {

std::string QuotedPayload(const std::vector<std::uint8_t>& payload) {
  const std::string text(payload.begin(), payload.end());
  // The cut is counted in characters and returned as a byte offset, so a multi-byte character is
  // never split.
  const std::size_t end = rtl::BytesOfFirstCharacters(text, kShownPayloadCharacters);
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
  // "literal" + std::string.
  std::string quoted = "\"";
  // Escaping comes after the cut, so escape sequences do not use up the shown characters.
  quoted += rtl::EscapeControls(std::string_view(text).substr(0, end));
  // A cut payload ends with an ellipsis inside the quotes and its total size. A 300-byte payload,
  // for example, ends …" (300 bytes in all; --payload FILE writes them).
  if (end < payload.size()) {
    quoted += "\u2026\" (";
    quoted += std::to_string(payload.size());
    quoted += " bytes in all; --payload FILE writes them)";
  } else {
    quoted += '"';
  }
  return quoted;
}

namespace {

std::string Modules(int size) {
  return std::to_string(size) + " x " + std::to_string(size) + " modules";
}

std::string VerdictText(const scan::TScanVerdict& verdict, int expected_size) {
  switch (verdict.outcome) {
    case scan::TScanOutcome::kScansAsCode:
      return "scans as the picture's code " + QuotedPayload(verdict.found_payload);
    case scan::TScanOutcome::kScansAsOtherSize:
      return "scans only as a " + std::to_string(verdict.found_size) + "-module code drawn " +
             std::to_string(verdict.found_cells) + " cells wide, not one cell a module (" +
             std::to_string(expected_size) + "): check the count";
    case scan::TScanOutcome::kDoesNotScan:
      // Not scanning falls through to the clause after the switch, as any other outcome value
      // would.
      break;
  }
  return "does not scan as the picture's code (" + Modules(expected_size) + ")";
}

}  // namespace

std::string DetectReport(const scan::TDetection& detection, std::size_t index,
                         const scan::TScanVerdict& verdict) {
  const scan::TFoundCode& code = detection.code;
  std::string report = Modules(code.size) + ", version " + code.VersionName() + ", " +
                       std::to_string(detection.symbol.corrected) + " sampled modules corrected";
  if (code.light_on_dark) report += ", light on dark";
  report += "; the text picture " + VerdictText(verdict, code.size);
  // The index is zero-based and shown one higher: index 1 of three codes reads "code 2 of 3". A
  // picture with a single code says nothing of it.
  if (detection.codes_seen > 1) {
    report += "; code " + std::to_string(index + 1) + " of " +
              std::to_string(detection.codes_seen) + " in the picture (--index picks another)";
  }
  return report;
}

std::string CheckReport(const scan::TTextCheck& check) {
  // Without a code there is no verdict to report, so this line replaces the whole check.
  if (!check.code) return "no QR code found in the picture to check the text picture against";
  std::string report = "the text picture " + VerdictText(check.verdict, check.code->size);
  // Present only when some other cell count would line up with the picture; it is suggested as -n.
  if (check.aligning_count) {
    report += "; -n " + std::to_string(*check.aligning_count) + " lines up with the picture";
  }
  return report;
}

}  // namespace cli
