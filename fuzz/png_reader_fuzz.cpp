// The PNG reader on arbitrary bytes: a picture or EInvalidPng /
// EOutOfMemory, never a crash, a hang or a large allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/rtl/Errors.h"
#include "scan/PngReader.h"
#include "scan/ScanErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A small budget keeps every raster the fuzzer can ask for cheap.
  constexpr std::uint64_t kBudget = 1u << 20;
  try {
    graphics::TBitmap picture = scan::DecodePng(std::span(data, size), kBudget);
    if (picture.Width() > 0 && picture.Height() > 0) {
      volatile auto corner = picture.Pixel(picture.Width() - 1, picture.Height() - 1).red;
      (void)corner;
    }
  } catch (const scan::EInvalidPng&) {
  } catch (const rtl::EOutOfMemory&) {
  }
  return 0;
}
