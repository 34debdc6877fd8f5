#include "scan/TextReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"

namespace scan {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\u00A0'; }

// Characters written for dark modules by this tool and by the forms it
// reads: 國, █ and the dense ideographs --glyphs auto picks, and #.
bool IsKnownDark(char32_t c) {
  return c == U'\u570B' || c == U'\u2588' || c == U'\u9F98' || c == U'\u9EA4' || c == U'#';
}

std::string Shown(char32_t c) { return "'" + rtl::Utf8Of(c) + "' (" + rtl::CodePointName(c) + ")"; }

// The text's rows as characters, line ends gone.
std::vector<std::u32string> RowsOf(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::u32string> rows(1);
  while (!text.empty()) {
    const std::optional<rtl::TCodePoint> c = rtl::FirstCodePoint(text);
    if (!c) {
      throw rtl::Exception("the text picture is not UTF-8 (row " + std::to_string(rows.size()) +
                           ")");
    }
    text.remove_prefix(c->bytes);
    if (c->value == U'\r' || c->value == U'\n') {
      if (c->value == U'\r' && text.starts_with('\n')) text.remove_prefix(1);
      rows.emplace_back();
    } else {
      rows.back() += c->value;
    }
  }
  // The last line end, and any blank lines after the picture.
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace

TReadTextPicture ReadTextPicture(std::string_view text) {
  const std::vector<std::u32string> rows = RowsOf(text);
  if (rows.empty()) throw rtl::Exception("the text picture is empty");

  std::vector<char32_t> seen;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (char32_t c : rows[r]) {
      if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
      seen.push_back(c);
      if (seen.size() > 2) {
        throw rtl::Exception("row " + std::to_string(r + 1) + " holds a third character, " +
                             Shown(c) + ", beside " + Shown(seen[0]) + " and " + Shown(seen[1]));
      }
    }
  }
  TReadTextPicture read;
  if (seen.size() == 1) {
    // One character alone: a blank picture of spaces, or of one glyph.
    read.light = seen[0];
  } else if (IsSpace(seen[0]) || IsKnownDark(seen[1])) {
    read.dark = seen[1];
    read.light = seen[0];
  } else {
    read.dark = seen[0];
    read.light = seen[1];
    read.dark_guessed = !IsSpace(seen[1]) && !IsKnownDark(seen[0]);
  }

  // The widest row is the picture's width; a shorter one was trimmed of its
  // trailing spaces, or is ragged.
  std::size_t width = 0;
  std::size_t widest = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() > width) {
      width = rows[r].size();
      widest = r;
    }
  }
  const bool trimmable = IsSpace(read.light);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != width && !trimmable) {
      throw rtl::Exception("row " + std::to_string(r + 1) + " has " +
                           std::to_string(rows[r].size()) + " characters where row " +
                           std::to_string(widest + 1) + " has " + std::to_string(width) +
                           ": a ragged or wrapped row");
    }
  }
  // Trimmed spaces go from the ends of rows and of the text only: fill the
  // square out to the right and below.
  if (trimmable) width = std::max(width, rows.size());
  if (rows.size() != width && !(trimmable && rows.size() < width)) {
    throw rtl::Exception(std::to_string(rows.size()) + " rows of " + std::to_string(width) +
                         " characters: a text picture is square (a wrapped row, or rows lost?)");
  }
  read.modules = TModuleGrid(static_cast<int>(width));
  for (std::size_t y = 0; y < rows.size(); ++y) {  // the rest stays light
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      read.modules.SetDark(static_cast<int>(x), static_cast<int>(y), rows[y][x] == read.dark);
    }
  }
  return read;
}

}  // namespace scan
