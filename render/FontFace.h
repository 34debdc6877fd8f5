#pragma once

// FreeType's side of TFont, for the files of this library only.

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/Font.h"

namespace render {

struct TFont::TFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  TFace() = default;
  TFace(const TFace&) = delete;
  TFace& operator=(const TFace&) = delete;
  ~TFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

}  // namespace render
