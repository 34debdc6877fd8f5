/*
 * Finds, for each character a font lacks, the font that draws it, and caches the answer inside the
 * base font's TFace. A lookup tries the font itself first, then the cache, then fontconfig's
 * sorted fonts for the family. A found face that is already open as a fallback is reused;
 * otherwise it is opened and owned by the base font.
 */
#include "render/FontFallback.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"
#include "render/FontFace.h"
#include "render/FontQuery.h"

namespace render {
namespace {

// fontconfig's first font, sorted for `family`, that has `code_point`; none
// when no scalable installed font has it.
std::optional<TFaceName> FallbackFace(const std::string& family, char32_t code_point) {
  // Only the family is set here; FirstFontWith adds the character's charset and the scalable
  // requirement.
  TPattern wanted(FcPatternCreate());
  if (!wanted) throw rtl::EOutOfMemory();
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  return FirstFontWith(wanted.get(), std::u32string(1, code_point));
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
  // Matching on both file and face index lets characters served by the same face share one opened
  // TFont.
  for (const auto& opened : face.fallbacks) {
    if (opened->File() == name->file && opened->Face().face->face_index == name->index) {
      fallback = opened.get();
    }
  }
  if (fallback == nullptr) {
    // Each fallback is held by unique_ptr, so the pointers in fallback_for stay valid when the
    // vector grows.
    face.fallbacks.push_back(std::make_unique<TFont>(TFont::AtIndex(name->file, name->index)));
    fallback = face.fallbacks.back().get();
  }
  // fontconfig's charset and FreeType's cmap can disagree; then the font is no help.
  fallback->RequireGlyph(code_point);
  // The cache entry is made only after RequireGlyph succeeds. After a throw, the opened face stays
  // in fallbacks but the character is searched for again on the next call.
  face.fallback_for.emplace(code_point, fallback);
  return *fallback;
}

}  // namespace render
