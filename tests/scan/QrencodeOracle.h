#pragma once

// libqrencode as an independent encoder, and painting grids into pictures.

#include <qrencode.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "scan/ModuleGrid.h"
#include "scan/QrVersion.h"

namespace scan::testing {

inline QRecLevel ToQrencode(TEcLevel level) {
  switch (level) {
    case TEcLevel::kL:
      return QR_ECLEVEL_L;
    case TEcLevel::kM:
      return QR_ECLEVEL_M;
    case TEcLevel::kQ:
      return QR_ECLEVEL_Q;
    default:
      return QR_ECLEVEL_H;
  }
}

// qrencode's symbol for `payload` in byte mode, at `version` exactly.
inline TModuleGrid EncodeWithQrencode(const std::string& payload, int version, TEcLevel level) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(payload.size()),
                        reinterpret_cast<const unsigned char*>(payload.data()), version,
                        ToQrencode(level)),
      &QRcode_free);
  if (!code || code->version != version) throw std::runtime_error("qrencode could not encode");
  TModuleGrid grid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      grid.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  return grid;
}

// qrencode's Micro QR symbol for `payload` in byte mode, at `version` (1 ..
// 4 for M1 .. M4) exactly; qrencode picks the modes (M1 takes digits alone).
inline TModuleGrid EncodeMicroWithQrencode(const std::string& payload, int version,
                                           TEcLevel level) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeStringMQR(payload.c_str(), version, ToQrencode(level), QR_MODE_8, 1),
      &QRcode_free);
  if (!code || code->version != version) throw std::runtime_error("qrencode could not encode");
  TModuleGrid grid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      grid.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  return grid;
}

// `modules` painted `pixels` px a module inside a light border of `border`
// modules.
inline graphics::TBitmap Paint(const TModuleGrid& modules, int pixels, int border,
                               graphics::TColor dark = graphics::clBlack,
                               graphics::TColor light = graphics::clWhite) {
  const int side = (modules.Size() + 2 * border) * pixels;
  graphics::TBitmap picture(side, side, light);
  for (int y = 0; y < modules.Size(); ++y) {
    for (int x = 0; x < modules.Size(); ++x) {
      if (!modules.Dark(x, y)) continue;
      for (int dy = 0; dy < pixels; ++dy) {
        for (int dx = 0; dx < pixels; ++dx) {
          picture.SetPixel((x + border) * pixels + dx, (y + border) * pixels + dy, dark);
        }
      }
    }
  }
  return picture;
}

}  // namespace scan::testing
