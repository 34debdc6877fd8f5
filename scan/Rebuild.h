#pragma once

#include <optional>

#include "scan/FoundCode.h"
#include "scan/ModuleGrid.h"

namespace scan {

// A symbol rebuilt from its decoded content.
struct TRebuiltSymbol {
  TModuleGrid modules;    // turned and flipped as the sample lies
  TDihedral orientation;  // how the canonical symbol was turned to get there
  int mask = 0;
  int corrected = 0;  // sampled modules that differ from the rebuilt ones
};

// The most modules a sample may get wrong for its rebuild to be trusted: a
// tenth of them. More than that, and the sample is not of this code.
int MostCorrectableModules(int size);

// The exact symbol of `code` (its version, level and data codewords), with
// the mask and the orientation that come closest to `sample`, a grid of
// code.size modules. Nothing when the sample differs in more than
// MostCorrectableModules, or its size is not the code's.
std::optional<TRebuiltSymbol> RebuildSymbol(const TFoundCode& code, const TModuleGrid& sample);

}  // namespace scan
