#pragma once

#include <string>

#include "platform/rtl/MemoryBudget.h"
#include "scan/ModuleGrid.h"

namespace scan {

// The text of a dark and a light module, and of a line end, in the output's
// own encoding.
struct TGlyphPair {
  std::string dark;
  std::string light;
  std::string line_end;
};

// One line per row of `modules`, top first, every line ended. Throws
// EOutOfMemory when the text would not fit `budget`.
std::string RenderModuleGrid(const TModuleGrid& modules, const TGlyphPair& glyphs,
                             std::uint64_t budget = rtl::MemoryBudget());

}  // namespace scan
