#include "scan/Rebuild.h"

#include <limits>
#include <stdexcept>

#include "scan/QrSymbol.h"

namespace scan {

int MostCorrectableModules(int size) { return size * size / 10; }

std::optional<TRebuiltSymbol> RebuildSymbol(const TFoundCode& code, const TModuleGrid& sample) {
  if (sample.Size() != code.size || code.size != SymbolSize(code.version)) return std::nullopt;
  std::array<TModuleGrid, kMaskCount> symbols;
  try {
    symbols = BuildSymbolMasks(code.version, code.level, code.data_codewords);
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // codewords that do not fit the version: nothing to rebuild
  }

  TRebuiltSymbol best;
  best.corrected = std::numeric_limits<int>::max();
  for (int turns = 0; turns < 4; ++turns) {
    for (bool mirrored : {false, true}) {
      // Turning the sample back is the same work as turning all eight
      // symbols forward, done once instead of eight times.
      const TDihedral orientation{turns, mirrored};
      const TModuleGrid unturned = sample.Transformed(Inverse(orientation));
      for (int mask = 0; mask < kMaskCount; ++mask) {
        const int differences = symbols[static_cast<std::size_t>(mask)].CountDifferences(unturned);
        if (differences < best.corrected) {
          best.corrected = differences;
          best.orientation = orientation;
          best.mask = mask;
        }
      }
    }
  }
  if (best.corrected > MostCorrectableModules(code.size)) return std::nullopt;
  best.modules = symbols[static_cast<std::size_t>(best.mask)].Transformed(best.orientation);
  return best;
}

}  // namespace scan
