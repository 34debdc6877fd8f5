#pragma once

#include <string>
#include <string_view>

namespace rtl {

// `text` with control characters shown as escapes (\n, \t, \r, \x1b ...) and
// the backslash doubled, so a name or payload shown to the user cannot move
// a terminal's cursor or split into lines.
std::string EscapeControls(std::string_view text);

}  // namespace rtl
