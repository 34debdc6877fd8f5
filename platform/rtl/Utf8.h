#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The first character of `text` and the bytes it takes, when they are valid
// UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
struct TCodePoint {
  char32_t value;
  std::size_t bytes;
};
std::optional<TCodePoint> FirstCodePoint(std::string_view text);

// The UTF-8 bytes of `code_point`, which must be a Unicode scalar value.
std::string Utf8Of(char32_t code_point);

// "U+570B": how messages name a character beside showing it.
std::string CodePointName(char32_t code_point);

// Characters that show nothing of their own or change how the text around
// them shows: C0 and C1 controls and DEL, the line and paragraph separators,
// the bidirectional controls, zero-width characters and the byte order mark,
// and the noncharacters.
bool IsControlOrInvisible(char32_t code_point);

// Combining marks (the main blocks), which stand on the character before
// them rather than on their own.
bool IsCombiningMark(char32_t code_point);

}  // namespace rtl
