#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/TextForm.h"
#include "platform/graphics/DisplaySurface.h"
#include "platform/graphics/PixelRows.h"
#include "platform/rtl/MemoryBudget.h"

namespace grid {

// The sampled modules: N + 5 columns of N + 5 signed 32-bit cells, zero at
// creation. At(i, j) is column i, row j, both from 0; 1 is a dark module.
// Row and column 0 and the last three of each are never written.
class TModuleMatrix {
 public:
  // Throws ERangeError when N < -5 or a row of N + 5 cells would take more
  // bytes than a signed 32-bit size can say, and EOutOfMemory when the table
  // would not fit `budget` bytes with the other large allocations alive.
  // Nothing is allocated before these checks.
  explicit TModuleMatrix(std::int32_t count, rtl::TMemoryBudget& budget = rtl::ProcessBudget());

  // The checks the constructor makes, and the table's share of the budget,
  // without the table.
  static rtl::TMemoryReservation ReserveTable(std::int32_t count, rtl::TMemoryBudget& budget);

  std::int32_t Size() const { return size_; }
  std::int32_t At(std::int32_t i, std::int32_t j) const { return cells_[Index(i, j)]; }
  void Set(std::int32_t i, std::int32_t j, std::int32_t value) { cells_[Index(i, j)] = value; }
  // Row j's cells, column 0 first.
  const std::int32_t* Row(std::int32_t j) const { return cells_.data() + Index(0, j); }
  std::int32_t* Row(std::int32_t j) { return cells_.data() + Index(0, j); }

 private:
  // Stored row by row, so sampling and rendering walk memory in order.
  std::size_t Index(std::int32_t i, std::int32_t j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(i);
  }

  rtl::TMemoryReservation reservation_;  // the table's share of the budget
  std::int32_t size_ = 0;
  std::vector<std::int32_t> cells_;
};

// Samples cells 1 .. N + 1 in both directions, one pixel each at
// CellSamplePoint of the surface's width and height: exactly black (0, 0, 0)
// gives 1, any other colour and any point outside the surface 0. Reads the
// picture's own pixels, not the grid drawn over them.
// Throws what TModuleMatrix and CellSamplePoint throw.
TModuleMatrix SampleModules(const graphics::TDisplaySurface& surface, std::int32_t count,
                            rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// Rows 1 .. N of columns 1 .. N, top row first, DarkGlyph for 1 and
// LightGlyph for 0; every row ends in a line break, the last one included.
// Empty for N <= 0. Throws EOutOfMemory when the text would not fit `budget`.
std::string RenderTextPicture(const TModuleMatrix& matrix, std::int32_t count,
                              TTextEncoding encoding,
                              rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// Receives the text picture a batch of whole rows at a time.
using TTextSink = std::function<void(std::string_view)>;

// The text RenderTextPicture(SampleModules(...)) gives, and its errors (all of
// them before anything is written), made a row at a time from the rows the
// sampling reads: neither the module table nor the text is held whole.
// Returns the number of dark modules written.
std::uint64_t WriteTextPicture(graphics::TPixelRows& picture, std::int32_t count,
                               TTextEncoding encoding, const TTextSink& write,
                               rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// The same in any text form: its glyphs for dark and light modules, its line
// end. The text's size is checked against the budget at the wider glyph.
std::uint64_t WriteTextPicture(graphics::TPixelRows& picture, std::int32_t count,
                               const TTextForm& form, const TTextSink& write,
                               rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// The "Gen Text Code" command without its text view: the count from
// `count_text`, the modules sampled from `surface`, the rows rendered. Nothing
// is rendered unless parsing and sampling succeed.
std::string GenerateTextCode(const graphics::TDisplaySurface& surface, std::string_view count_text,
                             TTextEncoding encoding,
                             rtl::TMemoryBudget& budget = rtl::ProcessBudget());
std::string GenerateTextCode(const graphics::TDisplaySurface& surface, std::string_view count_text,
                             const TTextForm& form,
                             rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace grid
