/*
 * Sorts each character into opening, closing, middle dot, ideographic space or other. It then
 * marks, in a vector as long as the line, the characters that are set half width because of their
 * neighbour.
 */
#include "render/PunctuationTrim.h"

namespace render {
namespace {

enum class TKind { kOther, kOpen, kClose, kMiddle, kSpace };

TKind KindOf(char32_t c) {
  switch (c) {
    case U'\u3008':
    case U'\u300A':
    case U'\u300C':
    case U'\u300E':
    case U'\u3010':
    case U'\u3014':
    case U'\u3016':
    case U'\u3018':
    case U'\u301A':
    case U'\u301D':
    case U'\uFF08':
    case U'\uFF3B':
    case U'\uFF5B':
    case U'\uFF5F':
      return TKind::kOpen;
    case U'\u3001':
    case U'\u3002':
    case U'\uFF0C':
    case U'\uFF0E':
    case U'\u3009':
    case U'\u300B':
    case U'\u300D':
    case U'\u300F':
    case U'\u3011':
    case U'\u3015':
    case U'\u3017':
    case U'\u3019':
    case U'\u301B':
    case U'\u301E':
    case U'\u301F':
    case U'\uFF09':
    case U'\uFF3D':
    case U'\uFF5D':
    case U'\uFF60':
      return TKind::kClose;
    case U'\u30FB':
      return TKind::kMiddle;
    case U'\u3000':
      return TKind::kSpace;
    default:
      return TKind::kOther;
  }
}

}  // namespace

std::vector<bool> TrimmedPunctuation(std::u32string_view line) {
  std::vector<bool> trimmed(line.size(), false);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const TKind kind = KindOf(line[i]);
    // The last character is never marked, as it has no next one; in 」「 the 」 is marked, since an
    // opening bracket follows it.
    if (kind == TKind::kClose && i + 1 < line.size()) {
      const TKind next = KindOf(line[i + 1]);
      trimmed[i] = next != TKind::kOther;
    } else if (kind == TKind::kOpen && i > 0) {
      const TKind before = KindOf(line[i - 1]);
      trimmed[i] = before == TKind::kOpen || before == TKind::kMiddle || before == TKind::kSpace;
    }
  }
  return trimmed;
}

}  // namespace render
