#include "scan/PastedCheck.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <future>
#include <vector>

#include "grid/HalfBlocks.h"
#include "platform/rtl/MemoryBudget.h"
#include "scan/ProcessCores.h"

namespace scan {
namespace {

constexpr std::size_t kDecoders = kPanelDecoders.size();

std::vector<std::u32string> HalfBlockRows(const TModuleGrid& modules, bool inverted) {
  const int size = modules.Size();
  std::vector<std::u32string> rows;
  rows.reserve(static_cast<std::size_t>((size + 1) / 2));
  auto ink = [&](int x, int y) { return y < size && modules.Dark(x, y) != inverted; };
  for (int y = 0; y < size; y += 2) {
    std::u32string& row = rows.emplace_back();
    row.reserve(static_cast<std::size_t>(size));
    for (int x = 0; x < size; ++x) {
      row += grid::HalfBlockOf(ink(x, y), ink(x, y + 1));
    }
  }
  return rows;
}

// The text drawn at one line height, and what each camera distance sees
// of it, with a module's size there.
struct TSeenText {
  std::array<render::TGreyPicture, kDistances> pictures;
  std::array<TModulePitch, kDistances> pitches{};

  TSeenText()
      : pictures{render::TGreyPicture(0, 0, 255, rtl::ProcessBudget()),
                 render::TGreyPicture(0, 0, 255, rtl::ProcessBudget()),
                 render::TGreyPicture(0, 0, 255, rtl::ProcessBudget())} {}

  bool Reads(TPanelDecoder decoder, std::size_t distance, const TExpectedCode& expected) const {
    const render::TGreyPicture& seen = pictures[distance];
    return PanelDecoderReads(decoder, seen.Pixels().data(), seen.Width(), seen.Height(), expected,
                             pitches[distance]);
  }
};

// Draws text at one line height after another and shows it to the camera
// at each distance, its pictures kept from one to the next: fresh pages
// cost more than the work done on them.
class TPastedReader {
 public:
  TPastedReader(const TModuleGrid& modules, const TPasteTarget& target, std::size_t turns)
      : target_(target),
        modules_across_(modules.Size()),
        rows_(TextRows(modules, target)),
        sharp_(0, 0, 255, rtl::ProcessBudget()),
        base_(0, 0, 255, rtl::ProcessBudget()),
        scratch_(0, 0, 255, rtl::ProcessBudget()),
        seen_(turns) {}

  // The text at `line_height` (none: the target's own, `normal` worked out
  // as the destination does), as each distance sees it, into set `turn`.
  // Uses the font: one thread at a time.
  const TSeenText& See(std::optional<double> line_height, std::size_t turn) {
    render::TTextStyle style = target_.style;
    if (line_height) {
      style.line_height = *line_height;
      style.normal_line_height = false;
    }
    const render::TTextGeometry drawn =
        render::RasterizeTextInto(*target_.font, rows_, style, sharp_);
    line_height_ = drawn.line_height;
    // A half block is two modules high.
    const double module_rows = target_.shape == TTextShape::kHalfBlocks ? 2 : 1;
    const TModulePitch module{drawn.widest_row / std::max(1, modules_across_),
                              drawn.line_pitch / module_rows};
    TSeenText& seen = seen_[turn];
    const std::array<double, kDistances> scales =
        SeeFromEveryDistance(sharp_, module.across, seen.pictures, base_, scratch_);
    for (std::size_t d = 0; d < kDistances; ++d) {
      seen.pitches[d] = {module.across * scales[d], module.down * scales[d]};
    }
    return seen;
  }

  const TSeenText& Seen(std::size_t turn) const { return seen_[turn]; }
  // The line height the last drawing used, as a factor of the size.
  double LineHeight() const { return line_height_; }

