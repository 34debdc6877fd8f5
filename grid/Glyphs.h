#pragma once

#include <string_view>

namespace grid {

// One character of the text picture, defined once by its code page 936 bytes
// and its Unicode code point; the UTF-8 form is derived from the code point.
struct TGlyph {
  std::string_view cp936;
  char32_t code_point;

  // UTF-8 of a code point in the Basic Multilingual Plane (three bytes for CJK).
  constexpr std::string_view Utf8() const { return {utf8_, 3}; }

  constexpr TGlyph(std::string_view cp936_bytes, char32_t code)
      : cp936(cp936_bytes),
        code_point(code),
        utf8_{static_cast<char>(0xE0 | (code >> 12)),
              static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))} {}

 private:
  char utf8_[3];
};

// A dark module: U+570B, code page 936 bytes 87 F8.
inline constexpr TGlyph DarkGlyph{"\x87\xF8", U'\u570B'};
// A light module: U+4E00, code page 936 bytes D2 BB.
inline constexpr TGlyph LightGlyph{"\xD2\xBB", U'\u4E00'};

// Rows are sized before they are written, which needs one width for both.
static_assert(DarkGlyph.cp936.size() == LightGlyph.cp936.size());
static_assert(DarkGlyph.code_point >= 0x800 && DarkGlyph.code_point <= 0xFFFF);
static_assert(LightGlyph.code_point >= 0x800 && LightGlyph.code_point <= 0xFFFF);

}  // namespace grid
