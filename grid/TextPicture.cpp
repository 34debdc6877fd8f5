#include "grid/TextPicture.h"

#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>

#include "grid/Glyphs.h"
#include "grid/GridArithmetic.h"
#include "platform/rtl/Errors.h"

namespace grid {
namespace {

static_assert(DarkGlyph.cp936.size() == 2 && DarkGlyph.Utf8().size() == 3);

// Writes rows 1 .. count of `matrix` to `out`, glyphs of `Width` bytes each.
template <std::size_t Width>
void WriteRows(const TModuleMatrix& matrix, std::int32_t count, const char* dark, const char* light,
               std::string_view line_end, char* out) {
  // Indexed rather than branched on, for the same reason as IsExactBlack.
  const char* const glyphs[2] = {light, dark};
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::int32_t* cells = matrix.Row(j);
    for (std::int32_t i = 1; i <= count; ++i) {
      std::memcpy(out, glyphs[cells[i] == 1], Width);
      out += Width;
    }
    std::memcpy(out, line_end.data(), line_end.size());
    out += line_end.size();
  }
}

// Without branches: modules are as good as random, so a branch mispredicts.
std::int32_t IsExactBlack(graphics::TColor color) {
  return (color.red | color.green | color.blue) == 0 ? 1 : 0;
}

// Sample positions of cells 1 .. count + 1 along one axis; index 0 unused.
std::vector<std::int32_t> SamplePositions(std::int32_t extent, std::int32_t count) {
  std::vector<std::int32_t> positions(static_cast<std::size_t>(count) + 2);
  for (std::int32_t i = 1; i <= count + 1; ++i) {
    positions[static_cast<std::size_t>(i)] = CellSamplePoint(i, extent, count);
  }
  return positions;
}

}  // namespace

TModuleMatrix::TModuleMatrix(std::int32_t count, std::uint64_t budget) {
  std::int64_t size = std::int64_t{count} + 5;
  if (size < 0) throw rtl::ERangeError();
  if (size * std::int64_t{sizeof(std::int32_t)} > std::numeric_limits<std::int32_t>::max()) {
    throw rtl::ERangeError();
  }
  auto cells = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(size);
  reservation_ =
      rtl::TMemoryReservation(rtl::SaturatingProduct({cells, sizeof(std::int32_t)}), budget);
  cells_.assign(static_cast<std::size_t>(cells), 0);
  size_ = static_cast<std::int32_t>(size);
}

TModuleMatrix SampleModules(const graphics::TDisplaySurface& surface, std::int32_t count,
                            std::uint64_t budget) {
  TModuleMatrix matrix(count, budget);
  if (count + std::int64_t{1} <= 0) return matrix;

  // Positions depend only on the index, so each axis is computed once; the
  // columns first, as the sampling of cell (1, 1) asks for x before y.
  std::vector<std::int32_t> xs = SamplePositions(surface.Width(), count);
  std::vector<std::int32_t> ys = SamplePositions(surface.Height(), count);
  for (std::int32_t j = 1; j <= count + 1; ++j) {
    // The surface's own bounds-checked rows: outside the raster there is no
    // colour, which is never black.
    const std::span<const graphics::TColor> row =
        surface.PictureRow(ys[static_cast<std::size_t>(j)]);
    if (row.empty()) continue;  // the row stays light
    std::int32_t* cells = matrix.Row(j);
    for (std::int32_t i = 1; i <= count + 1; ++i) {
      const auto x = static_cast<std::size_t>(xs[static_cast<std::size_t>(i)]);
      const bool inside = x < row.size();  // a negative x wraps to a huge one
      cells[i] = inside & IsExactBlack(row[inside ? x : 0]);
    }
  }
  return matrix;
}

std::string RenderTextPicture(const TModuleMatrix& matrix, std::int32_t count,
                              TTextEncoding encoding, std::uint64_t budget) {
  if (count <= 0) return {};
  if (matrix.Size() < count + std::int64_t{5}) {
    throw std::invalid_argument("module table smaller than the count");
  }
  bool cp936 = encoding == TTextEncoding::kCp936Crlf;
  std::string_view dark = cp936 ? DarkGlyph.cp936 : DarkGlyph.Utf8();
  std::string_view light = cp936 ? LightGlyph.cp936 : LightGlyph.Utf8();
  std::string_view line_end = cp936 ? "\r\n" : "\n";

  auto rows = static_cast<std::uint64_t>(count);
  std::uint64_t row_bytes = rtl::SaturatingProduct({rows, dark.size()}) + line_end.size();
  rtl::RequireWithinBudget(rtl::SaturatingProduct({rows, row_bytes}), budget);

  std::string text;
  text.resize(static_cast<std::size_t>(rows * row_bytes));
  if (cp936) {
    WriteRows<2>(matrix, count, dark.data(), light.data(), line_end, text.data());
  } else {
    WriteRows<3>(matrix, count, dark.data(), light.data(), line_end, text.data());
  }
  return text;
}

std::string GenerateTextCode(const graphics::TDisplaySurface& surface, std::string_view count_text,
                             TTextEncoding encoding, std::uint64_t budget) {
  std::int32_t count = ParseCellCount(count_text);
  TModuleMatrix matrix = SampleModules(surface, count, budget);
  return RenderTextPicture(matrix, count, encoding, budget);
}

}  // namespace grid
