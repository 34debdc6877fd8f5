#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "scan/ModuleGrid.h"
#include "scan/QrSymbol.h"
#include "scan/QrVersion.h"

namespace scan {

// Micro QR: versions M1 to M4 (1 .. 4 here), one finder pattern, four masks.
inline constexpr int kMicroMinVersion = 1;
inline constexpr int kMicroMaxVersion = 4;
inline constexpr int kMicroMaskCount = 4;

constexpr int MicroSymbolSize(int version) { return 2 * version + 9; }

// A Micro QR symbol's single block of codewords. In M1 and M3 the last data
// codeword has 4 bits, carried in the high half of its byte.
struct TMicroLayout {
  int data_codewords = 0;
  int ec_codewords = 0;
  bool short_last = false;
  int symbol_number = 0;  // the format information's 3 bits: version and level together
};

// The layout of version `version` at `level`, if the pair exists (M1 has
// error detection alone, which the decoder names L; M4 alone has Q; no
// version has H).
std::optional<TMicroLayout> MicroLayout(int version, TEcLevel level);

// The version whose symbols at `level` hold exactly `data_codewords`: one at
// most.
std::optional<int> MicroVersionForDataCodewords(TEcLevel level, std::size_t data_codewords);

// The Micro QR symbol of `version` at `level` holding `data_codewords`,
// drawn with each of the four masks (index = the mask's 2-bit reference).
// Throws std::invalid_argument for a pair that does not exist or a wrong
// codeword count.
std::array<TModuleGrid, kMicroMaskCount> BuildMicroSymbolMasks(
    int version, TEcLevel level, std::span<const std::uint8_t> data_codewords);

// The 15-bit format word for the symbol number and mask: BCH(15, 5) as QR
// codes have it, with Micro QR's own XOR pattern. Bit i is the one
// MicroFormatBitCells lists at i.
int MicroFormatWord(int symbol_number, int mask);

// Where the one copy of the format word lies, bit 0 first.
std::array<TCell, kFormatBits> MicroFormatBitCells();

// Encoding-region modules no codeword reaches.
TModuleGrid MicroRemainderModules(int version, TEcLevel level);

}  // namespace scan
