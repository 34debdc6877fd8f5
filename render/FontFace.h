#pragma once

// FreeType's side of TFont, for the files of this library only.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Font.h"
#include "render/Shaping.h"

namespace render {

struct TFont::TFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The fonts fontconfig falls back to for characters this one lacks, found
  // once each (FontFallback.cpp).
  std::unordered_map<char32_t, const TFont*> fallback_for;
  std::vector<std::unique_ptr<TFont>> fallbacks;
  // The last text shaped in this font (ShapedLayout.cpp): a check draws the
  // same rows at one line height after another.
  struct TShapedText {
    const TFont* font = nullptr;  // the lines point at it, and a font can move
    double font_size = 0;
    bool trims_punctuation = false;
    std::vector<std::u32string> rows;
    std::vector<TShapedLine> lines;
  };
  TShapedText last_shaped;

  TFace() = default;
  TFace(const TFace&) = delete;
  TFace& operator=(const TFace&) = delete;
  ~TFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// Sets the face's size to `font_size` px, fractions kept (26.6). Throws
// rtl::Exception naming the font when FreeType refuses it.
void SizeFace(const TFont& font, double font_size);

}  // namespace render
