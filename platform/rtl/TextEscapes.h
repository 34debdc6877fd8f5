#pragma once

#include <string>
#include <string_view>

namespace rtl {

// `text` with control characters shown as escapes (\n, \t, \r, \x1b ...),
// other controls and invisible characters (C1, bidirectional overrides,
// zero-width ones, line separators) as \u{XXXX}, bytes that are not UTF-8 as
// \xNN, and the backslash doubled, so a name or payload shown to the user
// cannot move a terminal's cursor, split into lines or read backwards.
std::string EscapeControls(std::string_view text);

}  // namespace rtl
