#pragma once

// What the decoder's results say beyond their public fields, read in one
// place. zxing-cpp 1.4 has no version accessor; a later release's version()
// can replace SymbolVersion alone.

#include <ZXing/Result.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "scan/QrVersion.h"

namespace scan {

// The symbol's corrected data codewords, padding included.
inline std::vector<std::uint8_t> CorrectedDataCodewords(const ZXing::Result& result) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  const ZXing::ByteArray& codewords = result.rawBytes();  // deprecated, and the only way in 1.4
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return {codewords.begin(), codewords.end()};
}

// The error correction level the result names.
inline std::optional<TEcLevel> LevelOf(const ZXing::Result& result) {
  return ParseEcLevel(result.ecLevel());
}

// The symbol's version: its count of data codewords names exactly one per
// level.
inline std::optional<int> SymbolVersion(const ZXing::Result& result, TEcLevel level) {
  return VersionForDataCodewords(level, CorrectedDataCodewords(result).size());
}

}  // namespace scan
