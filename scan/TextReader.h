#pragma once

#include <string_view>

#include "scan/ModuleGrid.h"

namespace scan {

// A text picture read back: its modules and the two characters it was
// written in.
struct TReadTextPicture {
  TModuleGrid modules;
  char32_t dark = 0;
  char32_t light = 0;
  // Both ways round scan as nothing else: which character is dark was not
  // told by the characters themselves, and the decoder is to settle it.
  bool dark_guessed = false;
  // Written in half blocks (grid/HalfBlocks.h), two module rows a line.
  bool half_blocks = false;
};

// Reads UTF-8 text of N rows of N characters in two characters (a byte
// order mark, and line ends of LF, CR LF or CR, the last one or not, are
// allowed). Which is dark: a space (U+0020, U+3000, U+00A0) is light, and
// of a known pair (國/一, #/space, █/space, and those --glyphs auto picks)
// the denser is dark; otherwise the first character is taken as dark and
// `dark_guessed` is set. Rows that a channel trimmed of trailing spaces are
// filled out again when the light character is a space. Throws
// rtl::Exception, naming the row, for a ragged or wrapped row, and for text
// that is not UTF-8, holds more than two characters or none, or is not
// square.
//
// A text of only half and full blocks and spaces (U+0020, U+00A0), with at
// least one half block, is the half-block form: two module rows a line, 2L or
// 2L - 1 rows for L lines, whichever is square with the widest line (2L - 1
// only when the last line's lower halves are all light); shorter lines are
// filled out with light modules, as trimmed of their trailing spaces. A
// line wider than 2L characters is refused, naming it.
TReadTextPicture ReadTextPicture(std::string_view text);

}  // namespace scan
