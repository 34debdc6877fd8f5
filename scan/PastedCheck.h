#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/Font.h"
#include "render/GreyPicture.h"
#include "render/TextRaster.h"
#include "scan/ModuleGrid.h"
#include "scan/ScanCheck.h"

namespace scan {

// Where a text picture is pasted: the font and style of the view that shows
// it, and the two characters it is written in.
struct TPasteTarget {
  const render::TFont* font = nullptr;
  render::TTextStyle style;
  char32_t dark_glyph = U'\u570B';
  char32_t light_glyph = U'\u4E00';
};

// The rows of `modules` in the target's two characters.
std::vector<std::u32string> TextRows(const TModuleGrid& modules, const TPasteTarget& target);

// What a phone camera held to the screen sees of `screen`, text drawn at
// `font_size` px: the screen through optics that blur a point to a Gaussian
// of a third of a character (sigma), made of three box blurs. The strokes of
// one character merge into one grey spot, as they do for a camera a hand's
// length away: only how much ink a character holds is left, which is what a
// decoder reads.
render::TGreyPicture CameraView(render::TGreyPicture screen, double font_size);

// Modules at most this many times as tall as they are wide: zbarimg and
// zxing-cpp 3.1 read none taller (measured on 396 renders in three fonts,
// tests/render/pasted_truth.py), though zxing-cpp 1.4 reads some at 1.5 and
// 1.6, which is no promise a user can rely on.
inline constexpr double kTallestReadableModule = 1.4;

// Whether the camera's view of `modules` as pasted at `target` decodes as
// `expected`: the same content and the same size, in modules no taller than
// kTallestReadableModule times their width (the line height over the
// glyphs' advance).
bool ReadsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                   const TExpectedCode& expected);

// Line heights tried for the largest that reads: 1.00 to 2.00 in steps of
// 0.05, as hundredths.
inline constexpr int kLowestTriedLineHeight = 100;
inline constexpr int kHighestTriedLineHeight = 200;
inline constexpr int kLineHeightStep = 5;

struct TPastedVerdict {
  bool reads = false;  // at the target's own line height
  // The largest line height, in hundredths, at which it still reads; none
  // when it reads at none of those tried.
  std::optional<int> largest_line_height;
};

// The largest line height tried (in hundredths) up to which `reads_at`
// says yes at every step, asking it from the lowest up to the first no;
// none when it fails at the lowest.
std::optional<int> LargestReadingLineHeight(const std::function<bool(int)>& reads_at);
// The same with each height's question in two parts: `prepare(h)` on this
// thread, then `check(h)` on a thread of its own, up to `checks_at_once`
// heights at once while the next is prepared. Each height is prepared
// before it is checked, and none is prepared while more than
// `checks_at_once` are prepared and not yet answered: heights h, h + step,
// ... can take `checks_at_once` + 1 pictures in turn. Past the first that
// fails, `checks_at_once` more may be prepared and `checks_at_once` - 1
// more checked; those answers go unheeded.
std::optional<int> LargestReadingLineHeight(const std::function<void(int)>& prepare,
                                            const std::function<bool(int)>& check,
                                            int checks_at_once);

// Whether it reads at the target's line height, and the largest line height
// up to which it reads at every step from 1.00 (a decoder can read a height
// and fail a lower one). The target's own height reads only within that
// stretch (or, above 2.00, when the whole stretch reads and it does too): a
// height that reads alone, past a gap, is luck a user cannot count on.
TPastedVerdict CheckPasted(const TModuleGrid& modules, const TPasteTarget& target,
                           const TExpectedCode& expected);

}  // namespace scan
