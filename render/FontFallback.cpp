#include "render/FontFallback.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"
#include "render/FontFace.h"

namespace render {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};

struct TFaceName {
  std::string file;
  int index = 0;
};

// fontconfig's first font, sorted for `family`, that has `code_point`; none
// when no scalable installed font has it.
std::optional<TFaceName> FallbackFace(const std::string& family, char32_t code_point) {
  std::unique_ptr<FcPattern, PatternDeleter> wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  std::unique_ptr<FcCharSet, CharSetDeleter> needed(FcCharSetCreate());
  FcCharSetAddChar(needed.get(), code_point);
  FcPatternAddCharSet(wanted.get(), FC_CHARSET, needed.get());
  FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
      FcFontSort(nullptr, wanted.get(), FcFalse, nullptr, &result));
  for (int n = 0; sorted && n < sorted->nfont; ++n) {
    FcPattern* candidate = sorted->fonts[n];
    FcCharSet* has = nullptr;
    FcBool scalable = FcFalse;
    FcChar8* file = nullptr;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetHasChar(has, code_point) ||
        FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
        FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    TFaceName name{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(candidate, FC_INDEX, 0, &name.index);
    return name;
  }
  return std::nullopt;
}

}  // namespace

const TFont& FontFor(const TFont& font, char32_t code_point) {
  if (font.HasGlyph(code_point)) return font;
  TFont::TFace& face = font.Face();
  if (auto found = face.fallback_for.find(code_point); found != face.fallback_for.end()) {
    return *found->second;
  }
  const std::optional<TFaceName> name = FallbackFace(font.Family(), code_point);
  if (!name) {
    throw rtl::Exception("no installed font has '" + rtl::Utf8Of(code_point) + "' (" +
                         rtl::CodePointName(code_point) + "), which " + font.Family() + " lacks");
  }
  const TFont* fallback = nullptr;
  for (const auto& opened : face.fallbacks) {
    if (opened->File() == name->file && opened->Face().face->face_index == name->index) {
      fallback = opened.get();
    }
  }
  if (fallback == nullptr) {
    face.fallbacks.push_back(std::make_unique<TFont>(TFont::AtIndex(name->file, name->index)));
    fallback = face.fallbacks.back().get();
  }
  // fontconfig's charset and FreeType's cmap can disagree; then the font is no help.
  fallback->RequireGlyph(code_point);
  face.fallback_for.emplace(code_point, fallback);
  return *fallback;
}

}  // namespace render
