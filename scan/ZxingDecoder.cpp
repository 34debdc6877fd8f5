#include <ZXing/ReadBarcode.h>

#include <algorithm>

#include "scan/CodeSpan.h"
#include "scan/PanelDecoders.h"
#include "scan/ZXingResult.h"

namespace scan {
namespace {

std::array<TPoint, 4> CornersOf(const ZXing::Position& position) {
  std::array<TPoint, 4> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    corners[i] = {static_cast<double>(position[i].x), static_cast<double>(position[i].y)};
  }
  return corners;
}

}  // namespace

// As DecodesAs reads it (the size by the version), and at the pitch too.
bool ZxingReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
                TModulePitch pitch) {
  ZXing::Results results;
  try {
    results = ZXing::ReadBarcodes(ZXing::ImageView(pixels, width, height, ZXing::ImageFormat::Lum),
                                  RenderedTextHints());
  } catch (...) {
    return false;
  }
  return std::any_of(results.begin(), results.end(), [&](const ZXing::Result& result) {
    return result.isValid() && SymbolSizeOf(result) == expected.size &&
           std::equal(result.bytes().begin(), result.bytes().end(), expected.payload.begin(),
                      expected.payload.end()) &&
           SpansModules(CornersOf(result.position()), expected.size, pitch);
  });
}

}  // namespace scan
