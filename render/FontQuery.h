#pragma once

// fontconfig's side of finding fonts, for the files of this library only.

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace render {

struct TPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

// A font file and the face in it.
struct TFaceName {
  std::string file;
  int index = 0;
  std::string family;
};

// The first scalable font, in fontconfig's order for `wanted` (its
// substitutions made here), that has every character of `characters`; none
// when no installed font has them all.
std::optional<TFaceName> FirstFontWith(FcPattern* wanted, std::u32string_view characters);

}  // namespace render
