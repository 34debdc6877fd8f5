#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/Font.h"
#include "render/GreyPicture.h"
#include "render/TextRaster.h"
#include "scan/Camera.h"
#include "scan/DecoderPanel.h"
#include "scan/ModuleGrid.h"
#include "scan/ScanCheck.h"

namespace scan {

// How modules become characters: a glyph a module, or half blocks, two
// module rows a line (▀ ▄ █ and space), as terminals fill a cell.
enum class TTextShape { kGlyphs, kHalfBlocks };

// Where a text picture is pasted: the font and style of the destination
// that shows it, and how it is written.
struct TPasteTarget {
  const render::TFont* font = nullptr;
  render::TTextStyle style;
  char32_t dark_glyph = U'\u570B';  // as written, swapped already for --invert
  char32_t light_glyph = U'\u4E00';
  TTextShape shape = TTextShape::kGlyphs;
  bool inverted = false;  // half blocks: the ink stands for the light modules
};

// The rows of `modules` as the target writes them.
std::vector<std::u32string> TextRows(const TModuleGrid& modules, const TPasteTarget& target);

// Which decoder of the panel read the text at which camera distance.
using TReadings = std::array<std::array<bool, kCameraDistances.size()>, kPanelDecoders.size()>;

bool AnyReads(const TReadings& readings);

// Each decoder of the panel at each camera distance, on the text of
// `modules` as pasted at `target`: whether it finds `expected`, with the
// same content and the same size. No shape of module is refused unread:
// the decoders decide.
TReadings ReadingsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                           const TExpectedCode& expected);

// Whether any decoder reads it at any distance.
bool ReadsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                   const TExpectedCode& expected);

// Line heights tried for the largest that reads: 1.00 to 2.00 in steps of
// 0.05, as hundredths.
inline constexpr int kLowestTriedLineHeight = 100;
inline constexpr int kHighestTriedLineHeight = 200;
inline constexpr int kLineHeightStep = 5;

struct TPastedVerdict {
  // At the target's own line height: some decoder reads it at some distance.
  bool reads = false;
  TReadings readings{};
  double line_height = 1.0;  // the target's, as drawn (`normal` worked out)
  // Whether the line heights were tried: a terminal's rows are its cells',
  // and rich text carries its own.
  bool searched = false;
  // The largest line height (hundredths) up to which some decoder reads it
  // at middle distance or far at every step from 1.00; none when none does
  // at 1.00.
  std::optional<int> largest_line_height;
  // A decoder that reads it there.
  TPanelDecoder read_at_largest = TPanelDecoder::kZxing;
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

// What the text reads as at the target's own line height, by each decoder
// at each distance; then, unless the destination sets its own rows (a
// terminal, rich text) or `search` is false, the largest line height up to
// which some decoder reads it at every step from 1.00 (a decoder can read a
// height and fail a lower one: such luck is no promise).
TPastedVerdict CheckPasted(const TModuleGrid& modules, const TPasteTarget& target,
                           const TExpectedCode& expected, bool search = true);

}  // namespace scan
