#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "scan/ModuleGrid.h"

// What the window says about a picture once it is opened, and about a text
// picture once it is written, in the user's language. The window runs these
// off its own thread and shows the lines.

// The line under "Open Image File", and what it offers.
struct TPictureVerdict {
  std::string line;  // empty: no code, nothing to say
  // The count whose grid lines up with the code's modules, offered as
  // "Use N" when it is not the count in use.
  std::optional<int> use_count;
  // When the picture is not a whole number of modules across: the rebuilt
  // symbol's text picture (a 2-module quiet zone), offered as "Write the
  // code exactly", and the line to show once it is written.
  std::optional<std::string> exact_text;
  std::optional<scan::TModuleGrid> exact_modules;
  std::string exact_line;
};

inline constexpr int kExactQuietZone = 2;

// Looks for a code in `picture`, opened with the count `count`.
TPictureVerdict JudgePicture(const graphics::TBitmap& picture, int count);

// The font size the text picture is proven at as pasted: a chat's or an
// editor's usual text.
inline constexpr int kPastedFontSize = 16;

// The lines under "Gen Text Code" for `text_modules`, the text picture
// written from `picture`: empty when the picture holds no code. What it
// scans as in painted squares; and, when it does scan so, what it reads as
// pasted: drawn in the best
// installed font with both glyphs, at 16 px on a light background, through
// a camera's blur, up to which line height; and whether a dark background
// needs the glyphs swapped.
struct TTextVerdict {
  std::string line;         // what it scans as, painted in squares
  std::string pasted_line;  // what it reads as pasted; empty when it cannot
};
TTextVerdict JudgeTextPicture(const graphics::TBitmap& picture,
                              const scan::TModuleGrid& text_modules);

// The same for the text picture the specified conversion of `picture` at
// `count` gives.
TTextVerdict JudgeConversion(const graphics::TBitmap& picture, int count);

// A payload as the lines show it: in quotes, control characters escaped.
std::string ShownPayload(const std::vector<std::uint8_t>& payload);