 private:
  TPasteTarget target_;
  int modules_across_;
  double line_height_ = 1.0;
  std::vector<std::u32string> rows_;
  render::TGreyPicture sharp_;
  render::TGreyPicture base_;
  render::TGreyPicture scratch_;
  std::vector<TSeenText> seen_;
};

// One decoder at one distance.
struct TTry {
  std::size_t decoder;
  std::size_t distance;
  bool operator==(const TTry&) const = default;
};

// Decoders by what they cost: WeChat's engine takes longest, and longest of
// all where it finds nothing; zxing-cpp the least.
constexpr std::array<std::size_t, kDecoders> kSlowestFirst{1, 2, 0};
constexpr std::array<std::size_t, kDecoders> kQuickestFirst{0, 2, 1};

// Every decoder at every distance. Where every answer is wanted, the slowest
// first, so that the last to finish are short; where the first that reads
// will do (the line heights' search), the quickest first, farthest first,
// so that one may read before the slow ones start. The search leaves out
// the near camera, whose picture is the largest and the slowest to find
// nothing in: a height read only from near goes unclaimed.
template <bool kEveryAnswer>
constexpr auto kTries = [] {
  constexpr std::size_t kFirst = kEveryAnswer ? 0 : 1;
  std::array<TTry, kDecoders*(kDistances - kFirst)> tries{};
  std::size_t n = 0;
  for (std::size_t k : kEveryAnswer ? kSlowestFirst : kQuickestFirst) {
    for (std::size_t d = kDistances; d-- > kFirst;) tries[n++] = {k, d};
  }
  return tries;
}();

// `run(t)` for each try, on as many threads as the process may use at once
// (at least two: the decoders wait on memory as much as on a core), each
// taking the next try as it is free, until `stop()` says enough.
template <class TTries, class TRun, class TStop>
void RunTries(const TTries& tries, const TRun& run, const TStop& stop) {
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t t; !stop() && (t = next.fetch_add(1)) < tries.size();) run(tries[t]);
  };
  const std::size_t threads = std::clamp<std::size_t>(CoresToRunOn(), 2, tries.size());
  std::vector<std::future<void>> others;
  for (std::size_t k = 1; k < threads; ++k)
    others.push_back(std::async(std::launch::async, worker));
  std::exception_ptr failed;
  try {
    worker();
  } catch (...) {
    failed = std::current_exception();
  }
  for (auto& other : others) {
    try {
      other.get();
    } catch (...) {
      if (!failed) failed = std::current_exception();
    }
  }
  if (failed) std::rethrow_exception(failed);
}

TReadings ReadEverywhere(const TSeenText& seen, const TExpectedCode& expected) {
  TReadings readings{};
  RunTries(
      kTries<true>,
      [&](TTry t) {
        readings[t.decoder][t.distance] =
            seen.Reads(kPanelDecoders[t.decoder], t.distance, expected);
      },
      [] { return false; });
  return readings;
}

// Whether some decoder reads the text at some distance, and which, all
// stopping once one has: the try that read the last height goes first, as
// it most likely reads the next.
std::optional<TTry> FirstReading(const TSeenText& seen, const TExpectedCode& expected,
                                 std::optional<TTry> likely) {
  if (likely && seen.Reads(kPanelDecoders[likely->decoder], likely->distance, expected)) {
    return likely;
  }
  constexpr auto& kSearched = kTries<false>;
  std::atomic<bool> found{false};
  std::array<bool, kSearched.size()> read{};
  RunTries(
      kSearched,
      [&](TTry t) {
        if (likely && *likely == t) return;
        if (seen.Reads(kPanelDecoders[t.decoder], t.distance, expected)) {
          for (std::size_t n = 0; n < kSearched.size(); ++n) {
            if (kSearched[n] == t) read[n] = true;
          }
          found.store(true);
        }
      },
      [&] { return found.load(); });
  for (std::size_t n = 0; n < kSearched.size(); ++n) {
    if (read[n]) return kSearched[n];
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::u32string> TextRows(const TModuleGrid& modules, const TPasteTarget& target) {
  if (target.shape == TTextShape::kHalfBlocks) return HalfBlockRows(modules, target.inverted);
  std::vector<std::u32string> rows(static_cast<std::size_t>(modules.Size()));
  for (int y = 0; y < modules.Size(); ++y) {
    std::u32string& row = rows[static_cast<std::size_t>(y)];
    row.reserve(static_cast<std::size_t>(modules.Size()));
    for (int x = 0; x < modules.Size(); ++x) {
      row += modules.Dark(x, y) ? target.dark_glyph : target.light_glyph;
    }
  }
  return rows;
}

bool AnyReads(const TReadings& readings) {
  return std::any_of(readings.begin(), readings.end(), [](const auto& by_distance) {
    return std::find(by_distance.begin(), by_distance.end(), true) != by_distance.end();
  });
}

TReadings ReadingsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                           const TExpectedCode& expected) {
  TPastedReader reader(modules, target, 1);
  return ReadEverywhere(reader.See(std::nullopt, 0), expected);
}

bool ReadsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                   const TExpectedCode& expected) {
  return AnyReads(ReadingsAsPasted(modules, target, expected));
}

