#pragma once

// What the decoder's results say beyond their public fields, read in one
// place. zxing-cpp 1.4 has no version accessor; a later release's version()
// can replace SymbolVersion alone.

#include <ZXing/DecodeHints.h>
#include <ZXing/Result.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "scan/MicroSymbol.h"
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

inline bool IsMicro(const ZXing::Result& result) {
  return result.format() == ZXing::BarcodeFormat::MicroQRCode;
}

// The symbol's version (1 .. 4 for a Micro QR code's M1 .. M4): its count of
// data codewords names exactly one per level.
inline std::optional<int> SymbolVersion(const ZXing::Result& result, TEcLevel level) {
  const std::size_t codewords = CorrectedDataCodewords(result).size();
  return IsMicro(result) ? MicroVersionForDataCodewords(level, codewords)
                         : VersionForDataCodewords(level, codewords);
}

// Modules per side of the symbol the result read.
inline std::optional<int> SymbolSizeOf(const ZXing::Result& result) {
  const std::optional<TEcLevel> level = ParseEcLevel(result.ecLevel());
  if (!level) return std::nullopt;
  const std::optional<int> version = SymbolVersion(result, *level);
  if (!version) return std::nullopt;
  return IsMicro(result) ? MicroSymbolSize(*version) : SymbolSize(*version);
}

// Both kinds of QR code, as every decode here looks for them.
inline constexpr ZXing::BarcodeFormats kQrFormats =
    ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode;

// How a camera's view of rendered text is decoded: the decoder's local
// threshold alone, as its global one also reads rows far apart, which zbarimg
// and later zxing-cpp releases do not.
inline ZXing::DecodeHints RenderedTextHints() {
  return ZXing::DecodeHints().setFormats(kQrFormats).setTryHarder(true);
}

}  // namespace scan
