/*
 * Builds the text forms for both encodings from DarkGlyph and LightGlyph and bounds the bytes a
 * picture in a form can take. Writers size buffers and check the budget with RowBytes and
 * TextBytes before writing.
 */
#include "grid/TextForm.h"

#include <algorithm>
#include <utility>

#include "grid/Glyphs.h"
#include "platform/rtl/MemoryBudget.h"

namespace grid {
namespace {

std::string LineEnd(TTextEncoding encoding) {
  return encoding == TTextEncoding::kCp936Crlf ? "\r\n" : "\n";
}

}  // namespace

TTextForm TTextForm::For(TTextEncoding encoding) {
  const bool cp936 = encoding == TTextEncoding::kCp936Crlf;
  return {std::string(cp936 ? DarkGlyph.cp936 : DarkGlyph.Utf8()),
          std::string(cp936 ? LightGlyph.cp936 : LightGlyph.Utf8()), LineEnd(encoding)};
}

TTextForm TTextForm::WithGlyphs(TTextEncoding encoding, std::string dark, std::string light) {
  return {std::move(dark), std::move(light), LineEnd(encoding)};
}

TTextForm TTextForm::Inverted() const { return {light, dark, line_end}; }

std::uint64_t TTextForm::RowBytes(std::int32_t count) const {
  const std::uint64_t widest = std::max(dark.size(), light.size());
  // The wider glyph counts in every place: count 3, glyphs of 3 and 2 bytes and CR LF give 11
  // bytes a row.
  return rtl::SaturatingProduct({static_cast<std::uint64_t>(count), widest}) + line_end.size();
}

std::uint64_t TTextForm::TextBytes(std::int32_t count) const {
  return rtl::SaturatingProduct({static_cast<std::uint64_t>(count), RowBytes(count)});
}

}  // namespace grid
