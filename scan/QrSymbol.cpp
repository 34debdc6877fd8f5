/*
 * Builds QR symbols from data codewords. A canvas holds the modules and, in a second grid, which
 * of them are function modules. Function patterns are drawn first so that the zigzag walk skips
 * them; then each block's data and Reed–Solomon remainder are interleaved and placed bit by bit.
 * Each mask is applied to a copy of that canvas, touching only non-function modules, before the
 * format word is written.
 */
#include "scan/QrSymbol.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "scan/ReedSolomon.h"

namespace scan {
namespace {

// The unmasked symbol and which of its modules belong to function patterns.
class TSymbolCanvas {
 public:
  // size_ must stay declared before modules_ and function_, since both grids are built from it.
  explicit TSymbolCanvas(int version)
      : version_(version), size_(SymbolSize(version)), modules_(size_), function_(size_) {}

  int Size() const { return size_; }
  bool IsFunction(int x, int y) const { return function_.Dark(x, y); }
  const TModuleGrid& Modules() const { return modules_; }

  // Marking the module as function makes the data walk and the masks pass over it.
  void SetFunction(int x, int y, bool dark) {
    modules_.SetDark(x, y, dark);
    function_.SetDark(x, y, true);
  }
  void SetData(int x, int y, bool dark) { modules_.SetDark(x, y, dark); }

  void DrawFunctionPatterns() {
    // Timing lines run the full length, dark at even indices; the finders drawn after them
    // overwrite their ends.
    for (int i = 0; i < size_; ++i) {
      SetFunction(6, i, i % 2 == 0);
      SetFunction(i, 6, i % 2 == 0);
    }
    DrawFinder(3, 3);
    DrawFinder(size_ - 4, 3);
    DrawFinder(3, size_ - 4);
    const std::vector<int> centres = AlignmentPatternCentres(version_);
    // A centre pair is skipped where it would land on a finder: first with first, first with last,
    // and last with first.
    const std::size_t last = centres.empty() ? 0 : centres.size() - 1;
    for (std::size_t i = 0; i < centres.size(); ++i) {
      for (std::size_t j = 0; j < centres.size(); ++j) {
        const bool under_finder =
            (i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0);
        if (!under_finder) DrawAlignment(centres[i], centres[j]);
      }
    }
    // Reserve the format areas now; their bits are written once the mask is
    // known.
    DrawFormatBits(0);
    DrawVersionBits();
  }

  // Format information: the level and mask, BCH(15, 5) protected, in both
  // copies; the module by the lower-left copy is always dark.
  void DrawFormatBits(int format_word) {
    const auto copies = FormatBitCells(size_);
    for (const auto& copy : copies) {
      for (std::size_t i = 0; i < copy.size(); ++i) {
        SetFunction(copy[i].x, copy[i].y, ((format_word >> i) & 1) != 0);
      }
    }
    SetFunction(8, size_ - 8, true);
  }

 private:
  void DrawFinder(int centre_x, int centre_y) {
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const int x = centre_x + dx;
        const int y = centre_y + dy;
        if (x < 0 || y < 0 || x >= size_ || y >= size_) continue;
        // Chebyshev ring: rings 0 and 1 make the dark 3 x 3 core, ring 2 is light, ring 3 is the
        // dark border and ring 4 is the light separator, clipped where it runs off the symbol.
        const int ring = std::max(std::abs(dx), std::abs(dy));
        SetFunction(x, y, ring != 2 && ring != 4);
      }
    }
  }

  void DrawAlignment(int centre_x, int centre_y) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        SetFunction(centre_x + dx, centre_y + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
      }
    }
  }

  // Version information (versions 7 and up): BCH(18, 6), in two copies.
  void DrawVersionBits() {
    if (version_ < 7) return;
    int remainder = version_;
    // Bit-at-a-time division: each step shifts left and XORs in the constant when bit 11 carries
    // out, leaving a 12-bit remainder.
    for (int i = 0; i < 12; ++i) remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    const long bits = (static_cast<long>(version_) << 12) | remainder;
    for (int i = 0; i < 18; ++i) {
      const bool dark = ((bits >> i) & 1) != 0;
      // Bit i fills a block 3 wide and 6 tall by the top-right finder, and its transpose by the
      // bottom-left. For example, i = 0 goes to (size-11, 0) and (0, size-11), and i = 17 goes to
      // (size-9, 5) and (5, size-9).
      const int a = size_ - 11 + i % 3;
      const int b = i / 3;
      SetFunction(a, b, dark);
      SetFunction(b, a, dark);
    }
  }

  int version_;
  int size_;
  TModuleGrid modules_;
  TModuleGrid function_;
};

