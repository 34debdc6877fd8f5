#include "scan/PastedCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "platform/rtl/MemoryBudget.h"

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

// A box blur `width` (odd) pixels wide along one line of `count` pixels,
// `stride` apart, from `from` into `to`; pixels beyond the ends repeat the
// end pixels.
void BoxLine(const std::uint8_t* from, std::uint8_t* to, int count, std::ptrdiff_t stride,
             int width) {
  const int radius = width / 2;
  auto at = [&](int n) { return static_cast<int>(from[std::clamp(n, 0, count - 1) * stride]); };
  int sum = 0;
  for (int n = -radius; n <= radius; ++n) sum += at(n);
  for (int n = 0; n < count; ++n) {
    to[n * stride] = static_cast<std::uint8_t>((sum + width / 2) / width);
    sum += at(n + radius + 1) - at(n - radius);
  }
}

// One box blur over the whole picture, rows then columns, in place.
void BoxBlur(render::TGreyPicture& picture, render::TGreyPicture& scratch, int width) {
  const int w = picture.Width();
  const int h = picture.Height();
  for (int y = 0; y < h; ++y) BoxLine(picture.Row(y), scratch.Row(y), w, 1, width);
  for (int x = 0; x < w; ++x) BoxLine(scratch.Row(0) + x, picture.Row(0) + x, h, w, width);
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

render::TGreyPicture CameraView(render::TGreyPicture screen, int font_size) {
  if (screen.Width() == 0 || screen.Height() == 0) return screen;
  render::TGreyPicture scratch(screen.Width(), screen.Height(), 255, screen.Budget());
  for (int width : BoxWidthsFor(font_size / 3.0)) BoxBlur(screen, scratch, width);
  return screen;
}

bool ReadsAsPasted(const TModuleGrid& modules, const TPasteTarget& target,
                   const TExpectedCode& expected) {
  render::TGreyPicture screen = render::RasterizeText(*target.font, TextRows(modules, target),
                                                      target.style, rtl::ProcessBudget());
  const render::TGreyPicture seen = CameraView(std::move(screen), target.style.font_size);
  return DecodesAs(seen.Pixels().data(), seen.Width(), seen.Height(), expected);
}

std::optional<int> LargestReadingLineHeight(const std::function<bool(int)>& reads_at) {
  auto step = [](int k) { return kLowestTriedLineHeight + k * kLineHeightStep; };
  const int steps = (kHighestTriedLineHeight - kLowestTriedLineHeight) / kLineHeightStep;
  std::map<int, bool> tried;
  auto reads = [&](int k) {
    auto found = tried.find(k);
    return found != tried.end() ? found->second : (tried[k] = reads_at(step(k)));
  };

  // Bisection for where reading ends, as if it read at every height below
  // one that reads...
  int low = 0;
  int high = steps;
  if (!reads(low)) return std::nullopt;
  if (reads(high)) {
    low = high;
  } else {
    while (high - low > 1) {  // reads at low, not at high
      const int middle = (low + high) / 2;
      (reads(middle) ? low : high) = middle;
    }
  }
  // ... which a decoder need not honour: a height counts only when every
  // height below it reads too, so the answer never hides a gap.
  for (int k = 1; k <= low; ++k) {
    if (!reads(k)) return step(k - 1);
  }
  return step(low);
}

TPastedVerdict CheckPasted(const TModuleGrid& modules, const TPasteTarget& target,
                           const TExpectedCode& expected) {
  TPastedVerdict verdict;
  verdict.largest_line_height = LargestReadingLineHeight([&](int hundredths) {
    const TPasteTarget at{target.font, AtLineHeight(target.style, hundredths), target.dark_glyph,
                          target.light_glyph};
    return ReadsAsPasted(modules, at, expected);
  });
  const std::optional<int> largest = verdict.largest_line_height;
  const double own = target.style.line_height * 100;
  if (largest && own <= *largest + 1e-9) {
    verdict.reads = true;  // within the stretch that reads
  } else {
    // Past the stretch that reads, or past every height tried: only a
    // height beyond them all can still read, and only on its own showing.
    verdict.reads = largest == kHighestTriedLineHeight && ReadsAsPasted(modules, target, expected);
  }
  return verdict;
}

}  // namespace scan
