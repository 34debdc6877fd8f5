#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace scan {

// Error correction level, in the order the standard lists them.
enum class TEcLevel { kL, kM, kQ, kH };

inline constexpr int kMinVersion = 1;
inline constexpr int kMaxVersion = 40;

// Modules per side of a symbol of `version` (1 .. 40).
constexpr int SymbolSize(int version) { return 4 * version + 17; }

// How a symbol's codewords split into Reed-Solomon blocks.
struct TBlockLayout {
  int total_codewords = 0;  // data and error correction, all blocks
  int data_codewords = 0;   // data only, all blocks
  int blocks = 0;
  int ec_per_block = 0;
};

// The layout of `version` (1 .. 40) at `level`.
TBlockLayout BlockLayout(int version, TEcLevel level);

// The version whose symbols at `level` hold exactly `data_codewords` data
// codewords, if any: the count is strictly increasing with the version, so it
// names at most one.
std::optional<int> VersionForDataCodewords(TEcLevel level, std::size_t data_codewords);

// Centres of the alignment patterns along either axis (empty for version 1).
std::vector<int> AlignmentPatternCentres(int version);

// "L", "M", "Q" or "H".
std::optional<TEcLevel> ParseEcLevel(std::string_view name);
char EcLevelName(TEcLevel level);

}  // namespace scan
