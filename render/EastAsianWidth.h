#pragma once

namespace render {

// Whether Unicode gives the character East Asian Width W (wide) or F
// (fullwidth): a terminal gives it two cells.
bool IsWide(char32_t code_point);

// The cells a terminal gives the character: 2 for wide ones, 1 for the rest.
inline int CellsOf(char32_t code_point) { return IsWide(code_point) ? 2 : 1; }

}  // namespace render
