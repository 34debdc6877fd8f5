#include "scan/PastedCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <future>

#include "platform/rtl/MemoryBudget.h"
#include "render/GlyphChoice.h"

namespace scan {
namespace {

// Widths of three box blurs whose sum is close to a Gaussian of `sigma`
// (W. Wells, 1986; the widths as Kovesi gives them): three passes of a box
// are within a few percent of the Gaussian, at a cost that does not grow with
// sigma.
std::array<int, 3> BoxWidthsFor(double sigma) {
  constexpr int kPasses = 3;
  const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double lower_passes =
      (12 * sigma * sigma - kPasses * lower * lower - 4 * kPasses * lower - 3 * kPasses) /
      (-4.0 * lower - 4);
  const long m = std::lround(lower_passes);
  std::array<int, 3> widths{};
  for (int pass = 0; pass < kPasses; ++pass)
    widths[static_cast<std::size_t>(pass)] = pass < m ? lower : upper;
  return widths;
}

// A sum of `width` pixels as their mean: a multiplication in place of a
// division, which costs many times more for every pixel of every pass.
class TMean {
 public:
  explicit TMean(int width)
      : multiplier_(((1u << kShift) + static_cast<std::uint32_t>(width) / 2) /
                    static_cast<std::uint32_t>(width)) {}
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, (sum * multiplier_ + kHalf) >> kShift));
  }

 private:
  static constexpr int kShift = 16;
  static constexpr std::uint32_t kHalf = 1u << (kShift - 1);
  std::uint32_t multiplier_;
};

// Sums are kept in 16 bits where a box's sum fits them, as at every font
// size allowed: twice as many fit a vector register. Running totals may
// wrap; the difference of two is still the box's exact sum.
bool SumsFitSixteenBits(int width) { return 255L * width <= 0xFFFF; }

// A box blur `width` (odd) pixels wide along each row of `from`, into `to`;
// pixels beyond the ends repeat the end pixels. Each mean is the difference
// of two running totals, so the work per pixel does not grow with the width.
template <class TSum>
void BoxRows(const render::TGreyPicture& from, render::TGreyPicture& to, int width, int first,
             int end) {
  const int radius = width / 2;
  const TMean mean(width);
  const int w = from.Width();
  std::vector<TSum> totals(static_cast<std::size_t>(w + 2 * radius + 1));
  for (int y = first; y < end; ++y) {
    const std::uint8_t* in = from.Row(y);
    TSum total = 0;
    TSum* next = totals.data();
    *next++ = 0;
    for (int x = -radius; x < 0; ++x) *next++ = total = static_cast<TSum>(total + in[0]);
    for (int x = 0; x < w; ++x) *next++ = total = static_cast<TSum>(total + in[x]);
    for (int x = 0; x < radius; ++x) *next++ = total = static_cast<TSum>(total + in[w - 1]);
    std::uint8_t* out = to.Row(y);
    const TSum* low = totals.data();
    const TSum* high = totals.data() + width;
    for (int x = 0; x < w; ++x) out[x] = mean(static_cast<TSum>(high[x] - low[x]));
  }
}

// The same down each column, a row at a time: the sums of every column move
// down together, so memory is read in order.
template <class TSum>
void BoxColumns(const render::TGreyPicture& from, render::TGreyPicture& to, int width, int first,
                int end) {
  const int radius = width / 2;
  const TMean mean(width);
  const int h = from.Height();
  auto row = [&](int y) { return from.Row(std::clamp(y, 0, h - 1)) + first; };
  const int w = end - first;
  std::vector<TSum> sums(static_cast<std::size_t>(w), 0);
  TSum* sum = sums.data();
  for (int y = -radius; y <= radius; ++y) {
    const std::uint8_t* in = row(y);
    for (int x = 0; x < w; ++x) sum[x] = static_cast<TSum>(sum[x] + in[x]);
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = to.Row(y) + first;
    const std::uint8_t* entering = row(y + radius + 1);
    const std::uint8_t* leaving = row(y - radius);
    for (int x = 0; x < w; ++x) {
      out[x] = mean(sum[x]);
      sum[x] = static_cast<TSum>(sum[x] + entering[x] - leaving[x]);
    }
  }
}

// Pictures from this many pixels are blurred in two halves side by side:
// a text picture of a large code takes the camera's blur longer than the
// decoder takes to read it.
constexpr std::int64_t kLeastPixelsToSplit = 1 << 18;

// `pass(first, end)` over [0, end), in two halves side by side where
// `split`.
template <class TPass>
void InHalves(bool split, int end, const TPass& pass) {
  if (!split) return pass(0, end);
  auto second = std::async(std::launch::async, pass, end / 2, end);
  pass(0, end / 2);
  second.get();
}

template <class TSum>
void BoxBlur(render::TGreyPicture& screen, render::TGreyPicture& scratch, int width) {
  const bool split =
      static_cast<std::int64_t>(screen.Width()) * screen.Height() >= kLeastPixelsToSplit;
  InHalves(split, screen.Height(),
           [&](int first, int end) { BoxRows<TSum>(screen, scratch, width, first, end); });
  InHalves(split, screen.Width(),
           [&](int first, int end) { BoxColumns<TSum>(scratch, screen, width, first, end); });
}

