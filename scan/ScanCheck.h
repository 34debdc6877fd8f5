#pragma once

#include <cstdint>
#include <vector>

#include "scan/ModuleGrid.h"

namespace scan {

// What a module grid scans as, compared with the code it should show.
enum class TScanOutcome {
  kScansAsCode,       // the expected content, one grid cell per module
  kScansAsOtherSize,  // the expected content, but drawn over more or fewer cells
  kDoesNotScan,       // not as the expected code
};

struct TScanVerdict {
  TScanOutcome outcome = TScanOutcome::kDoesNotScan;
  int found_size = 0;        // modules per side of what was found, when anything
  int found_cells = 0;       // grid cells it spans per side
  bool found_micro = false;  // what was found is a Micro QR code
  std::vector<std::uint8_t> found_payload;
};

// The code a grid should scan as: its content and its modules per side.
struct TExpectedCode {
  std::vector<std::uint8_t> payload;
  int size = 0;
};

// Paints `modules` as a picture (4 px a module inside a 4-module quiet zone,
// then 3 and 5 px before giving up), decodes it and compares what it finds
// with `expected`: the content and the size must both match, and the code
// must span as many grid cells as it has modules. A grid of the wrong count
// can still hold the right code at another scale; that is not a success.
// A grid that does not scan is tried mirrored too: a code seen in a mirror
// is written mirrored, and readers that turn it back read it.
TScanVerdict CheckScan(const TModuleGrid& modules, const TExpectedCode& expected);

// What `modules` scan as, painted as CheckScan paints them at 4 px a
// module: the first code found (its payload and size), or kDoesNotScan with
// nothing found (mirrored too, as CheckScan tries it). kScansAsCode when it
// spans one grid cell a module, kScansAsOtherSize when it is drawn over more
// cells.
TScanVerdict ScanModuleGrid(const TModuleGrid& modules);

}  // namespace scan
