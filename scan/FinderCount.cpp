#include "scan/FinderCount.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace scan {
namespace {

// Otsu's threshold over all pixels.
int WholeThreshold(std::span<const std::uint8_t> pixels) {
  // Four counts in turn: a picture mostly of one colour would otherwise wait
  // on each count before the next.
  std::array<std::array<std::uint32_t, 256>, 4> counts{};
  std::size_t i = 0;
  for (; i + 4 <= pixels.size(); i += 4) {
    ++counts[0][pixels[i]];
    ++counts[1][pixels[i + 1]];
    ++counts[2][pixels[i + 2]];
    ++counts[3][pixels[i + 3]];
  }
  for (; i < pixels.size(); ++i) ++counts[0][pixels[i]];
  std::array<double, 256> histogram{};
  for (std::size_t v = 0; v < 256; ++v) {
    histogram[v] = static_cast<double>(counts[0][v]) + counts[1][v] + counts[2][v] + counts[3][v];
  }
  double total = 0, sum = 0;
  for (std::size_t v = 0; v < 256; ++v)
    total += histogram[v], sum += static_cast<double>(v) * histogram[v];
  double weight_low = 0, sum_low = 0, best_variance = -1;
  int best = 128;
  for (std::size_t t = 0; t < 255; ++t) {
    weight_low += histogram[t];
    sum_low += static_cast<double>(t) * histogram[t];
    const double weight_high = total - weight_low;
    if (weight_low == 0 || weight_high == 0) continue;
    const double difference = sum_low / weight_low - (sum - sum_low) / weight_high;
    const double variance = weight_low * weight_high * difference * difference;
    if (variance > best_variance) best_variance = variance, best = static_cast<int>(t);
  }
  return best;
}

// Runs in the ratio 1:1:3:1:1, each within `tolerance` of a module (half
// of one as decoders accept).
bool FinderRatio(const int* runs, TFinderTolerance tolerance) {
  const int total = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
  // The blurred patterns are read through only from 2 px a module.
  if (total < (tolerance == TFinderTolerance::kAsDecoders ? 7 : 14)) return false;
  // In sevenths of a pixel, to stay in whole numbers.
  const int module = total;  // one module is total / 7 px, here 7 * that
  const int slack = tolerance == TFinderTolerance::kAsDecoders ? module / 2 : module * 3 / 4;
  return std::abs(7 * runs[0] - module) < slack && std::abs(7 * runs[1] - module) < slack &&
         std::abs(7 * runs[2] - 3 * module) < 3 * slack && std::abs(7 * runs[3] - module) < slack &&
         std::abs(7 * runs[4] - module) < slack;
}

struct TCandidate {
  int centre_x = 0;
  long long sum_x = 0;  // the centres of every row, for their mean
  int reach = 0;        // how far another row's centre may lie: a module
  int width = 0;        // the pattern's width across, in pixels
  int first_row = 0;
  int rows = 0;
};

// Patterns of one polarity: a row's match continues a candidate of the
// row before whose centre lies within a module, or starts a new one. Those
// seen on two rows or more are kept.
class TPatternTally {
 public:
  void Row(int y, const std::vector<std::array<int, 3>>& matches) {
    std::vector<TCandidate> next;
    std::size_t k = 0;
    for (const auto& [centre, reach, width] : matches) {
      while (k < open_.size() && open_[k].centre_x + open_[k].reach < centre) Close(open_[k++]);
      if (k < open_.size() && std::abs(open_[k].centre_x - centre) <= open_[k].reach) {
        TCandidate continued = open_[k++];
        continued.centre_x = centre;
        continued.sum_x += centre;
        ++continued.rows;
        next.push_back(continued);
      } else {
        next.push_back({centre, centre, reach, width, y, 1});
      }
    }
    while (k < open_.size()) Close(open_[k++]);
    open_ = std::move(next);
  }
  std::vector<TCandidate> Finish() {
    for (const TCandidate& candidate : open_) Close(candidate);
    open_.clear();
    return std::move(kept_);
  }

