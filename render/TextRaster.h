#pragma once

#include <string>
#include <vector>

#include "platform/rtl/MemoryBudget.h"
#include "render/Destination.h"
#include "render/Font.h"
#include "render/GreyPicture.h"

namespace render {

enum class TBackground { kLight, kDark };

// How a destination shows text: the font's size in pixels (its em square;
// fractions allowed, 13.33), the distance from one row to the next as a
// factor of that size (1.0: the em squares of two rows touch), or `normal`
// (from the font's metrics, as the destination works it out: LineMetrics.h),
// the theme's background and the destination whose layout rules apply
// (Destination.h).
struct TTextStyle {
  double font_size = 16;
  double line_height = 1.0;
  bool normal_line_height = false;
  TBackground background = TBackground::kLight;
  TDestination destination = TDestination::kTextView;
};

inline constexpr double kSmallestFontSize = 4;
inline constexpr double kLargestFontSize = 256;
inline constexpr double kSmallestLineHeight = 1.0;
inline constexpr double kLargestLineHeight = 3.0;

// The grey of the background and of the text on each background: black on
// white, and a dark theme's light grey on near black.
std::uint8_t BackgroundGrey(TBackground background);
std::uint8_t InkGrey(TBackground background);

// What a drawing's geometry was, for the decoders' size check and reports.
struct TTextGeometry {
  double line_pitch = 0;   // px between the baselines of rows next to each other
  double widest_row = 0;   // px
  double line_height = 0;  // the factor of the size used
};

// Lays `rows` out as the style's destination does and draws them,
// anti-aliased, inside a margin of background four ems wide:
// - text view: each character at the pen's position, which moves on by the
//   character's advance; row r's em square starts r x line height x size
//   below the first one's, its baseline at the font's typographic ascender.
// - web page: shaped as Chromium shapes it (Shaping.h), punctuation trimmed
//   (PunctuationTrim.h), in CSS line boxes: line height x size with half the
//   leading above, or for `normal` each line as tall as the fonts it uses
//   (Chromium's rounded metrics, LineMetrics.h, with their line gaps halved
//   above and below).
// - rich text: the same at line height 1 whatever is asked, nothing trimmed.
// - terminal: a cell grid (TerminalCells.h), wide characters in two cells
//   (EastAsianWidth.h), block elements filling their exact parts of a cell;
//   its rows are a cell apart whatever line height is asked.
// Characters the font lacks come from fontconfig's fallback everywhere but
// in a text view, which refuses them. Throws rtl::Exception naming the
// character and the font for a character no font it may use has,
// rtl::ERangeError for a size or line height outside the bounds above,
// rtl::EOutOfMemory when the picture does not fit `budget`.
TGreyPicture RasterizeText(const TFont& font, const std::vector<std::u32string>& rows,
                           const TTextStyle& style, rtl::TMemoryBudget& budget);

// The same, drawn into `picture`, which takes the drawing's size in the
// memory it already has where that is enough.
TTextGeometry RasterizeTextInto(const TFont& font, const std::vector<std::u32string>& rows,
                                const TTextStyle& style, TGreyPicture& picture);

}  // namespace render
