/*
 * Builds Micro QR symbols from their data codewords. The table gives each version and level its
 * codeword counts and symbol number. TMicroCanvas draws the function patterns and walks the
 * encoding region in placement order. BuildMicroSymbolMasks places the data and error-correction
 * bits along that walk, then writes one copy per mask with its format word. MicroRemainderModules
 * walks the same order to find the modules past the last bit, so both depend on ForEachDataModule.
 */
#include "scan/MicroSymbol.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "scan/ReedSolomon.h"

namespace scan {
namespace {

struct TMicroRow {
  int version;
  TEcLevel level;
  TMicroLayout layout;
};

// Each layout is {data codewords, ec codewords, short last codeword, symbol number}; symbol
// numbers run 0 to 7 in table order. Within each level the data counts differ, so
// MicroVersionForDataCodewords finds at most one match.
constexpr TMicroRow kMicroLayouts[] = {
    {1, TEcLevel::kL, {3, 2, true, 0}},    {2, TEcLevel::kL, {5, 5, false, 1}},
    {2, TEcLevel::kM, {4, 6, false, 2}},   {3, TEcLevel::kL, {11, 6, true, 3}},
    {3, TEcLevel::kM, {9, 8, true, 4}},    {4, TEcLevel::kL, {16, 8, false, 5}},
    {4, TEcLevel::kM, {14, 10, false, 6}}, {4, TEcLevel::kQ, {10, 14, false, 7}},
};

// The unmasked symbol and its function modules.
struct TMicroCanvas {
  explicit TMicroCanvas(int version)
      : size(MicroSymbolSize(version)), modules(size), function(size) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The ring is the distance from the finder's centre (3, 3). Rings 0, 1 and 3 are dark and
        // ring 2 is light; row 7 and column 7 stay light as the separator. For example, (0, 0) is
        // dark, (1, 1) light, (2, 2) dark and (7, 3) light. All 64 corner modules become function
        // modules.
        const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
        Function(x, y, x < 7 && y < 7 && ring != 2 && ring != 4);  // the finder, its separator
      }
    }
    for (int i = 8; i < size; ++i) {
      // Timing patterns run along row 0 and column 0, dark at even indices: in a size-13 symbol
      // (M2), indices 8, 10 and 12 are dark.
      Function(i, 0, i % 2 == 0);
      Function(0, i, i % 2 == 0);
    }
    // The format cells are reserved light here so the data walk skips them; BuildMicroSymbolMasks
    // writes the format word over them per mask.
    for (const TCell cell : MicroFormatBitCells()) Function(cell.x, cell.y, false);
  }
  void Function(int x, int y, bool dark) {
    modules.SetDark(x, y, dark);
    function.SetDark(x, y, true);
  }
  // Calls visit(x, y) for each encoding-region module in the order the bits
  // fill it: two-module columns from the bottom-right, up and down in turn;
  // the timing pattern is column 0, which no pair reaches.
  template <typename Visit>
  void ForEachDataModule(Visit visit) const {
    // The size is always odd (2v + 9), so `right` runs over even columns down to 2. The last pair
    // is therefore columns 2 and 1, and column 0 is never visited.
    for (int right = size - 1; right >= 1; right -= 2) {
      // The pair index (size - 1 - right) / 2 alternates direction: pair 0 runs upward from the
      // bottom row, pair 1 downward, and so on. Within each row the right column comes first.
      const bool upward = ((size - 1 - right) / 2) % 2 == 0;
      for (int step = 0; step < size; ++step) {
        const int y = upward ? size - 1 - step : step;
        for (int column = 0; column < 2; ++column) {
          if (!function.Dark(right - column, y)) visit(right - column, y);
        }
      }
    }
  }

  int size;
  TModuleGrid modules;
  TModuleGrid function;
};

// `mask` is the 2-bit reference written into the format word; any value other than 0 to 2 takes
// the last pattern.
bool MicroMaskInverts(int mask, int x, int y) {
  switch (mask) {
    case 0:
      return y % 2 == 0;
    case 1:
      return (y / 2 + x / 3) % 2 == 0;
    case 2:
      return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
      return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

TMicroLayout RequireLayout(int version, TEcLevel level) {
  const std::optional<TMicroLayout> layout = MicroLayout(version, level);
  // Only the eight pairs in kMicroLayouts exist; any other pair throws.
  if (!layout) throw std::invalid_argument("no such Micro QR version and level");
  return *layout;
}

// The bits the symbol carries, in order: the data (the short last codeword's
// high 4 bits alone), then the error correction.
std::vector<bool> CodewordBits(const TMicroLayout& layout, std::span<const std::uint8_t> data) {
  // Reed-Solomon is computed from the data bytes as given, including all eight bits of a short
  // last codeword, even though only its high four are placed.
  const std::vector<std::uint8_t> ec = ReedSolomonRemainder(data, layout.ec_codewords);
  std::vector<bool> bits;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // For M1 (3 data, 2 ec codewords): 8 + 8 + 4 data bits, then 16 ec bits, making 36 bits.
    const int width = layout.short_last && i + 1 == data.size() ? 4 : 8;
    for (int b = 7; b >= 8 - width; --b) bits.push_back(((data[i] >> b) & 1) != 0);
  }
  for (std::uint8_t codeword : ec) {
    for (int b = 7; b >= 0; --b) bits.push_back(((codeword >> b) & 1) != 0);
  }
  return bits;
}

}  // namespace

