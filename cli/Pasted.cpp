#include "cli/Pasted.h"

#include <cstdio>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/Utf8.h"
#include "render/GlyphChoice.h"
#include "render/GreyPng.h"
#include "render/TextRaster.h"

namespace cli {
namespace {

render::TFont OpenFont(const PasteOptions& options) {
  return options.font
             ? render::TFont::Open(*options.font)
             : render::TFont::BestWith(std::u32string{options.dark_glyph, options.light_glyph});
}

std::string Hundredths(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
  return text;
}

std::string Pixels(double size) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", size);
  return text;
}

// Characters the output's encoding can write.
bool Writable(char32_t c, grid::TTextEncoding encoding) {
  return encoding != grid::TTextEncoding::kCp936Crlf || rtl::Utf8ToCp936(rtl::Utf8Of(c));
}

// The pair the font shows best, or nothing.
std::optional<render::TGlyphPair> BestPair(const render::TFont& font, const PasteOptions& options) {
  return render::BestGlyphPair(font, options.font_size,
                               [&](char32_t c) { return Writable(c, options.encoding); });
}

// The options with --glyphs auto's pair in place of the glyphs given.
PasteOptions WithChosenGlyphs(PasteOptions options, const render::TFont& font) {
  if (!options.auto_glyphs) return options;
  const std::optional<render::TGlyphPair> pair = BestPair(font, options);
  if (!pair) {
    throw rtl::Exception("the font " + font.Family() +
                         " has no pair of full-width glyphs for --glyphs auto");
  }
  options.dark_glyph = options.inverted ? pair->light : pair->dark;
  options.light_glyph = options.inverted ? pair->dark : pair->light;
  return options;
}

std::string InEncoding(char32_t c, grid::TTextEncoding encoding) {
  const std::string utf8 = rtl::Utf8Of(c);
  return encoding == grid::TTextEncoding::kCp936Crlf ? *rtl::Utf8ToCp936(utf8) : utf8;
}

}  // namespace

TOpenedPaste::TOpenedPaste(const PasteOptions& options)
    : font_(OpenFont(options)), options_(WithChosenGlyphs(options, font_)) {
  font_.RequireGlyph(options_.dark_glyph);
  font_.RequireGlyph(options_.light_glyph);
}

grid::TTextForm TOpenedPaste::Form(const grid::TTextForm& form) const {
  if (!options_.auto_glyphs) return form;
  // Already swapped for --invert.
  return grid::TTextForm::WithGlyphs(options_.encoding,
                                     InEncoding(options_.dark_glyph, options_.encoding),
                                     InEncoding(options_.light_glyph, options_.encoding));
}

std::string TOpenedPaste::VerdictLine(const scan::TModuleGrid& modules,
                                      const scan::TExpectedCode& expected, bool* reads) const {
  const scan::TPasteTarget target = Target();
  const scan::TPastedVerdict verdict = scan::CheckPasted(modules, target, expected);
  *reads = verdict.reads;
  std::string line = PastedReport(target, verdict);
  if (verdict.reads || options_.auto_glyphs) return line;
  // A pair this font shows with more contrast, when it reads here.
  const std::optional<render::TGlyphPair> pair = BestPair(font_, options_);
  if (!pair) return line;
  scan::TPasteTarget advised = target;
  advised.dark_glyph = options_.inverted ? pair->light : pair->dark;
  advised.light_glyph = options_.inverted ? pair->dark : pair->light;
  if (advised.dark_glyph == target.dark_glyph && advised.light_glyph == target.light_glyph) {
    return line;
  }
  const scan::TPastedVerdict better = scan::CheckPasted(modules, advised, expected);
  if (!better.reads || !better.largest_line_height) return line;
  return line + "; --glyphs " + rtl::Utf8Of(pair->dark) + "," + rtl::Utf8Of(pair->light) +
         " reads up to line height " + Hundredths(*better.largest_line_height);
}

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
                       Pixels(target.style.font_size) + " px, line height " +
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