 private:
  void Close(const TCandidate& candidate) {
    if (candidate.rows >= 2) kept_.push_back(candidate);
  }

  std::vector<TCandidate> open_;  // seen on the row before, by centre
  std::vector<TCandidate> kept_;
};

// Along a line from (x, y) in steps of (dx, dy): whether the pixel k steps
// on has the pattern's first colour; none outside the picture.
struct TLine {
  std::span<const std::uint8_t> pixels;
  int width, height, threshold, x, y, dx, dy;
  bool dark_first;

  std::optional<bool> operator()(int k) const {
    const int px = x + k * dx, py = y + k * dy;
    if (px < 0 || py < 0 || px >= width || py >= height) return std::nullopt;
    return (pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(px)] <= threshold) == dark_first;
  }
};

// Whether the line through a candidate's centre in direction (dx, dy)
// shows the same pattern, about as long as the pattern is wide (a diagonal
// step being 1.41 px): the decoder's own cross-checks, which noise and text
// mostly fail.
bool Crosses(std::span<const std::uint8_t> pixels, int width, int height, int threshold,
             const TCandidate& candidate, bool dark_first, int dx, int dy,
             TFinderTolerance tolerance) {
  const int x = candidate.centre_x;
  const int y = candidate.first_row + candidate.rows / 2;
  const TLine dark{pixels, width, height, threshold, x, y, dx, dy, dark_first};
  const int most = 2 * candidate.width;  // a run longer than this is no part of it
  // The centre run, then two runs to either side of it.
  std::array<int, 5> runs{};
  int back = 0, ahead = 0;
  while (dark(back - 1).value_or(false) && -back < most) --back;
  while (dark(ahead + 1).value_or(false) && ahead < most) ++ahead;
  runs[2] = ahead - back + 1;
  for (int side : {-1, 1}) {
    int at = side < 0 ? back : ahead;
    for (int k = 0; k < 2; ++k) {
      const bool want_dark = k == 1;
      int length = 0;
      while (length < most && dark(at + side) == std::optional<bool>(want_dark)) {
        at += side;
        ++length;
      }
      if (length == 0) return false;
      runs[side < 0 ? static_cast<std::size_t>(1 - k) : static_cast<std::size_t>(3 + k)] = length;
    }
  }
  const int steps = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
  const int across = dx != 0 && dy != 0 ? candidate.width * 5 / 7 : candidate.width;
  return FinderRatio(runs.data(), tolerance) && 2 * steps >= across && steps <= 2 * across;
}

bool LooksLikeAFinder(std::span<const std::uint8_t> pixels, int width, int height, int threshold,
                      const TCandidate& candidate, bool dark_first, TFinderTolerance tolerance) {
  const int x = candidate.centre_x;
  const int y = candidate.first_row + candidate.rows / 2;
  const bool centre_dark = (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)] <= threshold) == dark_first;
  return centre_dark &&
         Crosses(pixels, width, height, threshold, candidate, dark_first, 0, 1, tolerance) &&
         Crosses(pixels, width, height, threshold, candidate, dark_first, 1, 1, tolerance);
}

// The middle run's first and last pixel along (dx, dy) from (x, y), which
// lies in it, and the whole pattern's length there.
struct TRunSpan {
  int back = 0;
  int ahead = 0;
  int length = 0;
};

TRunSpan SpanThrough(std::span<const std::uint8_t> pixels, int width, int height, int threshold,
                     int x, int y, int dx, int dy, bool dark_first, int most) {
  const TLine dark{pixels, width, height, threshold, x, y, dx, dy, dark_first};
  TRunSpan span;
  while (dark(span.back - 1).value_or(false) && -span.back < most) --span.back;
  while (dark(span.ahead + 1).value_or(false) && span.ahead < most) ++span.ahead;
  int first = span.back, last = span.ahead;
  // Out through the light ring and the dark one, on either side.
  for (int k = 0; k < 2; ++k) {
    const std::optional<bool> want(k == 1);
    while (last - span.ahead < most && dark(last + 1) == want) ++last;
    while (span.back - first < most && dark(first - 1) == want) --first;
  }
  span.length = last - first + 1;
  return span;
}

