#pragma once

// Glyphs drawn once and stamped wherever they stand, for the layouts of this
// library only (TextRaster.cpp).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "render/FontFace.h"
#include "render/GreyPicture.h"

namespace render {

// A glyph as FreeType draws it at the face's size, light hinting.
struct TDrawnGlyph {
  int left = 0;  // from the pen to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  int width = 0;
  int rows = 0;
  long advance = 0;  // 26.6 fixed point
  std::vector<std::uint8_t> coverage;
};

// Glyph `glyph_index` of `face`, which draws `shown` (named when it fails).
TDrawnGlyph Draw(FT_Face face, FT_UInt glyph_index, char32_t shown);

// Blends `ink` into `picture` by the glyph's coverage, its pen at
// (`origin_x`, `baseline`); what falls outside the picture is dropped.
void Stamp(TGreyPicture& picture, const TDrawnGlyph& glyph, int origin_x, int baseline, int ink);

// Each glyph of each font drawn once, at the size its face has then.
class TGlyphCache {
 public:
  const TDrawnGlyph& Get(const TFont& font, unsigned glyph_index, char32_t shown) {
    const std::pair<const TFont*, unsigned> key{&font, glyph_index};
    if (last_ != nullptr && last_key_ == key) return *last_;
    auto found = drawn_.find(key);
    if (found == drawn_.end()) {
      found = drawn_.emplace(key, Draw(font.Face().face, glyph_index, shown)).first;
    }
    last_key_ = key;
    last_ = &found->second;
    return *last_;
  }

 private:
  std::map<std::pair<const TFont*, unsigned>, TDrawnGlyph> drawn_;
  std::pair<const TFont*, unsigned> last_key_{};
  const TDrawnGlyph* last_ = nullptr;
};

}  // namespace render
