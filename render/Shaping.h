#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "render/Font.h"

namespace render {

// One glyph of a shaped line, in 26.6 pixels.
struct TShapedGlyph {
  const TFont* font = nullptr;  // the font or the fallback that draws it
  unsigned glyph = 0;           // the font's glyph index
  char32_t character = 0;       // the character it starts, for messages
  long x_advance = 0;
  long x_offset = 0;
  long y_offset = 0;  // up
};

struct TShapedLine {
  std::vector<TShapedGlyph> glyphs;
  long width = 0;                   // 26.6
  std::vector<const TFont*> fonts;  // every font it uses, the line's own first
};

// Shapes lines with HarfBuzz at one size as Chromium does: unhinted
// advances; characters the font lacks from fontconfig's fallback, in runs
// of their own; and where `trims_punctuation`, CSS `text-spacing-trim:
// normal`: the font's `chws` over the whole run where it has it, otherwise
// `halt` on the marks PunctuationTrim.h picks. HarfBuzz's fonts are made
// once a face and kept. Uses the fonts: one thread at a time.
class TShaper {
 public:
  TShaper(double font_size, bool trims_punctuation);
  TShaper(const TShaper&) = delete;
  TShaper& operator=(const TShaper&) = delete;
  ~TShaper();

  // Throws rtl::Exception naming a character no installed font has.
  TShapedLine Shape(const TFont& font, std::u32string_view line);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

}  // namespace render