std::optional<TMicroLayout> MicroLayout(int version, TEcLevel level) {
  for (const TMicroRow& row : kMicroLayouts) {
    if (row.version == version && row.level == level) return row.layout;
  }
  return std::nullopt;
}

std::optional<int> MicroVersionForDataCodewords(TEcLevel level, std::size_t data_codewords) {
  for (const TMicroRow& row : kMicroLayouts) {
    if (row.level == level &&
        static_cast<std::size_t>(row.layout.data_codewords) == data_codewords) {
      return row.version;
    }
  }
  return std::nullopt;
}

int MicroFormatWord(int symbol_number, int mask) {
  // The 3-bit symbol number and 2-bit mask make 5 data bits.
  const int format_data = (symbol_number << 2) | mask;
  int remainder = format_data;
  // Each step shifts left and, when bit 10 comes up, XORs the generator, which clears it again.
  // After ten steps the remainder is the data times x^10 reduced by the generator, at most 10
  // bits.
  for (int i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
  // Data bits go above the 10-bit remainder before the fixed XOR. For symbol 0 and mask 0 the data
  // and remainder are 0, so the word is 0x4445.
  return ((format_data << 10) | remainder) ^ 0x4445;
}

std::array<TCell, kFormatBits> MicroFormatBitCells() {
  std::array<TCell, kFormatBits> cells;
  // Down column 8 from row 1 to 7, then along row 8 from column 8 back to 1.
  for (int i = 0; i < 7; ++i) cells[static_cast<std::size_t>(i)] = {8, i + 1};
  for (int i = 7; i < kFormatBits; ++i) cells[static_cast<std::size_t>(i)] = {15 - i, 8};
  return cells;
}

TModuleGrid MicroRemainderModules(int version, TEcLevel level) {
  const TMicroLayout layout = RequireLayout(version, level);
  const TMicroCanvas canvas(version);
  const std::size_t bits =
      static_cast<std::size_t>(layout.data_codewords + layout.ec_codewords) * 8 -
      (layout.short_last ? 4 : 0);
  TModuleGrid remainder(canvas.size);
  std::size_t bit = 0;
  canvas.ForEachDataModule([&](int x, int y) {
    // `bit` counts every visited module, so the 37th module of the walk onwards (for M1) is
    // marked.
    if (bit++ >= bits) remainder.SetDark(x, y, true);
  });
  return remainder;
}

std::array<TModuleGrid, kMicroMaskCount> BuildMicroSymbolMasks(
    int version, TEcLevel level, std::span<const std::uint8_t> data_codewords) {
  const TMicroLayout layout = RequireLayout(version, level);
  if (data_codewords.size() != static_cast<std::size_t>(layout.data_codewords)) {
    throw std::invalid_argument("wrong number of data codewords for the Micro QR version");
  }
  TMicroCanvas canvas(version);
  const std::vector<bool> bits = CodewordBits(layout, data_codewords);
  std::size_t bit = 0;
  canvas.ForEachDataModule([&](int x, int y) {
    // Modules past the last bit stay light before masking, the same modules MicroRemainderModules
    // marks.
    if (bit < bits.size()) canvas.modules.SetDark(x, y, bits[bit]);
    ++bit;
  });

  std::array<TModuleGrid, kMicroMaskCount> symbols;
  const auto cells = MicroFormatBitCells();
  for (int mask = 0; mask < kMicroMaskCount; ++mask) {
    TModuleGrid masked = canvas.modules;
    for (int y = 0; y < canvas.size; ++y) {
      for (int x = 0; x < canvas.size; ++x) {
        // The mask flips only non-function modules, so the finder, timing and format cells stay as
        // drawn.
        if (!canvas.function.Dark(x, y) && MicroMaskInverts(mask, x, y)) {
          masked.SetDark(x, y, !masked.Dark(x, y));
        }
      }
    }
    const int word = MicroFormatWord(layout.symbol_number, mask);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Bit i of the word goes to cells[i], bit 0 first, matching MicroFormatWord's order.
      masked.SetDark(cells[i].x, cells[i].y, ((word >> i) & 1) != 0);
    }
    symbols[static_cast<std::size_t>(mask)] = masked;
  }
  return symbols;
}

}  // namespace scan