// Each block's data followed by its error correction, then the blocks
// interleaved codeword by codeword, as the symbol carries them.
std::vector<std::uint8_t> InterleavedCodewords(const TBlockLayout& layout,
                                               std::span<const std::uint8_t> data) {
  // The remainder of total by blocks is the number of blocks with one extra data codeword. For
  // example, 100 codewords in 3 blocks with 10 EC each give two short blocks of 33 - 10 = 23 data
  // codewords and one long block of 24.
  const int long_blocks = layout.total_codewords % layout.blocks;
  const int short_blocks = layout.blocks - long_blocks;
  const int short_data = layout.total_codewords / layout.blocks - layout.ec_per_block;

  std::vector<std::vector<std::uint8_t>> block_data;
  std::vector<std::vector<std::uint8_t>> block_ec;
  std::size_t offset = 0;
  for (int block = 0; block < layout.blocks; ++block) {
    const auto length = static_cast<std::size_t>(short_data + (block < short_blocks ? 0 : 1));
    block_data.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(offset),
                            data.begin() + static_cast<std::ptrdiff_t>(offset + length));
    block_ec.push_back(ReedSolomonRemainder(block_data.back(), layout.ec_per_block));
    offset += length;
  }

  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(layout.total_codewords));
  // Runs to short_data inclusive, so the long blocks' last codewords follow all earlier ones;
  // short blocks have none at that index.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(short_data); ++i) {
    for (const auto& block : block_data) {
      if (i < block.size()) out.push_back(block[i]);
    }
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(layout.ec_per_block); ++i) {
    for (const auto& block : block_ec) out.push_back(block[i]);
  }
  return out;
}

// Calls visit(x, y) for each module of the encoding region in the order
// codewords fill it: the zigzag of two-module columns from the bottom-right,
// skipping the vertical timing pattern.
template <typename Visit>
void ForEachDataModule(const TSymbolCanvas& canvas, Visit visit) {
  const int size = canvas.Size();
  // At right == 6 the pair moves to (5, 4), skipping the timing column. For size 21, the pair at
  // right 20 goes up, 18 goes down, and so on to 8 going up; then 5 goes down, 3 up and 1 down.
  for (int right = size - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    const bool upward = ((right + 1) & 2) == 0;
    for (int step = 0; step < size; ++step) {
      const int y = upward ? size - 1 - step : step;
      for (int column = 0; column < 2; ++column) {
        const int x = right - column;
        if (!canvas.IsFunction(x, y)) visit(x, y);
      }
    }
  }
}

// Leftover remainder modules stay light until the mask.
void PlaceCodewords(TSymbolCanvas& canvas, const std::vector<std::uint8_t>& codewords) {
  const std::size_t bit_count = codewords.size() * 8;
  std::size_t bit = 0;
  ForEachDataModule(canvas, [&](int x, int y) {
    if (bit >= bit_count) return;
    // Bits go most significant first: bit 10 is codeword 1 shifted right by 5.
    canvas.SetData(x, y, ((codewords[bit >> 3] >> (7 - (bit & 7))) & 1) != 0);
    ++bit;
  });
}

