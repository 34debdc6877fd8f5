#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scan/QrVersion.h"

namespace scan {

// A point in picture coordinates: pixel edges, so pixel (x, y) covers
// [x, x + 1) x [y, y + 1).
struct TPoint {
  double x = 0;
  double y = 0;
};

// A QR code found in a picture.
struct TFoundCode {
  std::vector<std::uint8_t> payload;         // the decoded content, as bytes
  std::string text;                          // the content as UTF-8
  std::vector<std::uint8_t> data_codewords;  // corrected, padding included
  TEcLevel level = TEcLevel::kL;
  bool micro = false;  // a Micro QR code, version 1 .. 4 for M1 .. M4
  int version = 0;
  int size = 0;  // modules per side
  // The outer corners of the module grid, in the symbol's own order:
  // top-left, top-right, bottom-right, bottom-left (the corner without a
  // finder pattern is bottom-right).
  std::array<TPoint, 4> corners;
  int orientation_degrees = 0;  // how far the symbol is turned, clockwise
  bool mirrored = false;
  bool light_on_dark = false;  // found only in the inverted picture

  // "6-H" for a QR code, "M3-L" for a Micro QR code ("M1" alone: it has
  // error detection, no level).
  std::string VersionName() const;
  // Side length of a module in pixels, averaged over the four sides.
  double ModuleSize() const;
  // The area the corners enclose, in square pixels.
  double Area() const;
};

}  // namespace scan
