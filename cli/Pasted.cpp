#include "cli/Pasted.h"

#include <algorithm>
#include <cmath>

#include "cli/PastedReport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/Utf8.h"
#include "render/FontFallback.h"
#include "render/GlyphChoice.h"
#include "render/GreyPng.h"
#include "render/HtmlText.h"
#include "render/LineMetrics.h"
#include "render/TextRaster.h"
#include "scan/GridText.h"

namespace cli {
namespace {

render::TDestination DestinationOf(PasteInto into) {
  switch (into) {
    case PasteInto::kWeb:
      return render::TDestination::kWeb;
    case PasteInto::kTerminal:
      return render::TDestination::kTerminal;
    case PasteInto::kRich:
      return render::TDestination::kRich;
  }
  return render::TDestination::kWeb;
}

// The terminal's own font, where none is named: its characters the font
// lacks come from the fallback, as a terminal takes them.
constexpr char kTerminalFont[] = "DejaVu Sans Mono";

render::TFont OpenFont(const PasteOptions& options) {
  if (options.font) return render::TFont::Open(*options.font);
  if (options.destination == PasteInto::kTerminal) return render::TFont::Open(kTerminalFont);
  return render::TFont::BestWith(std::u32string{options.dark_glyph, options.light_glyph});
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

// The style the options describe; `normal` worked out from the font.
render::TTextStyle StyleOf(const PasteOptions& options, const render::TFont& font) {
  render::TTextStyle style;
  style.destination = DestinationOf(options.destination);
  style.font_size = options.font_size;
  style.background =
      options.dark_background ? render::TBackground::kDark : render::TBackground::kLight;
  style.normal_line_height = !options.line_height;
  style.line_height = options.line_height ? *options.line_height / 100.0 : 1.0;
  // Where the destination works it out, `normal` needs the font's metrics:
  // a font without them is refused before anything is written.
  if (style.normal_line_height && style.destination == render::TDestination::kWeb) {
    (void)render::NormalLineHeight(font, style.font_size, style.destination);
  }
  return style;
}

}  // namespace

TOpenedPaste::TOpenedPaste(const PasteOptions& options)
    : font_(OpenFont(options)), options_(WithChosenGlyphs(options, font_)) {
  // Destinations that fall back take a character the font lacks from
  // another font, as they would; either way one must have it.
  const bool falls_back = render::RulesOf(DestinationOf(options_.destination)).falls_back;
  for (const char32_t c : {options_.dark_glyph, options_.light_glyph}) {
    if (falls_back) {
      (void)render::FontFor(font_, c);
    } else {
      font_.RequireGlyph(c);
    }
  }
}

grid::TTextForm TOpenedPaste::Form(const grid::TTextForm& form) const {
  if (!options_.auto_glyphs) return form;
  // Already swapped for --invert.
  return grid::TTextForm::WithGlyphs(options_.encoding,
                                     InEncoding(options_.dark_glyph, options_.encoding),
                                     InEncoding(options_.light_glyph, options_.encoding));
}

void TOpenedPaste::SettleOnDark(const scan::TModuleGrid& modules,
                                const scan::TExpectedCode& expected) {
  if (!options_.auto_glyphs || !options_.dark_background) return;
  const scan::TPasteTarget target = Target();
  scan::TPasteTarget swapped = target;
  std::swap(swapped.dark_glyph, swapped.light_glyph);
  auto readings = [&](const scan::TPasteTarget& at) {
    int count = 0;
    for (const auto& by_distance : scan::ReadingsAsPasted(modules, at, expected)) {
      count += static_cast<int>(std::count(by_distance.begin(), by_distance.end(), true));
    }
    return count;
  };
  // The one that more decoders read from more distances.
  if (readings(swapped) <= readings(target)) return;
  std::swap(options_.dark_glyph, options_.light_glyph);
  options_.inverted = !options_.inverted;
}

std::string TOpenedPaste::VerdictLine(const scan::TModuleGrid& modules,
                                      const scan::TExpectedCode& expected, bool* reads) const {
  const scan::TPasteTarget target = Target();
  const scan::TPastedVerdict verdict = scan::CheckPasted(modules, target, expected);
  *reads = verdict.reads;
  std::string line = PastedWhere(target, verdict.line_height) + ": " + PastedOutcome(verdict);
  // A terminal fills its cells with block elements: half blocks keep the
  // modules square where two-cell glyphs make them twice as wide.
  if (target.style.destination == render::TDestination::kTerminal &&
      target.shape == scan::TTextShape::kGlyphs) {
    scan::TPasteTarget blocks = target;
    blocks.shape = scan::TTextShape::kHalfBlocks;
    // The glyphs as written say which modules the ink stands for.
    blocks.inverted = options_.inverted;
    if (scan::ReadsAsPasted(modules, blocks, expected)) {
      line += std::string("; --form half-blocks") + (options_.inverted ? " --invert" : "") +
              " reads too, two rows a line";
    }
  }
  if (verdict.reads) return line;
  // Light strokes on a dark ground turn the code's contrast around.
  if (target.style.background == render::TBackground::kDark) {
    scan::TPasteTarget swapped = target;
    std::swap(swapped.dark_glyph, swapped.light_glyph);
    swapped.inverted = !swapped.inverted;
    if (scan::ReadsAsPasted(modules, swapped, expected)) {
      return line + "; on a dark background it reads with the glyphs swapped (--invert)";
    }
  }
  if (options_.auto_glyphs) return line;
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
  if (!better.reads) return line;
  line += "; --glyphs " + rtl::Utf8Of(pair->dark) + "," + rtl::Utf8Of(pair->light) + " reads";
  if (const std::optional<int> largest = better.largest_line_height) {
    line += " up to line height " + Hundredths(*largest);
  }
  return line;
}

scan::TPasteTarget TOpenedPaste::Target() const {
  return {&font_,
          StyleOf(options_, font_),
          options_.dark_glyph,
          options_.light_glyph,
          options_.half_blocks ? scan::TTextShape::kHalfBlocks : scan::TTextShape::kGlyphs,
          options_.inverted};
}

void WriteRendering(const scan::TModuleGrid& modules, const scan::TPasteTarget& target,
                    const std::string& file) {
  const render::TGreyPicture screen = render::RasterizeText(
      *target.font, scan::TextRows(modules, target), target.style, rtl::ProcessBudget());
  rtl::WriteFileBytes(file, render::EncodeGreyPng(screen));
}

std::string Utf8Text(const scan::TModuleGrid& modules,
                     const std::optional<grid::THalfBlockForm>& half_blocks,
                     const scan::TPasteTarget& target) {
  // Only UTF-8 has every half block.
  if (half_blocks) return scan::RenderModuleGrid(modules, *half_blocks);
  return scan::RenderModuleGrid(
      modules,
      grid::TTextForm::WithGlyphs(grid::TTextEncoding::kUtf8Lf, rtl::Utf8Of(target.dark_glyph),
                                  rtl::Utf8Of(target.light_glyph)));
}

void WriteHtml(const std::string& utf8_text, const scan::TPasteTarget& target,
               const std::string& file) {
  const std::string page = render::HtmlTextPicture(utf8_text, target.font->Family(),
                                                   target.style.font_size, target.style.background);
  rtl::WriteFileBytes(file, std::vector<std::uint8_t>(page.begin(), page.end()));
}

}  // namespace cli
