#include "app/Verdicts.h"

#include <QCoreApplication>
#include <QString>

#include "grid/Glyphs.h"
#include "grid/TextForm.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextEscapes.h"
#include "scan/Detect.h"
#include "scan/GridText.h"
#include "scan/Locate.h"
#include "scan/PastedCheck.h"
#include "scan/TextCheck.h"

namespace {

// A line in the user's language, its %1, %2, ... filled in. Whole sentences
// are translated, so each language orders its own words. All are filled in
// one pass: a payload's own "%2" stays as it is.
template <typename... Args>
std::string Line(const char* text, const Args&... args) {
  QString line = QCoreApplication::translate("Verdicts", text);
  if constexpr (sizeof...(args) > 0) line = line.arg(QString::fromStdString(args)...);
  return line.toStdString();
}

std::string Number(int value) { return std::to_string(value); }

std::string Hundredths(int value) {
  const int fraction = value % 100;
  return std::to_string(value / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

}  // namespace

std::string ShownPayload(const std::vector<std::uint8_t>& payload) {
  // Long payloads are cut at a character's start, so a line stays readable.
  constexpr std::size_t kShownCharacters = 60;
  const std::string text(payload.begin(), payload.end());
  const std::size_t end = rtl::BytesOfFirstCharacters(text, kShownCharacters);
  std::string shown = "\"";
  shown += rtl::EscapeControls(std::string_view(text).substr(0, end));
  shown += end < payload.size() ? "\u2026\"" : "\"";
  return shown;
}

TPictureVerdict JudgePicture(const graphics::TBitmap& picture, int count) {
  TPictureVerdict verdict;
  const std::vector<scan::TFoundCode> codes = scan::LocateCodes(picture);
  if (codes.empty()) return verdict;
  const scan::TFoundCode& code = codes.front();
  const std::string size = Number(code.size);

  if (const std::optional<int> aligning = scan::ProvenAligningCount(picture, code)) {
    if (*aligning == count) {
      verdict.line =
          Line(QT_TRANSLATE_NOOP("Verdicts",
                                 "QR code, %1 x %1 modules: the count %2 lines up with them."),
               size, Number(count));
    } else {
      verdict.line =
          Line(QT_TRANSLATE_NOOP("Verdicts",
                                 "QR code, %1 x %1 modules: a count of %2 lines up with them."),
               size, Number(*aligning));
      verdict.use_count = aligning;
    }
    return verdict;
  }
  // A grid that lines up but whose conversion does not scan: only exactly
  // black pixels are read as dark, which a light-on-dark or grey code lacks.
  const std::optional<int> geometric = scan::ShapeAligningCount(picture, code);
  std::string lines_up;
  if (!geometric) {
    lines_up = Line(
        QT_TRANSLATE_NOOP("Verdicts", "QR code, %1 x %1 modules: no count lines up with them."),
        size);
  } else if (code.light_on_dark) {
    lines_up = Line(
        QT_TRANSLATE_NOOP(
            "Verdicts",
            "QR code, %1 x %1 modules: a count of %2 lines up with them, but the code is light on "
            "dark."),
        size, Number(*geometric));
  } else {
    lines_up = Line(
        QT_TRANSLATE_NOOP(
            "Verdicts",
            "QR code, %1 x %1 modules: a count of %2 lines up with them, but its dark modules are "
            "not pure black."),
        size, Number(*geometric));
  }

  scan::TDetection detection;
  try {
    detection = scan::RebuildFound(picture, code);
  } catch (const rtl::Exception&) {
    verdict.line =
        geometric ? lines_up
                  : Line(QT_TRANSLATE_NOOP(
                             "Verdicts", "QR code, %1 x %1 modules: too damaged to write exactly."),
                         size);
    return verdict;
  }
  verdict.line = lines_up;
  scan::TModuleGrid modules = detection.symbol.modules.WithBorder(kExactQuietZone);
  verdict.exact_text =
      scan::RenderModuleGrid(modules, grid::TTextForm::For(grid::TTextEncoding::kUtf8Lf));
  verdict.exact_modules = std::move(modules);
  verdict.exact_line =
      Line(QT_TRANSLATE_NOOP("Verdicts", "Written exactly: %1 of %2 sampled modules corrected."),
           Number(detection.symbol.corrected), Number(code.size * code.size));
  return verdict;
}

namespace {

// The grid's verdict: what the text picture scans as, painted in squares.
std::string JudgeGrid(const scan::TTextCheck& check) {
  switch (check.verdict.outcome) {
    case scan::TScanOutcome::kScansAsCode:
      return Line(
          QT_TRANSLATE_NOOP("Verdicts", "The text picture scans as the picture's code: %1."),
          ShownPayload(check.verdict.found_payload));
    case scan::TScanOutcome::kScansAsOtherSize:
      return Line(
          QT_TRANSLATE_NOOP(
              "Verdicts",
              "The text picture scans only as a %1-module code %2 cells wide: check the count."),
          Number(check.verdict.found_size), Number(check.verdict.found_cells));
    case scan::TScanOutcome::kDoesNotScan:
      break;
  }
  if (check.aligning_count) {
    return Line(
        QT_TRANSLATE_NOOP(
            "Verdicts",
            "The text picture does not scan as the picture's code; a count of %1 lines up."),
        Number(*check.aligning_count));
  }
  return Line(
      QT_TRANSLATE_NOOP("Verdicts", "The text picture does not scan as the picture's code."));
}

// What the text picture reads as pasted.
std::string JudgePasted(const scan::TModuleGrid& text_modules,
                        const scan::TExpectedCode& expected) {
  std::optional<render::TFont> font;
  try {
    font = render::TFont::BestWith(
        std::u32string{grid::DarkGlyph.code_point, grid::LightGlyph.code_point});
  } catch (const rtl::Exception&) {
    return {};  // no font to draw it in: nothing proven, nothing said
  }
  scan::TPasteTarget light{
      &*font,
      {.font_size = kPastedFontSize, .line_height = 1.0, .background = render::TBackground::kLight},
      grid::DarkGlyph.code_point,
      grid::LightGlyph.code_point};
  const scan::TPastedVerdict verdict = scan::CheckPasted(text_modules, light, expected);
  std::string line =
      verdict.largest_line_height
          ? Line(QT_TRANSLATE_NOOP("Verdicts", "As pasted, %1 px %2: reads up to line height %3."),
                 Number(kPastedFontSize), font->Family(), Hundredths(*verdict.largest_line_height))
          : Line(QT_TRANSLATE_NOOP("Verdicts", "As pasted, %1 px %2: does not read."),
                 Number(kPastedFontSize), font->Family());
  // Light strokes on a dark theme turn the code's contrast around: only the
  // glyphs swapped can read there.
  scan::TPasteTarget dark_swapped = light;
  dark_swapped.style.background = render::TBackground::kDark;
  std::swap(dark_swapped.dark_glyph, dark_swapped.light_glyph);
  const std::string on_dark =
      scan::ReadsAsPasted(text_modules, dark_swapped, expected)
          ? Line(QT_TRANSLATE_NOOP("Verdicts",
                                   "On a dark background, only with the glyphs swapped."))
          : Line(QT_TRANSLATE_NOOP("Verdicts", "On a dark background, not even swapped."));
  // Two sentences, joined as the language joins them (Chinese: no space).
  return Line(QT_TRANSLATE_NOOP("Verdicts", "%1 %2"), line, on_dark);
}

}  // namespace

TTextVerdict JudgeTextPicture(const graphics::TBitmap& picture,
                              const scan::TModuleGrid& text_modules) {
  const scan::TTextCheck check = scan::CheckTextPicture(picture, text_modules);
  if (!check.code) return {};
  TTextVerdict verdict{JudgeGrid(check), {}};
  // Text that does not scan painted in squares reads in no font.
  if (check.verdict.outcome == scan::TScanOutcome::kScansAsCode) {
    verdict.pasted_line = JudgePasted(text_modules, {check.code->payload, check.code->size});
  }
  return verdict;
}

TTextVerdict JudgeConversion(const graphics::TBitmap& picture, int count) {
  if (count <= 0) return {};
  return JudgeTextPicture(picture, scan::ConvertAtCount(picture, count));
}
