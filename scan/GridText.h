#pragma once

#include <string>

#include "grid/HalfBlocks.h"
#include "grid/TextForm.h"
#include "platform/rtl/MemoryBudget.h"
#include "scan/ModuleGrid.h"

namespace scan {

// One line per row of `modules`, top first, every line ended. Throws
// EOutOfMemory when the text would not fit `budget`.
std::string RenderModuleGrid(const TModuleGrid& modules, const grid::TTextForm& glyphs,
                             rtl::TMemoryBudget& budget = rtl::ProcessBudget());
// The same in the half-block form, two rows a line.
std::string RenderModuleGrid(const TModuleGrid& modules, const grid::THalfBlockForm& blocks,
                             rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace scan
