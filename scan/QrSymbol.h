#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "scan/ModuleGrid.h"
#include "scan/QrVersion.h"

namespace scan {

inline constexpr int kMaskCount = 8;
inline constexpr int kFormatBits = 15;

struct TCell {
  int x = 0;
  int y = 0;
};

// The 15-bit format word for `level` and `mask`: BCH(15, 5) over both, with
// the standard's XOR pattern. Bit i is the one FormatBitCells lists at i.
int FormatWord(TEcLevel level, int mask);

// Where the two copies of the format word lie in a symbol of `size` modules,
// bit 0 first, in the canonical orientation.
std::array<std::array<TCell, kFormatBits>, 2> FormatBitCells(int size);

// The modules of the encoding region that no codeword reaches in a symbol of
// `version` (0 to 7 of them): the standard leaves them 0 before the mask,
// though some encoders leave them unmasked.
TModuleGrid RemainderModules(int version);

// The symbol of `version` at `level` holding `data_codewords` (exactly
// BlockLayout(version, level).data_codewords of them, padding included),
// drawn with `mask` (0 .. 7): error correction, block interleaving, module
// placement, the mask, format and version information. Canonical
// orientation: the finder patterns at the top-left, top-right and
// bottom-left. Throws std::invalid_argument for a wrong codeword count, version
// or mask.
TModuleGrid BuildSymbol(int version, TEcLevel level, std::span<const std::uint8_t> data_codewords,
                        int mask);

// The same for all eight masks at once, index = mask: placement is shared.
std::array<TModuleGrid, kMaskCount> BuildSymbolMasks(int version, TEcLevel level,
                                                     std::span<const std::uint8_t> data_codewords);

}  // namespace scan
