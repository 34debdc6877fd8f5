#pragma once

namespace render {

// Where a text picture is pasted, each laying text out by its own rules.
enum class TDestination {
  kTextView,  // a plain text view: FreeType's advances, rows line height x size apart
  kWeb,       // a web page, chat or forum, as Chromium lays it out
  kTerminal,  // a terminal's cell grid, as xterm lays it out
  kRich,      // the HTML a rich-text paste carries: <pre> at line height 1, no trimming
};

// How a destination places characters.
enum class TPlacement {
  kAdvances,  // each character at its font's advance, one font, nothing shaped
  kShaped,    // shaped with HarfBuzz, in CSS line boxes
  kCells,     // one or two cells of a monospace grid a character
};

// How a destination works out `line-height: normal`.
enum class TNormalLineHeight {
  kUnroundedHhea,    // the font's hhea ascender, descender and line gap, unrounded
  kChromiumRounded,  // Chromium's: each of them in whole pixels
  kTerminalCell,     // the cell's height: a terminal has no line height of its own
};

// Everything that tells one destination's layout from another's, in one place.
struct TDestinationRules {
  const char* name;  // for reports
  TPlacement placement;
  TNormalLineHeight normal_line_height;
  // Characters the font lacks come from fontconfig's fallback; otherwise
  // such a character is refused.
  bool falls_back;
  // CSS `text-spacing-trim: normal`: adjacent full-width punctuation set
  // half width (Chromium's default).
  bool trims_punctuation;
  // The line height the destination imposes whatever is asked (a factor of
  // the size), or 0 where the style's own counts.
  double fixed_line_height;
  // A terminal's cell height rules its rows: the style's line height is ignored.
  bool cell_rows;
};

const TDestinationRules& RulesOf(TDestination destination);

}  // namespace render
