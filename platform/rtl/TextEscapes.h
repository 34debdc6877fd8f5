#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

// `text` with control characters shown as escapes (\n, \t, \r, \x1b ...),
// other controls and invisible characters (C1, bidirectional overrides,
// zero-width ones, line separators) as \u{XXXX}, bytes that are not UTF-8 as
// \xNN, and the backslash doubled, so a name or payload shown to the user
// cannot move a terminal's cursor, split into lines or read backwards.
std::string EscapeControls(std::string_view text);

// The bytes of `text`'s first `characters` characters, cut only where a byte
// does not continue a UTF-8 sequence, so a shortened text ends whole.
std::size_t BytesOfFirstCharacters(std::string_view text, std::size_t characters);

}  // namespace rtl
