#include "cli/Pasted.h"

#include <cstdio>

#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"
#include "render/GreyPng.h"
#include "render/TextRaster.h"

namespace cli {
namespace {

render::TFont OpenFont(const PasteOptions& options) {
  render::TFont font =
      options.font
          ? render::TFont::Open(*options.font)
          : render::TFont::BestWith(std::u32string{options.dark_glyph, options.light_glyph});
  font.RequireGlyph(options.dark_glyph);
  font.RequireGlyph(options.light_glyph);
  return font;
}

std::string Hundredths(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
  return text;
}

}  // namespace

TOpenedPaste::TOpenedPaste(const PasteOptions& options)
    : font_(OpenFont(options)), options_(options) {}

scan::TPasteTarget TOpenedPaste::Target() const {
  render::TTextStyle style;
  style.font_size = options_.font_size;
  style.line_height = options_.line_height / 100.0;
  style.background =
      options_.dark_background ? render::TBackground::kDark : render::TBackground::kLight;
  return {&font_, style, options_.dark_glyph, options_.light_glyph};
}

std::string PastedReport(const scan::TPasteTarget& target, const scan::TPastedVerdict& verdict) {
  const bool dark = target.style.background == render::TBackground::kDark;
  std::string report = "as text in " + target.font->Family() + " at " +
                       std::to_string(target.style.font_size) + " px, line height " +
                       Hundredths(static_cast<int>(target.style.line_height * 100 + 0.5)) +
                       ", on " + (dark ? "dark" : "light") + ": ";
  report += verdict.reads ? "reads" : "does not read";
  if (verdict.largest_line_height) {
    report += "; it reads up to line height " + Hundredths(*verdict.largest_line_height);
    if (*verdict.largest_line_height == scan::kHighestTriedLineHeight)
      report += " (the most tried)";
  } else {
    report += " at any line height from " + Hundredths(scan::kLowestTriedLineHeight) + " to " +
              Hundredths(scan::kHighestTriedLineHeight);
    // Light strokes on a dark ground turn the code's contrast around.
    if (dark) report += "; on a dark background the glyphs need swapping (--invert)";
  }
  return report;
}

void WriteRendering(const scan::TModuleGrid& modules, const scan::TPasteTarget& target,
                    const std::string& file) {
  const render::TGreyPicture screen = render::RasterizeText(
      *target.font, scan::TextRows(modules, target), target.style, rtl::ProcessBudget());
  rtl::WriteFileBytes(file, render::EncodeGreyPng(screen));
}

}  // namespace cli