std::optional<int> LargestReadingLineHeight(const std::function<void(int)>& prepare,
                                            const std::function<bool(int)>& check,
                                            int checks_at_once) {
  // Upwards from the lowest, to the first height that fails. A decoder can
  // read a height and fail a lower one, and a height counts only when every
  // height below it reads: each of those has to be tried anyway, so a
  // bisection would only add decodes above the answer.
  // The lowest alone: most texts that fail, fail there, and work begun on
  // the heights above it would only be waited for.
  prepare(kLowestTriedLineHeight);
  if (!check(kLowestTriedLineHeight)) return std::nullopt;
  std::optional<int> largest = kLowestTriedLineHeight;

  std::deque<std::pair<int, std::future<bool>>> checking;  // oldest first
  std::optional<int> prepared;
  int next = kLowestTriedLineHeight + kLineHeightStep;
  auto prepare_next = [&] {
    if (prepared || next > kHighestTriedLineHeight) return;
    prepare(next);
    prepared = next;
    next += kLineHeightStep;
  };
  auto check_prepared = [&] {
    if (!prepared) return;
    checking.emplace_back(*prepared, std::async(std::launch::async, check, *prepared));
    prepared.reset();
  };
  prepare_next();
  check_prepared();
  while (!checking.empty()) {
    prepare_next();  // while the heights below it are read
    if (prepared && static_cast<int>(checking.size()) < checks_at_once) {
      check_prepared();
      continue;
    }
    auto [height, reads] = std::move(checking.front());
    checking.pop_front();
    if (!reads.get()) break;  // those still being read finish unheeded
    largest = height;
    check_prepared();
  }
  return largest;
}

std::optional<int> LargestReadingLineHeight(const std::function<bool(int)>& reads_at) {
  return LargestReadingLineHeight([](int) {}, reads_at, 1);
}

TPastedVerdict CheckPasted(const TModuleGrid& modules, const TPasteTarget& target,
                           const TExpectedCode& expected, bool search) {
  // Two sets of pictures in turn: one height is drawn while the last is read.
  constexpr std::size_t kTurns = 2;
  TPastedReader reader(modules, target, kTurns);
  TPastedVerdict verdict;
  verdict.readings = ReadEverywhere(reader.See(std::nullopt, 0), expected);
  verdict.line_height = reader.LineHeight();
  verdict.reads = AnyReads(verdict.readings);
  // A terminal's rows are its cells, and rich text carries its own height.
  const render::TDestinationRules& rules = render::RulesOf(target.style.destination);
  if (!search || rules.cell_rows || rules.fixed_line_height != 0) return verdict;

  verdict.searched = true;
  auto turn = [](int hundredths) {
    return static_cast<std::size_t>(hundredths / kLineHeightStep) % kTurns;
  };
  // The quickest reading at the target's own height goes first at the
  // lowest.
  std::optional<TTry> last;
  for (const TTry& t : kTries<false>) {
    if (verdict.readings[t.decoder][t.distance]) {
      last = t;
      break;
    }
  }
  verdict.largest_line_height = LargestReadingLineHeight(
      [&](int hundredths) { reader.See(hundredths / 100.0, turn(hundredths)); },
      [&](int hundredths) {
        const auto reading = FirstReading(reader.Seen(turn(hundredths)), expected, last);
        if (reading) last = reading;
        return reading.has_value();
      },
      1);
  if (verdict.largest_line_height) verdict.read_at_largest = kPanelDecoders[last->decoder];
  return verdict;
}

}  // namespace scan
