#include "scan/GridSampler.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

#include "scan/AlignmentOffsets.h"

namespace scan {
namespace {

// The projective map taking the unit square's corners (0,0), (1,0), (1,1),
// (0,1) to the four given points.
class TProjectiveMap {
 public:
  explicit TProjectiveMap(const std::array<TPoint, 4>& to) {
    const double x0 = to[0].x, y0 = to[0].y, x1 = to[1].x, y1 = to[1].y;
    const double x2 = to[2].x, y2 = to[2].y, x3 = to[3].x, y3 = to[3].y;
    const double sx = x0 - x1 + x2 - x3;
    const double sy = y0 - y1 + y2 - y3;
    if (sx == 0 && sy == 0) {
      a_ = x1 - x0, b_ = x3 - x0, c_ = x0;
      d_ = y1 - y0, e_ = y3 - y0, f_ = y0;
      g_ = 0, h_ = 0;
      return;
    }
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double denominator = dx1 * dy2 - dx2 * dy1;
    if (denominator == 0) throw std::invalid_argument("degenerate code corners");
    g_ = (sx * dy2 - dx2 * sy) / denominator;
    h_ = (dx1 * sy - sx * dy1) / denominator;
    a_ = x1 - x0 + g_ * x1, b_ = x3 - x0 + h_ * x3, c_ = x0;
    d_ = y1 - y0 + g_ * y1, e_ = y3 - y0 + h_ * y3, f_ = y0;
  }

  TPoint operator()(double u, double v) const {
    const double w = g_ * u + h_ * v + 1;
    return {(a_ * u + b_ * v + c_) / w, (d_ * u + e_ * v + f_) / w};
  }

 private:
  double a_, b_, c_, d_, e_, f_, g_, h_;
};

int LuminanceAt(const graphics::TBitmap& picture, TPoint point) {
  const double x = std::floor(point.x);
  const double y = std::floor(point.y);
  if (!(x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height())) return 255;
  return LuminanceOf(picture.Pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
}

int LuminanceAt(const TLuminancePicture& picture, TPoint point) {
  const double x = std::floor(point.x);
  const double y = std::floor(point.y);
  if (!(x >= 0 && y >= 0 && x < picture.width && y < picture.height)) return 255;
  return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)];
}

// A split of values into a darker and a lighter class.
struct TSplit {
  double threshold = 128;  // midway between the class means
  double separation = 0;   // lighter mean less darker mean
};

// Otsu's split of `sorted` (ascending), moved to the midpoint between the
// means of the two classes it separates: on a picture of pure black and white
// Otsu's own choice is 0, right at the dark class.
TSplit MidpointSplit(std::span<const int> sorted) {
  const std::size_t n = sorted.size();
  if (n == 0 || sorted.front() == sorted.back()) return {};
  double total = 0;
  for (int value : sorted) total += value;
  double best_variance = -1, best_low = 0, best_high = 0;
  double sum_low = 0;
  for (std::size_t k = 1; k < n; ++k) {
    sum_low += sorted[k - 1];
    if (sorted[k] == sorted[k - 1]) continue;  // splits fall between distinct values
    const double weight_low = static_cast<double>(k);
    const double weight_high = static_cast<double>(n - k);
    const double mean_low = sum_low / weight_low;
    const double mean_high = (total - sum_low) / weight_high;
    const double variance =
        weight_low * weight_high * (mean_high - mean_low) * (mean_high - mean_low);
    if (variance > best_variance)
      best_variance = variance, best_low = mean_low, best_high = mean_high;
  }
  return {(best_low + best_high) / 2, best_high - best_low};
}

// Modules this many to either side make the neighbourhood a module's own
// threshold comes from: wide enough to hold both colours nearly always,
// narrow enough that a shadow or a gradient is close to even across it.
constexpr int kNeighbourhood = 3;

// Each module's threshold from its neighbourhood, so uneven light (a shadow
// across half the code, a spotlight) moves it with the light. A neighbourhood
// of one colour, or with too little contrast to tell two, takes the mean
// threshold of its neighbours that have one, or failing that the whole grid's.
std::vector<TSplit> LocalSplits(const std::vector<int>& values, int size, TSplit whole) {
  const double least_separation = std::max(24.0, whole.separation / 4);
  std::vector<TSplit> splits(values.size());
  std::vector<char> known(values.size(), 0);
  std::vector<int> window;
  auto at = [size](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
           static_cast<std::size_t>(x);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      window.clear();
      for (int wy = std::max(0, y - kNeighbourhood); wy <= std::min(size - 1, y + kNeighbourhood);
           ++wy) {
        for (int wx = std::max(0, x - kNeighbourhood); wx <= std::min(size - 1, x + kNeighbourhood);
             ++wx) {
          window.push_back(values[at(wx, wy)]);
        }
      }
      std::sort(window.begin(), window.end());
      const TSplit split = MidpointSplit(window);
      if (split.separation >= least_separation) splits[at(x, y)] = split, known[at(x, y)] = 1;
    }
  }
  std::vector<TSplit> filled = splits;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (known[at(x, y)]) continue;
      double threshold_sum = 0, separation_sum = 0;
      int count = 0;
      const int reach = 2 * kNeighbourhood;
      for (int wy = std::max(0, y - reach); wy <= std::min(size - 1, y + reach); ++wy) {
        for (int wx = std::max(0, x - reach); wx <= std::min(size - 1, x + reach); ++wx) {
          if (!known[at(wx, wy)]) continue;
          threshold_sum += splits[at(wx, wy)].threshold;
          separation_sum += splits[at(wx, wy)].separation;
          ++count;
        }
      }
      filled[at(x, y)] = count > 0 ? TSplit{threshold_sum / count, separation_sum / count} : whole;
    }
  }
  return filled;
}

}  // namespace

