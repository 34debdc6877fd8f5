#include "grid/TextPicture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "grid/Glyphs.h"
#include "grid/GridArithmetic.h"
#include "grid/SamplePoints.h"
#include "platform/rtl/Errors.h"

namespace grid {
namespace {

// Row j of the text picture (cells 1 .. count), glyphs of `Width` bytes each;
// returns the end of what it wrote.
template <std::size_t Width>
char* WriteRow(const std::int32_t* cells, std::int32_t count, const char* const glyphs[2],
               std::string_view line_end, char* out) {
  // Indexed rather than branched on: modules are as good as random.
  for (std::int32_t i = 1; i <= count; ++i) {
    std::memcpy(out, glyphs[cells[i] == 1], Width);
    out += Width;
  }
  std::memcpy(out, line_end.data(), line_end.size());
  return out + line_end.size();
}

// Writes the rows of one text form: glyphs of one width (the specified
// forms, and most others) a fixed number of bytes at a time.
class TRowWriter {
 public:
  explicit TRowWriter(const TTextForm& form)
      : form_(form), glyphs_{form.light.data(), form.dark.data()} {}

  char* Write(const std::int32_t* cells, std::int32_t count, char* out) const {
    if (form_.dark.size() == form_.light.size()) {
      switch (form_.dark.size()) {
        case 1:
          return WriteRow<1>(cells, count, glyphs_, form_.line_end, out);
        case 2:
          return WriteRow<2>(cells, count, glyphs_, form_.line_end, out);
        case 3:
          return WriteRow<3>(cells, count, glyphs_, form_.line_end, out);
        default:
          break;
      }
    }
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::string& glyph = cells[i] == 1 ? form_.dark : form_.light;
      out = std::copy(glyph.begin(), glyph.end(), out);
    }
    return std::copy(form_.line_end.begin(), form_.line_end.end(), out);
  }

 private:
  const TTextForm& form_;
  const char* glyphs_[2];
};

}  // namespace

rtl::TMemoryReservation TModuleMatrix::ReserveTable(std::int32_t count,
                                                    rtl::TMemoryBudget& budget) {
  std::int64_t size = std::int64_t{count} + 5;
  if (size < 0) throw rtl::ERangeError();
  if (size * std::int64_t{sizeof(std::int32_t)} > std::numeric_limits<std::int32_t>::max()) {
    throw rtl::ERangeError();
  }
  auto cells = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(size);
  return rtl::TMemoryReservation(rtl::SaturatingProduct({cells, sizeof(std::int32_t)}), budget);
}

TModuleMatrix::TModuleMatrix(std::int32_t count, rtl::TMemoryBudget& budget)
    : reservation_(ReserveTable(count, budget)), size_(count + 5) {
  cells_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
}

TModuleMatrix SampleModules(const graphics::TDisplaySurface& surface, std::int32_t count,
                            rtl::TMemoryBudget& budget) {
  TModuleMatrix matrix(count, budget);
  if (count + std::int64_t{1} <= 0) return matrix;
  TSamplePoints points(surface.Width(), surface.Height(), count, count + 1);
  graphics::TBitmapRows rows(surface.Picture());
  for (std::int32_t j = 1; j <= count + 1; ++j) points.SampleRow(rows, j, matrix.Row(j));
  return matrix;
}

