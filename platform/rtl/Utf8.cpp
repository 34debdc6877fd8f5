/*
 * Decodes one UTF-8 character at the front of a string under strict validation, encodes a code
 * point back to UTF-8, formats a code point as a "U+" name, and sorts code points into invisible
 * controls or combining marks. The functions share no state and can be called in any order.
 * FirstCodePoint and Utf8Of are inverses for valid scalar values.
 */
#include "platform/rtl/Utf8.h"

#include <cstdio>

namespace rtl {

// Returns nullopt on empty text, a lead byte that cannot start a sequence, text too short for the
// length the lead announces, or a continuation byte out of range; e.g. C3 A9 gives length 2, value
// 0x03, then (0x03 << 6) | 0x29 = U+00E9.
std::optional<TCodePoint> FirstCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return TCodePoint{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  // The second byte's range rules out overlong forms, surrogates and values
  // past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Leads C0 and C1 are left out because every two-byte form they start would encode a value below
  // 0x80, which is overlong.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    // E0 followed by a byte below A0 would encode a value below U+0800, and ED followed by a byte
    // above 9F would encode a surrogate in D800..DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    // F0 needs at least 90 to reach U+10000, and F4 may go no higher than 8F, which caps the value
    // at U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  // Checked before the loop so that text[i] stays within the view.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Only the second byte uses the narrowed range; the third and fourth bytes may be anything
    // from 80 to BF.
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return std::nullopt;
    value = (value << 6) | (byte & 0x3F);
  }
  return TCodePoint{value, length};
}

bool IsControlOrInvisible(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;       // C0, DEL, C1
  if (c == 0x2028 || c == 0x2029) return true;                 // line, paragraph separator
  if (c == 0x061C || c == 0x200E || c == 0x200F) return true;  // bidi marks
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return true;  // bidi controls
  if ((c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF) return true;    // zero width
  if (c == 0x00AD || c == 0x180E || (c >= 0x2061 && c <= 0x2064)) return true;    // invisible
  if (c >= 0xFDD0 && c <= 0xFDEF) return true;                                    // noncharacters
  // Masking the lowest bit catches the last two code points of every plane, e.g. 0x1FFFE & 0xFFFE
  // == 0xFFFE.
  return (c & 0xFFFE) == 0xFFFE;  // U+xFFFE, U+xFFFF
}

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
         (c >= 0x0591 && c <= 0x05BD) || (c >= 0x064B && c <= 0x065F) ||
         (c >= 0x0E31 && c <= 0x0E3A && c != 0x0E32 && c != 0x0E33) ||
         (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x302A && c <= 0x302F) || c == 0x3099 ||
         c == 0x309A || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// The branch is chosen by magnitude; e.g. U+00E9 is below 0x800, giving 0xC0 | 0x03 = C3 and 0x80
// | 0x29 = A9.
std::string Utf8Of(char32_t c) {
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

std::string CodePointName(char32_t c) {
  char name[16];
  // %04X pads to four hex digits and widens for larger values; "U+10FFFF" plus its terminator fits
  // in the 16-byte buffer.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace rtl