render::TTextStyle AtLineHeight(render::TTextStyle style, int hundredths) {
  style.line_height = hundredths / 100.0;
  return style;
}

}  // namespace

std::vector<std::u32string> TextRows(const TModuleGrid& modules, const TPasteTarget& target) {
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

namespace {

// The camera's blur of `screen`, in place, `scratch` taking its size.
void Blur(render::TGreyPicture& screen, render::TGreyPicture& scratch, double font_size) {
  if (screen.Width() == 0 || screen.Height() == 0) return;
  scratch.Reshape(screen.Width(), screen.Height());
  for (int width : BoxWidthsFor(font_size / 3.0)) {
    if (SumsFitSixteenBits(width)) {
      BoxBlur<std::uint16_t>(screen, scratch, width);
    } else {
      BoxBlur<std::uint32_t>(screen, scratch, width);
    }
  }
}

// Heights read at once, each on a thread of its own, while the next is
// drawn: drawing and reading take about as long, and each is one thread's
// work.
constexpr int kChecksAtOnce = 2;
constexpr int kPicturesInTurn = kChecksAtOnce + 1;

// Draws text at one line height after another and reads it, its pictures
// kept from one to the next: fresh pages cost more than the work done on
// them. The pictures take turns, so that one is drawn while the decoder
// reads the others.
class TPastedReader {
 public:
  TPastedReader(const TModuleGrid& modules, const TPasteTarget& target)
      : rows_(TextRows(modules, target)),
        // The narrower glyph sets the columns' pitch where they differ.
        module_width_(std::min(
            render::MeasureGlyph(*target.font, target.dark_glyph, target.style.font_size).advance,
            render::MeasureGlyph(*target.font, target.light_glyph, target.style.font_size)
                .advance)),
        screens_{render::TGreyPicture(0, 0, 255, rtl::ProcessBudget()),
                 render::TGreyPicture(0, 0, 255, rtl::ProcessBudget()),
                 render::TGreyPicture(0, 0, 255, rtl::ProcessBudget())},
        scratch_(0, 0, 255, rtl::ProcessBudget()) {}

  // The camera's view of the text at `target`, into picture `turn`.
  // Uses the font: one thread at a time.
  void See(const TPasteTarget& target, int turn) {
    if (TooTall(target)) return;
    render::TGreyPicture& screen = screens_[static_cast<std::size_t>(turn)];
    render::RasterizeTextInto(*target.font, rows_, target.style, screen);
    Blur(screen, scratch_, target.style.font_size);
  }

  // Whether picture `turn`, as See drew it at `target`, decodes as expected.
  bool Decodes(const TPasteTarget& target, int turn, const TExpectedCode& expected) const {
    if (TooTall(target)) return false;
    const render::TGreyPicture& screen = screens_[static_cast<std::size_t>(turn)];
    return DecodesAs(screen.Pixels().data(), screen.Width(), screen.Height(), expected);
  }

  bool Reads(const TPasteTarget& target, const TExpectedCode& expected) {
    See(target, 0);
    return Decodes(target, 0, expected);
  }

 private:
  bool TooTall(const TPasteTarget& target) const {
    return target.style.line_height > kTallestReadableModule * module_width_ + 1e-9;
  }

  std::vector<std::u32string> rows_;
  double module_width_;  // in ems
  std::array<render::TGreyPicture, kPicturesInTurn> screens_;
  render::TGreyPicture scratch_;
};

}  // namespace

render::TGreyPicture CameraView(render::TGreyPicture screen, double font_size) {
  render::TGreyPicture scratch(0, 0, 255, screen.Budget());
  Blur(screen, scratch, font_size);
  return screen;
}

bool ReadsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                   const TExpectedCode& expected) {
  return TPastedReader(modules, target).Reads(target, expected);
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
                           const TExpectedCode& expected) {
  TPastedReader reader(modules, target);
  TPastedVerdict verdict;
  auto at = [&target](int hundredths) {
    return TPasteTarget{target.font, AtLineHeight(target.style, hundredths), target.dark_glyph,
                        target.light_glyph};
  };
  auto turn = [](int hundredths) { return hundredths / kLineHeightStep % kPicturesInTurn; };
  verdict.largest_line_height = LargestReadingLineHeight(
      [&](int hundredths) { reader.See(at(hundredths), turn(hundredths)); },
      [&](int hundredths) { return reader.Decodes(at(hundredths), turn(hundredths), expected); },
      kChecksAtOnce);
  const std::optional<int> largest = verdict.largest_line_height;
  const double own = target.style.line_height * 100;
  if (largest && own <= *largest + 1e-9) {
    verdict.reads = true;  // within the stretch that reads
  } else {
    // Past the stretch that reads, or past every height tried: only a
    // height beyond them all can still read, and only on its own showing.
    verdict.reads = largest == kHighestTriedLineHeight && reader.Reads(target, expected);
  }
  return verdict;
}

}  // namespace scan
