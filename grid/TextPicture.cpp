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

static_assert(DarkGlyph.cp936.size() == 2 && DarkGlyph.Utf8().size() == 3);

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

// The glyphs and line end of one encoding, and the writer of its rows.
struct TextForm {
  explicit TextForm(TTextEncoding encoding) {
    const bool cp936 = encoding == TTextEncoding::kCp936Crlf;
    glyphs[0] = cp936 ? LightGlyph.cp936.data() : LightGlyph.Utf8().data();
    glyphs[1] = cp936 ? DarkGlyph.cp936.data() : DarkGlyph.Utf8().data();
    glyph_bytes = cp936 ? DarkGlyph.cp936.size() : DarkGlyph.Utf8().size();
    line_end = cp936 ? "\r\n" : "\n";
  }
  // Bytes of a row of `count` glyphs and of `count` such rows, saturating.
  std::uint64_t RowBytes(std::int32_t count) const {
    return rtl::SaturatingProduct({static_cast<std::uint64_t>(count), glyph_bytes}) +
           line_end.size();
  }
  std::uint64_t TextBytes(std::int32_t count) const {
    return rtl::SaturatingProduct({static_cast<std::uint64_t>(count), RowBytes(count)});
  }
  char* Write(const std::int32_t* cells, std::int32_t count, char* out) const {
    return glyph_bytes == 2 ? WriteRow<2>(cells, count, glyphs, line_end, out)
                            : WriteRow<3>(cells, count, glyphs, line_end, out);
  }

  const char* glyphs[2];
  std::size_t glyph_bytes;
  std::string_view line_end;
};

}  // namespace

rtl::TMemoryReservation TModuleMatrix::ReserveTable(std::int32_t count, std::uint64_t budget) {
  std::int64_t size = std::int64_t{count} + 5;
  if (size < 0) throw rtl::ERangeError();
  if (size * std::int64_t{sizeof(std::int32_t)} > std::numeric_limits<std::int32_t>::max()) {
    throw rtl::ERangeError();
  }
  auto cells = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(size);
  return rtl::TMemoryReservation(rtl::SaturatingProduct({cells, sizeof(std::int32_t)}), budget);
}

TModuleMatrix::TModuleMatrix(std::int32_t count, std::uint64_t budget)
    : reservation_(ReserveTable(count, budget)), size_(count + 5) {
  cells_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
}

TModuleMatrix SampleModules(const graphics::TDisplaySurface& surface, std::int32_t count,
                            std::uint64_t budget) {
  TModuleMatrix matrix(count, budget);
  if (count + std::int64_t{1} <= 0) return matrix;
  TSamplePoints points(surface.Width(), surface.Height(), count, count + 1);
  graphics::TBitmapRows rows(surface.Picture());
  for (std::int32_t j = 1; j <= count + 1; ++j) points.SampleRow(rows, j, matrix.Row(j));
  return matrix;
}

std::string RenderTextPicture(const TModuleMatrix& matrix, std::int32_t count,
                              TTextEncoding encoding, std::uint64_t budget) {
  if (count <= 0) return {};
  if (matrix.Size() < count + std::int64_t{5}) {
    throw std::invalid_argument("module table smaller than the count");
  }
  const TextForm form(encoding);
  rtl::RequireWithinBudget(form.TextBytes(count), budget);
  std::string text;
  text.resize(static_cast<std::size_t>(form.TextBytes(count)));
  char* out = text.data();
  for (std::int32_t j = 1; j <= count; ++j) out = form.Write(matrix.Row(j), count, out);
  return text;
}

std::uint64_t WriteTextPicture(graphics::TPixelRows& picture, std::int32_t count,
                               TTextEncoding encoding, const TTextSink& write,
                               std::uint64_t budget) {
  const TextForm form(encoding);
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
    rtl::RequireWithinBudget(form.TextBytes(count), budget);
  }
  TSamplePoints points(picture.Width(), picture.Height(), count, count);
  const auto row_bytes = static_cast<std::size_t>(form.RowBytes(count));
  // Rows are handed on in batches of at least this many bytes.
  constexpr std::size_t kBatchBytes = std::size_t{1} << 16;
  std::string batch(std::max(row_bytes, kBatchBytes), '\0');
  std::vector<std::int32_t> cells(static_cast<std::size_t>(count) + 1);
  std::size_t used = 0;
  std::size_t previous = 0;  // where the last row written starts in the batch
  std::uint64_t dark = 0;
  std::uint64_t dark_in_row = 0;
  for (std::int32_t j = 1; j <= count; ++j) {
    // A count above the picture's height samples rows again: such a row is
    // the one before it, copied rather than sampled and written glyph by glyph.
    const bool repeats = j > 1 && points.SameRow(j, j - 1);
    if (batch.size() - used < row_bytes) {
      write(std::string_view(batch.data(), used));
      used = 0;
    }
    if (repeats) {
      std::memmove(batch.data() + used, batch.data() + previous, row_bytes);
    } else {
      points.SampleRow(picture, j, cells.data());
      form.Write(cells.data(), count, batch.data() + used);
      dark_in_row =
          static_cast<std::uint64_t>(std::count(cells.begin() + 1, cells.begin() + 1 + count, 1));
    }
    dark += dark_in_row;
    previous = used;
    used += row_bytes;
  }
  if (used > 0) write(std::string_view(batch.data(), used));
  return dark;
}

std::string GenerateTextCode(const graphics::TDisplaySurface& surface, std::string_view count_text,
                             TTextEncoding encoding, std::uint64_t budget) {
  std::int32_t count = ParseCellCount(count_text);
  graphics::TBitmapRows rows(surface.Picture());
  std::string text;
  WriteTextPicture(
      rows, count, encoding,
      [&text, &form = encoding, count](std::string_view part) {
        if (text.empty()) text.reserve(static_cast<std::size_t>(TextForm(form).TextBytes(count)));
        text.append(part);
      },
      budget);
  return text;
}

}  // namespace grid
