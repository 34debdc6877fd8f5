#pragma once

#include <optional>
#include <string>

#include "scan/FoundCode.h"
#include "scan/GridSampler.h"
#include "scan/ModuleGrid.h"

namespace scan {

// A symbol rebuilt from its decoded content.
struct TRebuiltSymbol {
  TModuleGrid modules;    // turned and flipped as the sample lies
  TDihedral orientation;  // how the canonical symbol was turned to get there
  int mask = 0;
  int corrected = 0;  // sampled modules that differ from the rebuilt ones
};

// Why a sample could not be rebuilt.
enum class TUndecided {
  kNothing,      // a rebuild exists
  kSize,         // the sample or the codewords do not fit the code's version
  kOrientation,  // two ways of turning the sample match it about as well
  kMask,         // the format information and the modules disagree on the mask
};

struct TRebuildOutcome {
  std::optional<TRebuiltSymbol> symbol;
  TUndecided undecided = TUndecided::kNothing;
};

// The exact symbol of `code` (its version, level and data codewords), as the
// sample lies. The codewords are the decoder's, already corrected, so only
// the orientation and the mask are left to decide:
// - the orientation is the one of the eight whose best mask matches the
//   sample most closely, by a clear margin over every other orientation;
// - the mask is the one the format information names (either copy, within
//   the three bit errors BCH(15, 5) corrects), or, where both copies are
//   unreadable, the one that matches the data modules best by a clear margin.
//   A readable copy that names another mask than a clear data match is a
//   conflict, and nothing is rebuilt.
// Remainder modules, which no codeword reaches, are taken as the sample shows
// them where it shows them clearly; encoders differ on whether to mask them.
TRebuildOutcome RebuildSymbol(const TFoundCode& code, const TSampledGrid& sample);

}  // namespace scan
