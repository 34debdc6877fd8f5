#pragma once

#include <string_view>
#include <vector>

namespace render {

// Which characters of a line Chromium sets half width under CSS
// `text-spacing-trim: normal` (its initial value), as measured in Chromium
// 156 with Noto Sans CJK SC: a full-width closing punctuation mark (、。，．
// and the closing brackets) followed by an opening or closing one, a middle
// dot (・) or an ideographic space; an opening bracket preceded by an
// opening one, a middle dot or an ideographic space. The line's last mark
// keeps its width (`allow-end`), as does an opening one at the start of a
// line (`space-first`: every row here follows a forced break). 25 x 、 is
// 24 halves and a whole: 13 em. Ideographs (丶, 一) are never trimmed.
// Where a font has `chws`, the font decides instead (Shaping.h).
std::vector<bool> TrimmedPunctuation(std::u32string_view line);

}  // namespace render
