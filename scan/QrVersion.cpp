#include "scan/QrVersion.h"

#include <array>
#include <stdexcept>

namespace scan {
namespace {

// Error correction codewords per block and number of blocks, by level (L, M,
// Q, H) and version; index 0 is unused.
constexpr std::array<std::array<signed char, 41>, 4> kEcPerBlock{{
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};
constexpr std::array<std::array<signed char, 41>, 4> kBlocks{{
    {-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// Modules left for codewords once the function patterns are placed.
constexpr int RawDataModules(int version) {
  int modules = (16 * version + 128) * version + 64;
  if (version >= 2) {
    int alignments = version / 7 + 2;
    modules -= (25 * alignments - 10) * alignments - 55;
    if (version >= 7) modules -= 36;
  }
  return modules;
}

void RequireVersion(int version) {
  if (version < kMinVersion || version > kMaxVersion) {
    throw std::invalid_argument("QR version out of range");
  }
}

}  // namespace

TBlockLayout BlockLayout(int version, TEcLevel level) {
  RequireVersion(version);
  const auto row = static_cast<std::size_t>(level);
  const auto column = static_cast<std::size_t>(version);
  TBlockLayout layout;
  layout.total_codewords = RawDataModules(version) / 8;
  layout.blocks = kBlocks[row][column];
  layout.ec_per_block = kEcPerBlock[row][column];
  layout.data_codewords = layout.total_codewords - layout.blocks * layout.ec_per_block;
  return layout;
}

std::optional<int> VersionForDataCodewords(TEcLevel level, std::size_t data_codewords) {
  for (int version = kMinVersion; version <= kMaxVersion; ++version) {
    if (static_cast<std::size_t>(BlockLayout(version, level).data_codewords) == data_codewords) {
      return version;
    }
  }
  return std::nullopt;
}

std::vector<int> AlignmentPatternCentres(int version) {
  RequireVersion(version);
  if (version == 1) return {};
  const int count = version / 7 + 2;
  const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
  std::vector<int> centres(static_cast<std::size_t>(count));
  centres[0] = 6;
  for (int i = count - 1, position = SymbolSize(version) - 7; i >= 1; --i, position -= step) {
    centres[static_cast<std::size_t>(i)] = position;
  }
  return centres;
}

std::optional<TEcLevel> ParseEcLevel(std::string_view name) {
  if (name == "L") return TEcLevel::kL;
  if (name == "M") return TEcLevel::kM;
  if (name == "Q") return TEcLevel::kQ;
  if (name == "H") return TEcLevel::kH;
  return std::nullopt;
}

char EcLevelName(TEcLevel level) { return "LMQH"[static_cast<int>(level)]; }

}  // namespace scan
