#include "scan/TextReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "grid/HalfBlocks.h"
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

bool IsHalfBlock(char32_t c) { return c == grid::kUpperHalfBlock || c == grid::kLowerHalfBlock; }

bool IsBlockOrSpace(char32_t c) {
  return IsHalfBlock(c) || c == grid::kFullBlock || c == U' ' || c == U'\u00A0';
}

// Only blocks and spaces, with a half block among them: full blocks and
// spaces alone are one module a character.
bool IsHalfBlockText(const std::vector<std::u32string>& rows) {
  bool half = false;
  for (const std::u32string& row : rows) {
    for (char32_t c : row) {
      if (!IsBlockOrSpace(c)) return false;
      half = half || IsHalfBlock(c);
    }
  }
  return half;
}

TReadTextPicture ReadHalfBlocks(const std::vector<std::u32string>& rows) {
  const std::size_t lines = rows.size();
  std::size_t width = 0;
  std::size_t widest = 0;
  for (std::size_t r = 0; r < lines; ++r) {
    if (rows[r].size() > width) {
      width = rows[r].size();
      widest = r;
    }
  }
  if (width > 2 * lines) {
    throw rtl::Exception("row " + std::to_string(widest + 1) + " has " + std::to_string(width) +
                         " characters, more than " + std::to_string(lines) +
                         " lines of half blocks hold (" + std::to_string(2 * lines) +
                         " module rows): a text picture is square (a wrapped row, or rows lost?)");
  }
  // One row fewer only when the last line's lower halves are all light,
  // and no line is wider than that.
  const std::u32string& last = rows.back();
  const bool lower_light = std::all_of(last.begin(), last.end(), [](char32_t c) {
    return c != grid::kLowerHalfBlock && c != grid::kFullBlock;
  });
  const std::size_t size = lower_light && width < 2 * lines ? 2 * lines - 1 : 2 * lines;

  TReadTextPicture read;
  read.half_blocks = true;
  read.dark = grid::kFullBlock;
  read.light = U' ';
  read.modules = TModuleGrid(static_cast<int>(size));
  for (std::size_t line = 0; line < lines; ++line) {
    const auto y = static_cast<int>(2 * line);
    for (std::size_t x = 0; x < rows[line].size(); ++x) {  // the rest stays light
      const char32_t c = rows[line][x];
      const bool both = c == grid::kFullBlock;
      read.modules.SetDark(static_cast<int>(x), y, both || c == grid::kUpperHalfBlock);
      if (static_cast<std::size_t>(y) + 1 < size) {
        read.modules.SetDark(static_cast<int>(x), y + 1, both || c == grid::kLowerHalfBlock);
      }
    }
  }
  return read;
}

}  // namespace

TReadTextPicture ReadTextPicture(std::string_view text) {
  const std::vector<std::u32string> rows = RowsOf(text);
  if (rows.empty()) throw rtl::Exception("the text picture is empty");
  if (IsHalfBlockText(rows)) return ReadHalfBlocks(rows);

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
