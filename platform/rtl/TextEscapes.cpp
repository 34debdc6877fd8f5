#include "platform/rtl/TextEscapes.h"

#include <cstdio>

#include "platform/rtl/Utf8.h"

namespace rtl {

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const std::optional<TCodePoint> point = FirstCodePoint(text.substr(at));
    char escape[16];
    // The backslash is doubled so an escape in the output cannot be confused with one already in
    // the input.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (!point) {
      // A byte that starts no valid character.
      std::snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned char>(c));
      out += escape;
      // An invalid byte is consumed alone, so decoding resumes at the very next byte.
      ++at;
      continue;
    } else if (point->value < 0x80 && IsControlOrInvisible(point->value)) {
      std::snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned>(point->value));
      out += escape;
    } else if (IsControlOrInvisible(point->value)) {
      std::snprintf(escape, sizeof(escape), "\\u{%04X}", static_cast<unsigned>(point->value));
      out += escape;
    } else {
      out.append(text.substr(at, point->bytes));
    }
    at += point ? point->bytes : 1;
  }
  return out;
}

std::size_t BytesOfFirstCharacters(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t counted = 0; end < text.size() && counted < characters; ++counted) {
    // Each character takes its lead byte and every following 10xxxxxx continuation byte: for "éa"
    // (C3 A9 61) and one character the result is 2.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return end;
}

}  // namespace rtl
