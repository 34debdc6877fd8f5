#pragma once

#include <cstdint>
#include <string>

namespace grid {

enum class TTextEncoding {
  kUtf8Lf,     // UTF-8, every row ending in LF: for text views and terminals
  kCp936Crlf,  // the code page 936 bytes, every row ending in CR LF
};

// How a text picture is written: the bytes of a dark and of a light module,
// and of a line end, in the output's own encoding. Every writer of a text
// picture takes one.
struct TTextForm {
  std::string dark;
  std::string light;
  std::string line_end;

  // DarkGlyph and LightGlyph in `encoding`, with its line end.
  static TTextForm For(TTextEncoding encoding);
  // The same with its own two glyphs, already in that encoding.
  static TTextForm WithGlyphs(TTextEncoding encoding, std::string dark, std::string light);
  // Dark and light swapped.
  TTextForm Inverted() const;

  // Bytes of a row of `count` modules, and of `count` such rows, at most
  // (the wider glyph in every place), saturating.
  std::uint64_t RowBytes(std::int32_t count) const;
  std::uint64_t TextBytes(std::int32_t count) const;

  friend bool operator==(const TTextForm&, const TTextForm&) = default;
};

}  // namespace grid
