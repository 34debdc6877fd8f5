#pragma once

#include <cstdint>
#include <span>

#include "scan/ModuleGrid.h"
#include "scan/QrVersion.h"

namespace scan {

inline constexpr int kMaskCount = 8;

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
