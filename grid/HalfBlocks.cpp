/*
 * Turns a square of modules into half-block text, two module rows a line. THalfBlockForm::For
 * builds the four cell characters in the output's encoding. RenderHalfBlocks checks the whole text
 * against the budget, pulls two rows at a time from a row source and appends one cell per column
 * pair. The TModuleMatrix overload is a row source over the sampled table, whose rows and columns
 * start at 1.
 */
#include "grid/HalfBlocks.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Utf8.h"

namespace grid {

std::optional<THalfBlockForm> THalfBlockForm::For(TTextEncoding encoding) {
  THalfBlockForm form;
  for (std::size_t n = 0; n < form.cells.size(); ++n) {
    // Bit 2 of n is the upper half and bit 1 the lower, the order CellIndex uses, so n = 2 gives
    // the upper half block.
    const std::string utf8 = rtl::Utf8Of(HalfBlockOf((n & 2) != 0, (n & 1) != 0));
    if (encoding == TTextEncoding::kUtf8Lf) {
      form.cells[n] = utf8;
      continue;
    }
    std::optional<std::string> bytes = rtl::Utf8ToCp936(utf8);
    // One character missing from code page 936 drops the whole form rather than leaving one cell
    // blank.
    if (!bytes) return std::nullopt;
    form.cells[n] = std::move(*bytes);
  }
  form.line_end = TTextForm::For(encoding).line_end;
  return form;
}

THalfBlockForm THalfBlockForm::Inverted() const {
  // Each half's module swapped: the index's bits flipped.
  return {{cells[3], cells[2], cells[1], cells[0]}, line_end};
}

std::string RenderHalfBlocks(std::int32_t size, const TModuleRowSource& rows,
                             const THalfBlockForm& form, rtl::TMemoryBudget& budget) {
  if (size <= 0) return {};
  std::size_t widest = 0;
  for (const std::string& cell : form.cells) widest = std::max(widest, cell.size());
  // Two module rows a line, rounded up: a size of 5 gives 3 lines.
  const std::uint64_t lines = (static_cast<std::uint64_t>(size) + 1) / 2;
  const std::uint64_t bytes = rtl::SaturatingProduct(
      {lines,
       rtl::SaturatingProduct({static_cast<std::uint64_t>(size), widest}) + form.line_end.size()});
  // The budget is checked before anything is reserved, so an oversized text throws without
  // allocating.
  budget.Require(bytes);

  std::string text;
  text.reserve(static_cast<std::size_t>(bytes));
  const auto width = static_cast<std::size_t>(size);
  std::vector<std::uint8_t> upper(width);
  std::vector<std::uint8_t> lower(width);
  for (std::int32_t row = 0; row < size; row += 2) {
    rows(row, upper.data());
    if (row + 1 < size) {
      rows(row + 1, lower.data());
    } else {
      // Cleared each time, since lower still holds the row from the previous pair.
      std::fill(lower.begin(), lower.end(), std::uint8_t{0});
    }
    for (std::size_t x = 0; x < width; ++x) {
      text += form.cells[THalfBlockForm::CellIndex(upper[x] == 1, lower[x] == 1)];
    }
    text += form.line_end;
  }
  return text;
}

std::string RenderHalfBlocks(const TModuleMatrix& matrix, std::int32_t count,
                             const THalfBlockForm& form, rtl::TMemoryBudget& budget) {
  if (count > 0 && matrix.Size() < count + std::int64_t{5}) {
    throw std::invalid_argument("module table smaller than the count");
  }
  return RenderHalfBlocks(
      count,
      [&matrix, count](std::int32_t row, std::uint8_t* dark) {
        // Source row 0 is table row 1 and cell i is column i + 1, the table being indexed from 1.
        const std::int32_t* cells = matrix.Row(row + 1);
        for (std::int32_t i = 0; i < count; ++i) dark[i] = cells[i + 1] == 1 ? 1 : 0;
      },
      form, budget);
}

}  // namespace grid
