#pragma once

#include "render/Font.h"

namespace render {

// The font that draws `code_point` where `font` is asked to, as browsers and
// terminals fall back: `font` itself when it has the character, otherwise
// the first of fontconfig's fonts sorted for `font`'s family that has it
// (FcFontSort on the family with the character's charset). Found once for
// each character and kept with `font`, which must outlive the answer; uses
// `font`: one thread at a time. Throws rtl::Exception naming the character
// and the font when no installed font has it.
const TFont& FontFor(const TFont& font, char32_t code_point);

}  // namespace render
