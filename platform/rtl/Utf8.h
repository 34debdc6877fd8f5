#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rtl {

// The first character of `text` and the bytes it takes, when they are valid
// UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
struct TCodePoint {
  char32_t value;
  std::size_t bytes;
};
std::optional<TCodePoint> FirstCodePoint(std::string_view text);

// Characters that show nothing of their own or change how the text around
// them shows: C0 and C1 controls and DEL, the line and paragraph separators,
// the bidirectional controls, zero-width characters and the byte order mark,
// and the noncharacters.
bool IsControlOrInvisible(char32_t code_point);

// Combining marks (the main blocks), which stand on the character before
// them rather than on their own.
bool IsCombiningMark(char32_t code_point);

}  // namespace rtl
