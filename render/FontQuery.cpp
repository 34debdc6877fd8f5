/*
 * Wraps fontconfig's font sets and charsets in deleters for unique_ptr, and finds the first sorted
 * font that covers a set of characters. FirstFontWith changes the caller's pattern: it adds the
 * charset and scalability and runs the substitutions on it. The charset only orders the sorted
 * fonts, so each candidate's own charset is checked against every character.
 */
#include "render/FontQuery.h"

namespace render {
namespace {

struct TFontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct TCharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};

}  // namespace

std::optional<TFaceName> FirstFontWith(FcPattern* wanted, std::u32string_view characters) {
  std::unique_ptr<FcCharSet, TCharSetDeleter> needed(FcCharSetCreate());
  for (char32_t c : characters) FcCharSetAddChar(needed.get(), c);
  FcPatternAddCharSet(wanted, FC_CHARSET, needed.get());
  FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, TFontSetDeleter> sorted(
      FcFontSort(nullptr, wanted, FcFalse, nullptr, &result));
  for (int n = 0; sorted && n < sorted->nfont; ++n) {
    FcPattern* candidate = sorted->fonts[n];
    FcCharSet* has = nullptr;
    FcBool scalable = FcFalse;
    FcChar8* file = nullptr;
    // Candidates with no charset, no scalable flag, a false scalable flag or no file are skipped.
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
        FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
        FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
      continue;
    }
    bool all = true;
    // Every character must be present. An empty `characters` lets the first usable candidate pass.
    for (char32_t c : characters) all = all && FcCharSetHasChar(has, c);
    if (!all) continue;
    TFaceName name{reinterpret_cast<const char*>(file), 0, {}};
    // The index stays 0 when the candidate has none, and the family stays empty when it has none.
    FcPatternGetInteger(candidate, FC_INDEX, 0, &name.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(candidate, FC_FAMILY, 0, &family) == FcResultMatch &&
        family != nullptr) {
      name.family = reinterpret_cast<const char*>(family);
    }
    return name;
  }
  return std::nullopt;
}

}  // namespace render
