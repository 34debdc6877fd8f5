#include <zbar.h>

#include <algorithm>
#include <memory>

#include "scan/CodeSpan.h"
#include "scan/PanelDecoders.h"

namespace scan {
namespace {

struct TScannerDeleter {
  void operator()(zbar::zbar_image_scanner_t* scanner) const {
    zbar::zbar_image_scanner_destroy(scanner);
  }
};
struct TImageDeleter {
  void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

// QR codes alone, their bytes as they are: without ZBAR_CFG_BINARY zbar
// guesses a character set for byte segments (Latin-1, Shift JIS, UTF-8,
// Big5) and hands back UTF-8. An ECI segment's data it still converts to
// UTF-8 from the set the ECI names; such a payload matches only where that
// is UTF-8 already.
std::unique_ptr<zbar::zbar_image_scanner_t, TScannerDeleter> QrScanner() {
  std::unique_ptr<zbar::zbar_image_scanner_t, TScannerDeleter> scanner(
      zbar::zbar_image_scanner_create());
  if (!scanner) return scanner;
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
  return scanner;
}

bool SamePayload(const zbar::zbar_symbol_t* symbol, const TExpectedCode& expected) {
  const char* data = zbar::zbar_symbol_get_data(symbol);
  const unsigned length = zbar::zbar_symbol_get_data_length(symbol);
  return data != nullptr &&
         std::equal(data, data + length, expected.payload.begin(), expected.payload.end(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// zbar gives a QR code's four corners, in order around it.
bool SpansExpected(const zbar::zbar_symbol_t* symbol, const TExpectedCode& expected,
                   TModulePitch pitch) {
  if (zbar::zbar_symbol_get_loc_size(symbol) != 4) return false;
  std::array<TPoint, 4> corners;
  for (unsigned i = 0; i < 4; ++i) {
    corners[i] = {static_cast<double>(zbar::zbar_symbol_get_loc_x(symbol, i)),
                  static_cast<double>(zbar::zbar_symbol_get_loc_y(symbol, i))};
  }
  return SpansModules(corners, expected.size, pitch);
}

}  // namespace

// A scanner and an image a call: zbar's scanner keeps state from one scan to
// the next, and shares none between scanners.
bool ZbarReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
               TModulePitch pitch) {
  const auto scanner = QrScanner();
  const std::unique_ptr<zbar::zbar_image_t, TImageDeleter> image(zbar::zbar_image_create());
  if (!scanner || !image) return false;
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(width),
                            static_cast<unsigned>(height));
  // Read only: without a cleanup handler zbar leaves the pixels to us.
  zbar::zbar_image_set_data(image.get(), pixels,
                            static_cast<unsigned long>(width) * static_cast<unsigned long>(height),
                            nullptr);
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return false;
  for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
       symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
    if (zbar::zbar_symbol_get_type(symbol) == zbar::ZBAR_QRCODE && SamePayload(symbol, expected) &&
        SpansExpected(symbol, expected, pitch)) {
      return true;
    }
  }
  return false;
}

}  // namespace scan