std::array<TPoint, 4> PictureFrame(const std::array<TPoint, 4>& symbol_corners) {
  std::array<TPoint, 4> best = symbol_corners;
  double best_score = -1e300;
  for (int reversed = 0; reversed < 2; ++reversed) {
    for (std::size_t start = 0; start < 4; ++start) {
      std::array<TPoint, 4> frame;
      for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t index = reversed ? (start + 4 - k) % 4 : (start + k) % 4;
        frame[k] = symbol_corners[index];
      }
      // How nearly the frame's top edge runs right and its left edge down.
      const double ax = frame[1].x - frame[0].x, ay = frame[1].y - frame[0].y;
      const double bx = frame[3].x - frame[0].x, by = frame[3].y - frame[0].y;
      const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
      if (a == 0 || b == 0) continue;
      const double score = ax / a + by / b;
      if (score > best_score) best_score = score, best = frame;
    }
  }
  return best;
}

namespace {

// Each cell's luminance at its centre moved by `offsets`, or the mean over
// its middle when cells are 3 px or more: there the middle 3 x 3 points a
// third of a cell apart cover its centre and stay clear of the blurred edges.
template <typename Picture>
std::vector<int> CellValues(const Picture& picture, const TProjectiveMap& map, int size,
                            bool average, const TModuleOffsets& offsets) {
  const double spread = 1.0 / 3;
  std::vector<int> values(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const TModuleOffsets::TOffset offset = offsets.At(x + 0.5, y + 0.5);
      const double u = (x + 0.5 + offset.x) / size;
      const double v = (y + 0.5 + offset.y) / size;
      int value;
      if (average) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            sum += LuminanceAt(picture, map(u + dx * spread / size, v + dy * spread / size));
          }
        }
        value = (sum + 4) / 9;
      } else {
        value = LuminanceAt(picture, map(u, v));
      }
      values[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
             static_cast<std::size_t>(x)] = value;
    }
  }
  return values;
}

// Dark or light, and clearly so, by each cell's local threshold; `whole`
// gets the split of all of them.
TSampledGrid Classify(const std::vector<int>& values, int size, bool light_on_dark, TSplit& whole) {
  std::vector<int> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  whole = MidpointSplit(sorted);
  const std::vector<TSplit> splits = LocalSplits(values, size, whole);
  TSampledGrid sampled{TModuleGrid(size), TModuleGrid(size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(x);
      const double value = values[at];
      const TSplit& split = splits[at];
      sampled.modules.SetDark(x, y,
                              light_on_dark ? value > split.threshold : value < split.threshold);
      sampled.clear.SetDark(x, y, std::abs(value - split.threshold) >= split.separation / 4);
    }
  }
  return sampled;
}

template <typename Picture>
std::vector<TSampledGrid> SampleGridsOf(const Picture& picture, const std::array<TPoint, 4>& frame,
                                        int size, bool light_on_dark) {
  if (size <= 0) throw std::invalid_argument("module grid size must be positive");
  const TProjectiveMap map(frame);
  const double module = std::hypot(frame[1].x - frame[0].x, frame[1].y - frame[0].y) / size;
  const bool average = module >= 3;
  TSplit whole;
  std::vector<TSampledGrid> samples{
      Classify(CellValues(picture, map, size, average, {}), size, light_on_dark, whole)};
  const TModuleOffsets offsets = FindAlignmentOffsets(
      [&](double x, double y) { return LuminanceAt(picture, map(x / size, y / size)); },
      samples.front().modules, light_on_dark, std::max(24.0, whole.separation / 2));
  if (offsets.Any()) {
    samples.push_back(
        Classify(CellValues(picture, map, size, average, offsets), size, light_on_dark, whole));
  }
  return samples;
}

}  // namespace

std::vector<TSampledGrid> SampleGrids(const graphics::TBitmap& picture,
                                      const std::array<TPoint, 4>& frame, int size,
                                      bool light_on_dark) {
  return SampleGridsOf(picture, frame, size, light_on_dark);
}

std::vector<TSampledGrid> SampleGrids(const TLuminancePicture& picture,
                                      const std::array<TPoint, 4>& frame, int size,
                                      bool light_on_dark) {
  return SampleGridsOf(picture, frame, size, light_on_dark);
}

}  // namespace scan
