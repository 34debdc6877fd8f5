#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace render {

// A font face as a text view would use it, opened through FreeType. Both its
// file and its family name are kept, for messages and reports.
class TFont {
 public:
  // `file_or_name` names a font file when one exists at that path, and a
  // fontconfig name ("WenQuanYi Micro Hei", "Noto Sans CJK SC:bold")
  // otherwise. Throws rtl::Exception when no such file or font exists or the
  // file is not a font FreeType reads; a name fontconfig can only answer
  // with another family is refused, not swapped for it, but for CSS's
  // generic families (monospace, sans-serif, serif), which name none.
  static TFont Open(const std::string& file_or_name);

  // fontconfig's best sans-serif match that has every character of
  // `characters`. Throws rtl::Exception when no installed font has them.
  static TFont BestWith(std::u32string_view characters);

  // Face `index` of the font file `file`, as fontconfig names it. Throws
  // rtl::Exception when it is no font FreeType can draw at any size.
  static TFont AtIndex(const std::string& file, int index);

  TFont(TFont&&) noexcept;
  TFont& operator=(TFont&&) noexcept;
  ~TFont();

  const std::string& Family() const { return family_; }
  const std::string& File() const { return file_; }
  bool HasGlyph(char32_t code_point) const;
  // Throws rtl::Exception naming the character and the font when the font
  // has no glyph for it.
  void RequireGlyph(char32_t code_point) const;

  struct TFace;  // FreeType's face and library, kept out of this header
  TFace& Face() const { return *face_; }

 private:
  TFont(std::unique_ptr<TFace> face, std::string file, std::string family);

  std::unique_ptr<TFace> face_;
  std::string file_;
  std::string family_;
};

}  // namespace render