std::string RenderTextPicture(const TModuleMatrix& matrix, std::int32_t count,
                              TTextEncoding encoding, rtl::TMemoryBudget& budget) {
  if (count <= 0) return {};
  if (matrix.Size() < count + std::int64_t{5}) {
    throw std::invalid_argument("module table smaller than the count");
  }
  const TTextForm form = TTextForm::For(encoding);
  budget.Require(form.TextBytes(count));
  std::string text;
  text.resize(static_cast<std::size_t>(form.TextBytes(count)));
  char* out = text.data();
  const TRowWriter writer(form);
  for (std::int32_t j = 1; j <= count; ++j) out = writer.Write(matrix.Row(j), count, out);
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::uint64_t WriteTextPicture(graphics::TPixelRows& picture, std::int32_t count,
                               TTextEncoding encoding, const TTextSink& write,
                               rtl::TMemoryBudget& budget) {
  return WriteTextPicture(picture, count, TTextForm::For(encoding), write, budget);
}

std::uint64_t WriteTextPicture(graphics::TPixelRows& picture, std::int32_t count,
                               const TTextForm& form, const TTextSink& write,
                               rtl::TMemoryBudget& budget) {
  {
    // The checks SampleModules and RenderTextPicture make, in their order,
    // with the table's share of the budget held as theirs is, though no
    // table is made.
    const rtl::TMemoryReservation table = TModuleMatrix::ReserveTable(count, budget);
    if (count <= 0) {
      // No rows; a count of 0 still divides by zero where it is sampled.
      if (count == 0) CellSamplePoint(1, picture.Width(), count);
      return 0;
    }
    budget.Require(form.TextBytes(count));
  }
  TSamplePoints points(picture.Width(), picture.Height(), count, count);
  points.AnnounceRows(picture);
  const TRowWriter writer(form);
  const auto widest_row = static_cast<std::size_t>(form.RowBytes(count));
  // Rows are handed on in batches of at least this many bytes; a smaller
  // text in one batch of its own size (a fresh page costs more than the
  // bytes written to it).
  constexpr std::size_t kBatchBytes = std::size_t{1} << 16;
  const auto text_bytes = static_cast<std::size_t>(
      std::min<std::uint64_t>(form.TextBytes(count), std::uint64_t{kBatchBytes}));
  std::string batch(std::max(widest_row, text_bytes), '\0');
  std::vector<std::int32_t> cells(static_cast<std::size_t>(count) + 1);
  std::size_t used = 0;
  std::size_t previous = 0;        // where the last row written starts in the batch
  std::size_t previous_bytes = 0;  // and its length
  std::uint64_t dark = 0;
  std::uint64_t dark_in_row = 0;
  for (std::int32_t j = 1; j <= count; ++j) {
    // A count above the picture's height samples rows again: such a row is
    // the one before it, copied rather than sampled and written glyph by glyph.
    const bool repeats = j > 1 && points.SameRow(j, j - 1);
    if (batch.size() - used < widest_row) {
      // The batch's bytes stay where they are, so a repeated row can still
      // be copied from the row before.
      write(std::string_view(batch.data(), used));
      used = 0;
    }
    std::size_t row_bytes;
    if (repeats) {
      std::memmove(batch.data() + used, batch.data() + previous, previous_bytes);
      row_bytes = previous_bytes;
    } else {
      points.SampleRow(picture, j, cells.data());
      row_bytes = static_cast<std::size_t>(writer.Write(cells.data(), count, batch.data() + used) -
                                           (batch.data() + used));
      dark_in_row =
          static_cast<std::uint64_t>(std::count(cells.begin() + 1, cells.begin() + 1 + count, 1));
    }
    dark += dark_in_row;
    previous = used;
    previous_bytes = row_bytes;
    used += row_bytes;
  }
  if (used > 0) write(std::string_view(batch.data(), used));
  return dark;
}

std::string GenerateTextCode(const graphics::TDisplaySurface& surface, std::string_view count_text,
                             TTextEncoding encoding, rtl::TMemoryBudget& budget) {
  return GenerateTextCode(surface, count_text, TTextForm::For(encoding), budget);
}

std::string GenerateTextCode(const graphics::TDisplaySurface& surface, std::string_view count_text,
                             const TTextForm& form, rtl::TMemoryBudget& budget) {
  std::int32_t count = ParseCellCount(count_text);
  graphics::TBitmapRows rows(surface.Picture());
  std::string text;
  WriteTextPicture(
      rows, count, form,
      [&text, &form, count](std::string_view part) {
        if (text.empty()) text.reserve(static_cast<std::size_t>(form.TextBytes(count)));
        text.append(part);
      },
      budget);
  return text;
}

}  // namespace grid