bool MaskInverts(int mask, int x, int y) {
  switch (mask) {
    case 0:
      return (x + y) % 2 == 0;
    case 1:
      return y % 2 == 0;
    case 2:
      return x % 3 == 0;
    case 3:
      return (x + y) % 3 == 0;
    case 4:
      return (x / 3 + y / 2) % 2 == 0;
    case 5:
      return x * y % 2 + x * y % 3 == 0;
    case 6:
      return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
      return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

// The format field's two level bits: L 01, M 00, Q 11, H 10.
int LevelFormatBits(TEcLevel level) {
  // Indexed by the enum's underlying value, so the enum's order must match L, M, Q, H.
  constexpr int kBits[] = {1, 0, 3, 2};
  return kBits[static_cast<int>(level)];
}

}  // namespace

int FormatWord(TEcLevel level, int mask) {
  // Five data bits: level bits 01 with mask 5 give 0b01101 = 13.
  const int format_data = (LevelFormatBits(level) << 3) | mask;
  int remainder = format_data;
  // Ten steps of the same division leave a 10-bit remainder; the 15-bit word is then XORed with a
  // fixed constant.
  for (int i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
  return ((format_data << 10) | remainder) ^ 0x5412;
}

std::array<std::array<TCell, kFormatBits>, 2> FormatBitCells(int size) {
  std::array<std::array<TCell, kFormatBits>, 2> copies;
  auto& first = copies[0];   // around the top-left finder
  auto& second = copies[1];  // split between the other two
  // Column 8, rows 0–5, skipping timing row 6; then (8,7), (8,8) and (7,8); then row 8 leftwards
  // from x = 5 to 0, past the timing column.
  for (int i = 0; i <= 5; ++i) first[static_cast<std::size_t>(i)] = {8, i};
  first[6] = {8, 7};
  first[7] = {8, 8};
  first[8] = {7, 8};
  for (int i = 9; i < kFormatBits; ++i) first[static_cast<std::size_t>(i)] = {14 - i, 8};
  // The first eight bits run leftwards along row 8 from the right edge, and the rest run down
  // column 8 to the bottom. For size 21 that is rows 14 and below, under the dark module at (8,
  // 13).
  for (int i = 0; i < 8; ++i) second[static_cast<std::size_t>(i)] = {size - 1 - i, 8};
  for (int i = 8; i < kFormatBits; ++i) second[static_cast<std::size_t>(i)] = {8, size - 15 + i};
  return copies;
}

TModuleGrid RemainderModules(int version) {
  TSymbolCanvas canvas(version);
  canvas.DrawFunctionPatterns();
  const std::size_t codeword_bits =
      static_cast<std::size_t>(BlockLayout(version, TEcLevel::kL).total_codewords) * 8;
  TModuleGrid remainder(canvas.Size());
  std::size_t bit = 0;
  ForEachDataModule(canvas, [&](int x, int y) {
    // The increment is postfix, so the first codeword_bits data modules stay unmarked and every
    // one after them is set dark.
    if (bit++ >= codeword_bits) remainder.SetDark(x, y, true);
  });
  return remainder;
}

std::array<TModuleGrid, kMaskCount> BuildSymbolMasks(int version, TEcLevel level,
                                                     std::span<const std::uint8_t> data_codewords) {
  const TBlockLayout layout = BlockLayout(version, level);
  // InterleavedCodewords slices the blocks by the layout's lengths, so the count must match
  // exactly.
  if (data_codewords.size() != static_cast<std::size_t>(layout.data_codewords)) {
    throw std::invalid_argument("wrong number of data codewords for the version and level");
  }
  TSymbolCanvas canvas(version);
  canvas.DrawFunctionPatterns();
  PlaceCodewords(canvas, InterleavedCodewords(layout, data_codewords));

  std::array<TModuleGrid, kMaskCount> symbols;
  for (int mask = 0; mask < kMaskCount; ++mask) {
    // Each mask starts from a copy of the unmasked canvas, so masks never stack.
    TSymbolCanvas masked = canvas;
    const int size = masked.Size();
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!masked.IsFunction(x, y) && MaskInverts(mask, x, y)) {
          masked.SetData(x, y, !masked.Modules().Dark(x, y));
        }
      }
    }
    // The format word is written after masking, because format cells are function modules and are
    // never masked.
    masked.DrawFormatBits(FormatWord(level, mask));
    symbols[static_cast<std::size_t>(mask)] = masked.Modules();
  }
  return symbols;
}

TModuleGrid BuildSymbol(int version, TEcLevel level, std::span<const std::uint8_t> data_codewords,
                        int mask) {
  if (mask < 0 || mask >= kMaskCount) throw std::invalid_argument("mask out of range");
  // All masks are built and only one is kept.
  return BuildSymbolMasks(version, level, data_codewords)[static_cast<std::size_t>(mask)];
}

}  // namespace scan
