#include "scan/Rebuild.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>
#include <vector>

#include "scan/MicroSymbol.h"
#include "scan/QrSymbol.h"

namespace scan {
namespace {

constexpr int kCorrectableFormatErrors = 3;

// How far the best of several candidates must lead the next to be decided:
// a twentieth of the modules compared, and never fewer than four.
int ClearMargin(int modules_compared) { return std::max(4, modules_compared / 20); }

// Modules of `a` and `b` that differ, leaving out those `skip` marks.
int CountDifferencesOutside(const TModuleGrid& a, const TModuleGrid& b, const TModuleGrid& skip) {
  int differences = 0;
  for (int y = 0; y < a.Size(); ++y) {
    for (int x = 0; x < a.Size(); ++x) {
      if (!skip.Dark(x, y) && a.Dark(x, y) != b.Dark(x, y)) ++differences;
    }
  }
  return differences;
}

// What a code's symbol can be before its mask is known: the symbol under each
// mask, the modules no codeword reaches, and where the format information
// lies with the word each mask gives it.
struct TSymbolChoices {
  std::vector<TModuleGrid> symbols;  // index = mask
  TModuleGrid remainder;
  std::vector<std::array<TCell, kFormatBits>> format_copies;
  std::vector<int> format_words;  // index = mask
};

std::optional<TSymbolChoices> ChoicesFor(const TFoundCode& code) {
  TSymbolChoices choices;
  try {
    if (code.micro) {
      const auto symbols = BuildMicroSymbolMasks(code.version, code.level, code.data_codewords);
      choices.symbols.assign(symbols.begin(), symbols.end());
      choices.remainder = MicroRemainderModules(code.version, code.level);
      choices.format_copies = {MicroFormatBitCells()};
      const int symbol_number = MicroLayout(code.version, code.level)->symbol_number;
      for (int mask = 0; mask < kMicroMaskCount; ++mask) {
        choices.format_words.push_back(MicroFormatWord(symbol_number, mask));
      }
    } else {
      const auto symbols = BuildSymbolMasks(code.version, code.level, code.data_codewords);
      choices.symbols.assign(symbols.begin(), symbols.end());
      choices.remainder = RemainderModules(code.version);
      const auto copies = FormatBitCells(code.size);
      choices.format_copies.assign(copies.begin(), copies.end());
      for (int mask = 0; mask < kMaskCount; ++mask) {
        choices.format_words.push_back(FormatWord(code.level, mask));
      }
    }
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // codewords that do not fit the version
  }
  return choices;
}

// The mask a copy of the format information names, if it is within the
// errors BCH(15, 5) corrects of one mask's word. The words are seven bits or
// more apart, so at most one is that close.
std::optional<int> MaskInFormatCopy(const TModuleGrid& unturned, const TSymbolChoices& choices,
                                    const std::array<TCell, kFormatBits>& cells) {
  unsigned read = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (unturned.Dark(cells[i].x, cells[i].y)) read |= 1u << i;
  }
  for (std::size_t mask = 0; mask < choices.format_words.size(); ++mask) {
    const auto word = static_cast<unsigned>(choices.format_words[mask]);
    if (std::popcount(read ^ word) <= kCorrectableFormatErrors) return static_cast<int>(mask);
  }
  return std::nullopt;
}

// The mask the copies name: one that some copy names and none contradicts.
std::optional<int> MaskInFormat(const TModuleGrid& unturned, const TSymbolChoices& choices) {
  std::optional<int> named;
  for (const auto& cells : choices.format_copies) {
    const std::optional<int> mask = MaskInFormatCopy(unturned, choices, cells);
    if (!mask) continue;
    if (named && *named != *mask) return std::nullopt;
    named = mask;
  }
  return named;
}

}  // namespace

TRebuildOutcome RebuildSymbol(const TFoundCode& code, const TSampledGrid& sample) {
  const int size = code.micro ? MicroSymbolSize(code.version) : SymbolSize(code.version);
  if (sample.modules.Size() != code.size || code.size != size) {
    return {std::nullopt, TUndecided::kSize};
  }
  const std::optional<TSymbolChoices> choices = ChoicesFor(code);
  if (!choices) return {std::nullopt, TUndecided::kSize};
  const TModuleGrid& remainder = choices->remainder;
  const std::size_t masks = choices->symbols.size();
  int remainder_count = 0;
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size; ++x) remainder_count += remainder.Dark(x, y) ? 1 : 0;
  }
  const int compared = code.size * code.size - remainder_count;

  // differences[orientation][mask], orientation = quarter turns * 2 + mirrored.
  std::array<std::vector<int>, 8> differences;
  std::array<TModuleGrid, 8> unturned;
  for (int index = 0; index < 8; ++index) {
    // Turning the sample back is the same work as turning all eight symbols
    // forward, done once instead of eight times.
    const TDihedral orientation{index / 2, index % 2 == 1};
    unturned[static_cast<std::size_t>(index)] = sample.modules.Transformed(Inverse(orientation));
    for (std::size_t mask = 0; mask < masks; ++mask) {
      differences[static_cast<std::size_t>(index)].push_back(CountDifferencesOutside(
          choices->symbols[mask], unturned[static_cast<std::size_t>(index)], remainder));
    }
  }

  std::array<int, 8> closest{};
  for (std::size_t index = 0; index < 8; ++index) {
    closest[index] = *std::min_element(differences[index].begin(), differences[index].end());
  }
  const auto best_orientation =
      static_cast<std::size_t>(std::min_element(closest.begin(), closest.end()) - closest.begin());
  for (std::size_t index = 0; index < 8; ++index) {
    if (index != best_orientation &&
        closest[index] - closest[best_orientation] < ClearMargin(compared)) {
      return {std::nullopt, TUndecided::kOrientation};
    }
  }

  const auto& by_mask = differences[best_orientation];
  const auto best_by_data =
      static_cast<int>(std::min_element(by_mask.begin(), by_mask.end()) - by_mask.begin());
  bool data_clear = true;
  for (int mask = 0; mask < static_cast<int>(masks); ++mask) {
    if (mask != best_by_data &&
        by_mask[static_cast<std::size_t>(mask)] - by_mask[static_cast<std::size_t>(best_by_data)] <
            ClearMargin(compared)) {
      data_clear = false;
    }
  }
  const std::optional<int> by_format = MaskInFormat(unturned[best_orientation], *choices);
  int mask;
  if (by_format && (!data_clear || *by_format == best_by_data)) {
    mask = *by_format;
  } else if (!by_format && data_clear) {
    mask = best_by_data;
  } else {
    return {std::nullopt, TUndecided::kMask};
  }

  const TDihedral orientation{static_cast<int>(best_orientation) / 2, best_orientation % 2 == 1};
  const TModuleGrid clear = sample.clear.Transformed(Inverse(orientation));
  TModuleGrid rebuilt = choices->symbols[static_cast<std::size_t>(mask)];
  const TModuleGrid& seen = unturned[best_orientation];
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size; ++x) {
      if (remainder.Dark(x, y) && clear.Dark(x, y)) rebuilt.SetDark(x, y, seen.Dark(x, y));
    }
  }

  TRebuiltSymbol symbol;
  symbol.modules = rebuilt.Transformed(orientation);
  symbol.orientation = orientation;
  symbol.mask = mask;
  symbol.corrected = by_mask[static_cast<std::size_t>(mask)];
  return {std::move(symbol), TUndecided::kNothing};
}

}  // namespace scan
