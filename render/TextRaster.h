#pragma once

#include <string>
#include <vector>

#include "platform/rtl/MemoryBudget.h"
#include "render/Font.h"
#include "render/GreyPicture.h"

namespace render {

enum class TBackground { kLight, kDark };

enum class TDestination { kTextView, kWeb, kTerminal, kRich };

// How a text view shows text: the font's size in pixels (its em square),
// the distance from one row to the next as a factor of that size (1.0: the
// em squares of two rows touch) and the theme's background.
struct TTextStyle {
  int font_size = 16;
  double line_height = 1.0;
  TBackground background = TBackground::kLight;
  bool normal_line_height = false;
  TDestination destination = TDestination::kTextView;
};

inline constexpr int kSmallestFontSize = 4;
inline constexpr int kLargestFontSize = 256;
inline constexpr double kSmallestLineHeight = 1.0;
inline constexpr double kLargestLineHeight = 3.0;

// The grey of the background and of the text on each background: black on
// white, and a dark theme's light grey on near black.
std::uint8_t BackgroundGrey(TBackground background);
std::uint8_t InkGrey(TBackground background);

// Lays `rows` out as a text view does and draws them, anti-aliased: each
// character at the pen's position, which moves on by the character's
// advance; row r's em square starts r x line height x size below the first
// one's; all inside a margin of background four ems wide. Throws
// rtl::Exception naming the character and the font for a character the font
// lacks, rtl::ERangeError for a size or line height outside the bounds above,
// rtl::EOutOfMemory when the picture does not fit `budget`.
TGreyPicture RasterizeText(const TFont& font, const std::vector<std::u32string>& rows,
                           const TTextStyle& style, rtl::TMemoryBudget& budget);

// The same, drawn into `picture`, which takes the drawing's size in the
// memory it already has where that is enough.
void RasterizeTextInto(const TFont& font, const std::vector<std::u32string>& rows,
                       const TTextStyle& style, TGreyPicture& picture);

}  // namespace render
