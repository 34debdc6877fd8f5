#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "grid/TextForm.h"
#include "grid/TextPicture.h"
#include "platform/rtl/MemoryBudget.h"

namespace grid {

// The half-block form: two module rows a line, as terminals draw block
// elements to fill the cell, the upper half of each character one module and
// the lower half the one below it.
inline constexpr char32_t kFullBlock = U'\u2588';
inline constexpr char32_t kUpperHalfBlock = U'\u2580';
inline constexpr char32_t kLowerHalfBlock = U'\u2584';
inline constexpr char32_t kNoBlock = U' ';

// The character of a cell whose upper and lower modules are as given.
inline constexpr char32_t HalfBlockOf(bool upper_dark, bool lower_dark) {
  return upper_dark ? (lower_dark ? kFullBlock : kUpperHalfBlock)
                    : (lower_dark ? kLowerHalfBlock : kNoBlock);
}

// The four characters of the form in an output's encoding, and its line end.
struct THalfBlockForm {
  // Indexed by CellIndex: neither half dark, the lower only, the upper only,
  // both.
  std::array<std::string, 4> cells;
  std::string line_end;

  static constexpr std::size_t CellIndex(bool upper_dark, bool lower_dark) {
    return (upper_dark ? 2u : 0u) + (lower_dark ? 1u : 0u);
  }

  // Nothing when `encoding` lacks one of the characters (code page 936 has
  // no upper half block).
  static std::optional<THalfBlockForm> For(TTextEncoding encoding);
  // Dark and light modules swapped, for a dark background.
  THalfBlockForm Inverted() const;

  friend bool operator==(const THalfBlockForm&, const THalfBlockForm&) = default;
};

// Fills `dark` (`size` cells) with module row `row`, 1 for a dark module.
using TModuleRowSource = std::function<void(std::int32_t row, std::uint8_t* dark)>;

// `size` module rows of `size` modules, two rows a line, every line ended;
// after an odd number of rows the last line's lower halves are light
// modules. Empty for a size of 0 or less. Throws EOutOfMemory when the text
// would not fit `budget`.
std::string RenderHalfBlocks(std::int32_t size, const TModuleRowSource& rows,
                             const THalfBlockForm& form,
                             rtl::TMemoryBudget& budget = rtl::ProcessBudget());

// The sampled table's rows 1 .. N of columns 1 .. N in the form.
std::string RenderHalfBlocks(const TModuleMatrix& matrix, std::int32_t count,
                             const THalfBlockForm& form,
                             rtl::TMemoryBudget& budget = rtl::ProcessBudget());

}  // namespace grid