// The candidates that look like a finder, dark on light first.
std::array<std::vector<TCandidate>, 2> Candidates(std::span<const std::uint8_t> pixels, int width,
                                                  int height, int threshold,
                                                  TFinderTolerance tolerance) {
  std::array<TPatternTally, 2> tallies;  // dark on light, light on dark
  std::vector<int> runs, starts;
  std::array<std::vector<std::array<int, 3>>, 2> matches;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    runs.clear();
    starts.clear();
    const bool dark_first = row[0] <= threshold;
    bool dark = dark_first;
    int start = 0;
    for (int x = 1; x <= width; ++x) {
      if (x == width || (row[x] <= threshold) != dark) {
        runs.push_back(x - start);
        starts.push_back(start);
        start = x;
        dark = !dark;
      }
    }
    matches[0].clear();
    matches[1].clear();
    for (std::size_t i = 0; i + 5 <= runs.size(); ++i) {
      if (!FinderRatio(runs.data() + i, tolerance)) continue;
      // Run i is dark when i has the first run's parity and it was dark.
      const bool first_dark = (i % 2 == 0) == dark_first;
      const int total = runs[i] + runs[i + 1] + runs[i + 2] + runs[i + 3] + runs[i + 4];
      const int centre = starts[i + 2] + runs[i + 2] / 2;
      matches[first_dark ? 0 : 1].push_back({centre, total / 7 + 1, total});
    }
    tallies[0].Row(y, matches[0]);
    tallies[1].Row(y, matches[1]);
  }
  std::array<std::vector<TCandidate>, 2> alike;
  for (std::size_t polarity = 0; polarity < 2; ++polarity) {
    for (const TCandidate& candidate : tallies[polarity].Finish()) {
      if (LooksLikeAFinder(pixels, width, height, threshold, candidate, polarity == 0, tolerance)) {
        alike[polarity].push_back(candidate);
      }
    }
  }
  return alike;
}

}  // namespace

TFinderPatterns FindFinderPatterns(std::span<const std::uint8_t> pixels, int width, int height,
                                   TFinderTolerance tolerance) {
  TFinderPatterns found;
  if (width <= 0 || height <= 0) return found;
  const int threshold = WholeThreshold(pixels);
  const auto candidates = Candidates(pixels, width, height, threshold, tolerance);
  for (std::size_t polarity = 0; polarity < 2; ++polarity) {
    const bool dark_first = polarity == 0;
    for (const TCandidate& candidate : candidates[polarity]) {
      // The rows' mean centre, then the middle of the centre run down that
      // column and across the row through its middle.
      const int most = 2 * candidate.width;
      const int x = static_cast<int>(candidate.sum_x / candidate.rows);
      const int y0 = candidate.first_row + candidate.rows / 2;
      const TRunSpan down =
          SpanThrough(pixels, width, height, threshold, x, y0, 0, 1, dark_first, most);
      const double y = y0 + (down.back + down.ahead + 1) / 2.0;
      const int row = std::clamp(static_cast<int>(y), 0, height - 1);
      const TRunSpan across =
          SpanThrough(pixels, width, height, threshold, x, row, 1, 0, dark_first, most);
      const double module = (across.length + down.length) / 14.0;
      found.by_polarity[polarity].push_back(
          {x + (across.back + across.ahead + 1) / 2.0, y, module});
    }
  }
  return found;
}

int CountFinderPatterns(std::span<const std::uint8_t> pixels, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const auto candidates =
      Candidates(pixels, width, height, WholeThreshold(pixels), TFinderTolerance::kAsDecoders);
  return static_cast<int>(std::max(candidates[0].size(), candidates[1].size()));
}

}  // namespace scan
