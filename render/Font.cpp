/*
 * Opens font faces through FreeType in four ways: from a path, from a fontconfig name, from the
 * best sans-serif font that has given characters, and from a file and face index. Every route ends
 * in OpenFace, which gives each TFont its own FreeType library and face inside the TFace it owns,
 * so moving a TFont moves both and destroying it frees both. Names go through fontconfig's parse,
 * substitution and match, and a match from another family is refused unless a generic family was
 * asked for. SizeFace must run before glyphs are measured or drawn at a size, while HasGlyph and
 * RequireGlyph only read the face's character map.
 */
#include "render/Font.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"
#include "render/FontFace.h"
#include "render/FontQuery.h"

namespace render {
namespace {

using Pattern = TPattern;

// Gives an empty string when the object is missing or null; otherwise the value is copied into a
// std::string, since the pattern owns the characters.
std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
    return {};
  return reinterpret_cast<const char*>(value);
}

// `name` without spaces, in ASCII lower case, as fontconfig compares families.
std::string Folded(std::string_view name) {
  // For example "WenQuanYi Micro Hei" folds to "wenquanyimicrohei". Only ASCII letters are
  // lowered; other bytes, UTF-8 included, pass unchanged.
  std::string folded;
  for (char c : name) {
    if (c == ' ') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

// Whether any of the pattern's family names is `family`, spaces and case aside.
bool HasFamily(FcPattern* pattern, const std::string& family) {
  FcChar8* value = nullptr;
  // A pattern can carry several family names; index n walks them until fontconfig reports no more
  // values.
  for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
    if (Folded(reinterpret_cast<const char*>(value)) == Folded(family)) return true;
  }
  return false;
}

// CSS's generic families, which name no font of their own: fontconfig's
// answer is the font, as browsers and terminals take it.
bool IsGenericFamily(const std::string& family) {
  const std::string folded = Folded(family);
  return folded == "monospace" || folded == "sans-serif" || folded == "serif" || folded == "sans" ||
         folded == "mono";
}

// `shown_as` only names the font in the error message. Fonts that are not scalable are refused,
// since faces are later sized to fractional pixel sizes.
std::unique_ptr<TFont::TFace> OpenFace(const std::string& file, int index,
                                       const std::string& shown_as) {
  auto face = std::make_unique<TFont::TFace>();
  // A failure to start FreeType is reported as out of memory.
  if (FT_Init_FreeType(&face->library) != 0) throw rtl::EOutOfMemory();
  if (FT_New_Face(face->library, file.c_str(), index, &face->face) != 0 ||
      !FT_IS_SCALABLE(face->face)) {
    throw rtl::Exception("'" + shown_as + "' is not a font file that can be drawn at any size");
  }
  return face;
}

}  // namespace

TFont::TFont(std::unique_ptr<TFace> face, std::string file, std::string family)
    : face_(std::move(face)), file_(std::move(file)), family_(std::move(family)) {}
TFont::TFont(TFont&&) noexcept = default;
TFont& TFont::operator=(TFont&&) noexcept = default;
TFont::~TFont() = default;

TFont TFont::Open(const std::string& file_or_name) {
  std::error_code error;
  // The error_code keeps an unreadable path from throwing, so it is treated as a name. An existing
  // path always wins over a fontconfig name of the same spelling.
  if (std::filesystem::exists(file_or_name, error)) {
    auto face = OpenFace(file_or_name, 0, file_or_name);
    std::string family =
        face->face->family_name != nullptr ? face->face->family_name : file_or_name;
    return TFont(std::move(face), file_or_name, std::move(family));
  }
  // The string is parsed as a fontconfig name, such as "Family:style". A null result means it did
  // not parse.
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(file_or_name.c_str())));
  if (!wanted) throw rtl::Exception("no font file or font named '" + file_or_name + "'");
  // The asked family is read before substitution, because FcConfigSubstitute may add further
  // families to the pattern.
  const std::string family = StringOf(wanted.get(), FC_FAMILY);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  // fontconfig always answers with some font; another family is not the one asked for.
  if (!match || (!family.empty() && !IsGenericFamily(family) && !HasFamily(match.get(), family))) {
    throw rtl::Exception("no font file or font named '" + file_or_name + "'");
  }
  const std::string file = StringOf(match.get(), FC_FILE);
  int index = 0;
  // FC_INDEX stays 0 when the match has none.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // The family kept is the match's first family, which can differ in spelling from the one asked
  // for.
  return TFont(OpenFace(file, index, file), file, StringOf(match.get(), FC_FAMILY));
}

TFont TFont::BestWith(std::u32string_view characters) {
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
  if (!wanted) throw rtl::EOutOfMemory();
  // FirstFontWith adds the characters' charset and scalability to the sans-serif pattern and
  // applies fontconfig's substitutions before sorting.
  if (const std::optional<TFaceName> found = FirstFontWith(wanted.get(), characters)) {
    return TFont(OpenFace(found->file, found->index, found->file), found->file, found->family);
  }
  std::string shown;
  // The characters are rebuilt as UTF-8 so the message can show them.
  for (char32_t c : characters) shown += rtl::Utf8Of(c);
  throw rtl::Exception("no installed font has every character of '" + shown +
                       "' (fonts-wqy-microhei has both of the default ones)");
}

TFont TFont::AtIndex(const std::string& file, int index) {
  auto face = OpenFace(file, index, file);
  std::string family = face->face->family_name != nullptr ? face->face->family_name : file;
  return TFont(std::move(face), file, std::move(family));
}

// The size is in 26.6 fixed point: 12.5 px gives lround(800.0) = 800. At 72 dpi a point equals a
// pixel.
void SizeFace(const TFont& font, double font_size) {
  // 72 dpi: points are pixels.
  const auto size = static_cast<FT_F26Dot6>(std::lround(font_size * 64));
  if (FT_Set_Char_Size(font.Face().face, 0, size, 72, 72) != 0) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", font_size);
    throw rtl::Exception("the font " + font.Family() + " cannot be drawn at " + shown + " px");
  }
}

bool TFont::HasGlyph(char32_t code_point) const {
  // Glyph index 0 is the missing-glyph slot, so a zero index means the face's character map lacks
  // the code point.
  return FT_Get_Char_Index(face_->face, code_point) != 0;
}

void TFont::RequireGlyph(char32_t code_point) const {
  if (HasGlyph(code_point)) return;
  throw rtl::Exception("the font " + family_ + " (" + file_ + ") has no '" +
                       rtl::Utf8Of(code_point) + "' (" + rtl::CodePointName(code_point) + ")");
}

}  // namespace render
