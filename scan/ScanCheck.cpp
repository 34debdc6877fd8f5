#include "scan/ScanCheck.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>

#include "platform/rtl/MemoryBudget.h"
#include "scan/QrVersion.h"
#include "scan/ZXingResult.h"

namespace scan {
namespace {

constexpr int kQuietZone = 4;
// One fixed scale misses the odd size; these three between them did not.
constexpr int kModulePixels[] = {4, 3, 5};
// A grid too large for those (a count far above any code's size) is painted
// once, as large as this: its cells are then a pixel or two, and only a code
// spanning several cells a module can be found in it, which is what such a
// grid can hold.
constexpr int kLargestSide = 4096;

std::vector<int> ModulePixelsFor(int size) {
  const int side_in_modules = size + 2 * kQuietZone;
  if (side_in_modules * 5 <= kLargestSide)
    return {std::begin(kModulePixels), std::end(kModulePixels)};
  return {std::max(1, kLargestSide / side_in_modules)};
}

std::vector<std::uint8_t> Paint(const TModuleGrid& modules, int module_pixels, int& side) {
  side = (modules.Size() + 2 * kQuietZone) * module_pixels;
  rtl::ProcessBudget().Require(
      rtl::SaturatingProduct({static_cast<std::uint64_t>(side), static_cast<std::uint64_t>(side)}));
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                                   255);
  for (int y = 0; y < modules.Size(); ++y) {
    for (int x = 0; x < modules.Size(); ++x) {
      if (!modules.Dark(x, y)) continue;
      for (int dy = 0; dy < module_pixels; ++dy) {
        std::uint8_t* row =
            pixels.data() + static_cast<std::size_t>((y + kQuietZone) * module_pixels + dy) *
                                static_cast<std::size_t>(side);
        for (int dx = 0; dx < module_pixels; ++dx) {
          row[(x + kQuietZone) * module_pixels + dx] = 0;
        }
      }
    }
  }
  return pixels;
}

// Grid cells the found code spans, from its corners.
int CellsSpanned(const ZXing::Position& position, int module_pixels) {
  double perimeter = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& a = position[i];
    const auto& b = position[(i + 1) % 4];
    perimeter += std::hypot(b.x - a.x, b.y - a.y);
  }
  return static_cast<int>(std::lround(perimeter / 4 / module_pixels));
}

}  // namespace

namespace {

TScanVerdict CheckScanAsDrawn(const TModuleGrid& modules, const TExpectedCode& expected) {
  TScanVerdict verdict;
  if (modules.Size() == 0) return verdict;
  const auto hints =
      ZXing::DecodeHints().setFormats(kQrFormats).setTryHarder(true).setTryRotate(true);
  for (int module_pixels : ModulePixelsFor(modules.Size())) {
    int side = 0;
    const std::vector<std::uint8_t> pixels = Paint(modules, module_pixels, side);
    ZXing::Results results;
    try {
      results = ZXing::ReadBarcodes(
          ZXing::ImageView(pixels.data(), side, side, ZXing::ImageFormat::Lum), hints);
    } catch (...) {
      continue;  // the decoder gave up on this picture: try the next scale
    }
    for (const ZXing::Result& result : results) {
      if (!result.isValid()) continue;
      TScanVerdict seen;
      seen.found_payload.assign(result.bytes().begin(), result.bytes().end());
      seen.found_size = SymbolSizeOf(result).value_or(0);
      seen.found_micro = IsMicro(result);
      seen.found_cells = CellsSpanned(result.position(), module_pixels);
      if (seen.found_payload != expected.payload) {
        if (verdict.found_size == 0) verdict = seen;  // something else: keep looking
        continue;
      }
      seen.outcome = seen.found_size == expected.size && seen.found_cells == expected.size
                         ? TScanOutcome::kScansAsCode
                         : TScanOutcome::kScansAsOtherSize;
      if (seen.outcome == TScanOutcome::kScansAsCode) return seen;
      verdict = seen;
    }
    if (verdict.outcome == TScanOutcome::kScansAsOtherSize) return verdict;
  }
  return verdict;
}

TScanVerdict ScanModuleGridAsDrawn(const TModuleGrid& modules) {
  TScanVerdict verdict;
  if (modules.Size() == 0) return verdict;
  const int module_pixels = ModulePixelsFor(modules.Size()).front();
  int side = 0;
  const std::vector<std::uint8_t> pixels = Paint(modules, module_pixels, side);
  const auto hints =
      ZXing::DecodeHints().setFormats(kQrFormats).setTryHarder(true).setTryRotate(true);
  try {
    for (const ZXing::Result& result : ZXing::ReadBarcodes(
             ZXing::ImageView(pixels.data(), side, side, ZXing::ImageFormat::Lum), hints)) {
      if (!result.isValid()) continue;
      verdict.found_payload.assign(result.bytes().begin(), result.bytes().end());
      verdict.found_size = SymbolSizeOf(result).value_or(0);
      verdict.found_micro = IsMicro(result);
      verdict.found_cells = CellsSpanned(result.position(), module_pixels);
      verdict.outcome = verdict.found_size == verdict.found_cells ? TScanOutcome::kScansAsCode
                                                                  : TScanOutcome::kScansAsOtherSize;
      return verdict;
    }
  } catch (...) {
    // the decoder gave up: nothing found
  }
  return verdict;
}

}  // namespace

TScanVerdict CheckScan(const TModuleGrid& modules, const TExpectedCode& expected) {
  const TScanVerdict verdict = CheckScanAsDrawn(modules, expected);
  if (verdict.outcome == TScanOutcome::kScansAsCode) return verdict;
  // A code seen in a mirror is written as the mirror shows it; a camera
  // pointed at that text sees it mirrored too, and readers that turn it back
  // read it. The decoder here does not always, so it is shown it turned back.
  const TScanVerdict mirrored = CheckScanAsDrawn(modules.Transformed({0, true}), expected);
  return mirrored.outcome == TScanOutcome::kScansAsCode ? mirrored : verdict;
}

TScanVerdict ScanModuleGrid(const TModuleGrid& modules) {
  const TScanVerdict verdict = ScanModuleGridAsDrawn(modules);
  if (verdict.outcome != TScanOutcome::kDoesNotScan) return verdict;
  return ScanModuleGridAsDrawn(modules.Transformed({0, true}));
}

}  // namespace scan
