#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <vector>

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

bool ReadsIn(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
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

// The size told by the version, and by the corners at the pitch too; and
// the picture inverted, as zxing-cpp's later releases try it by default (a
// code light on dark: text in a dark theme).
bool ZxingReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
                TModulePitch pitch) {
  if (ReadsIn(pixels, width, height, expected, pitch)) return true;
  std::vector<std::uint8_t> inverted(
      pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::uint8_t& pixel : inverted) pixel = static_cast<std::uint8_t>(255 - pixel);
  return ReadsIn(inverted.data(), width, height, expected, pitch);
}

}  // namespace scan
