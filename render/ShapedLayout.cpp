// A web page's and rich text's layout: shaped lines in CSS line boxes, as
// Chromium's LayoutNG stacks them.

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/rtl/Errors.h"
#include "render/FontFace.h"
#include "render/GlyphDrawing.h"
#include "render/Layouts.h"
#include "render/LineMetrics.h"
#include "render/Shaping.h"

namespace render {
namespace {

// 26.6 units, as LayoutNG's LayoutUnit (1/64 px).
long Units(double pixels) { return std::lround(pixels * 64); }
int Pixels(long units) { return static_cast<int>((units + 32) >> 6); }
double Px(long units) { return static_cast<double>(units) / 64; }

struct TLineBox {
  long ascent = 0;  // from the box's top to the baseline, leading included
  long height = 0;
};

// A font's box in a line: its ascent and descent with the leading that
// makes them `line_height` tall split above and below, the odd unit below.
TLineBox BoxOf(const TWebFontMetrics& metrics, long line_height) {
  const long content = Units(metrics.ascent + metrics.descent);
  const long above = (line_height - content) / 2;
  return {Units(metrics.ascent) + above, line_height};
}

// The box of two boxes on one baseline.
TLineBox United(const TLineBox& a, const TLineBox& b) {
  const long ascent = std::max(a.ascent, b.ascent);
  const long descent = std::max(a.height - a.ascent, b.height - b.ascent);
  return {ascent, ascent + descent};
}

// `rows` shaped, from the font's last shaping where that was of the same
// rows at the same size and trimming.
const std::vector<TShapedLine>& ShapedRows(const TFont& font,
                                           const std::vector<std::u32string>& rows, double size,
                                           bool trims_punctuation) {
  TFont::TFace::TShapedText& last = font.Face().last_shaped;
  if (last.font == &font && last.font_size == size && last.trims_punctuation == trims_punctuation &&
      last.rows == rows) {
    return last.lines;
  }
  last = {};  // nothing half made kept, should shaping throw
  TShaper shaper(size, trims_punctuation);
  std::vector<TShapedLine> lines;
  lines.reserve(rows.size());
  for (const std::u32string& row : rows) lines.push_back(shaper.Shape(font, row));
  last = {&font, size, trims_punctuation, rows, std::move(lines)};
  return last.lines;
}

}  // namespace

TTextGeometry LayOutShaped(const TFont& font, const std::vector<std::u32string>& rows,
                           const TTextStyle& style, TGreyPicture& picture) {
  const TDestinationRules& rules = RulesOf(style.destination);
  const double size = style.font_size;
  const std::vector<TShapedLine>& lines = ShapedRows(font, rows, size, rules.trims_punctuation);
  long widest = 0;
  for (const TShapedLine& line : lines) widest = std::max(widest, line.width);
  // The glyphs are drawn at the faces' size: a cached shaping set none.
  std::vector<const TFont*> sized;
  for (const TShapedLine& line : lines) {
    for (const TFont* used : line.fonts) {
      if (std::find(sized.begin(), sized.end(), used) != sized.end()) continue;
      SizeFace(*used, size);
      sized.push_back(used);
    }
  }

  std::map<const TFont*, TWebFontMetrics> metrics;
  auto metrics_of = [&](const TFont* used) -> const TWebFontMetrics& {
    auto found = metrics.find(used);
    if (found == metrics.end()) found = metrics.emplace(used, WebFontMetrics(*used, size)).first;
    return found->second;
  };
  const bool fixed = rules.fixed_line_height > 0;
  const bool normal = !fixed && style.normal_line_height;
  const long given_height = Units((fixed ? rules.fixed_line_height : style.line_height) * size);
  // With `normal`, every font a line uses counts, each with its own line
  // gap; otherwise the line's own font alone, at the height given.
  std::vector<TLineBox> boxes;
  boxes.reserve(lines.size());
  long text_height = 0;
  for (const TShapedLine& line : lines) {
    TLineBox box;
    if (normal) {
      for (const TFont* used : line.fonts) {
        const TWebFontMetrics& m = metrics_of(used);
        const TLineBox own = BoxOf(m, Units(m.LineSpacing()));
        box = used == &font ? own : United(box, own);
      }
    } else {
      box = BoxOf(metrics_of(&font), given_height);
    }
    boxes.push_back(box);
    text_height += box.height;
  }

  const int margin = static_cast<int>(std::lround(4 * size));
  const long long width = 2LL * margin + (widest + 63) / 64;
  const long long height = 2LL * margin + (text_height + 63) / 64;
  if (width > (1LL << 30) || height > (1LL << 30)) throw rtl::EOutOfMemory();
  picture.Reshape(static_cast<int>(width), static_cast<int>(height),
                  BackgroundGrey(style.background));

  const int ink = InkGrey(style.background);
  TGlyphCache drawn;
  long top = Units(margin);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const int baseline = Pixels(top + boxes[r].ascent);
    long pen = Units(margin);
    for (const TShapedGlyph& g : lines[r].glyphs) {
      const TDrawnGlyph& glyph = drawn.Get(*g.font, g.glyph, g.character);
      Stamp(picture, glyph, Pixels(pen + g.x_offset), baseline - Pixels(g.y_offset), ink);
      pen += g.x_advance;
    }
    top += boxes[r].height;
  }

  TTextGeometry geometry;
  // Unrounded: the baselines' own pixels come and go by one.
  geometry.line_pitch = boxes.size() > 1 ? Px(boxes[0].height - boxes[0].ascent + boxes[1].ascent)
                        : boxes.empty()  ? 0
                                         : Px(boxes[0].height);
  geometry.widest_row = Px(widest);
  geometry.line_height = geometry.line_pitch / size;
  return geometry;
}

}  // namespace render
