#pragma once

// FreeType's side of TFont, for the files of this library only.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <unordered_map>
#include <vector>

#include "render/Font.h"

namespace render {

struct TFont::TFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The fonts fontconfig falls back to for characters this one lacks, found
  // once each (FontFallback.cpp).
  std::unordered_map<char32_t, const TFont*> fallback_for;
  std::vector<std::unique_ptr<TFont>> fallbacks;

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
