#include "scan/GridSampler.h"

#include <cmath>
#include <stdexcept>
#include <vector>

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
  const graphics::TColor color =
      picture.Pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  return (306 * color.red + 601 * color.green + 117 * color.blue + 512) >> 10;
}

// Otsu's threshold over `values` (0 .. 255), moved to the midpoint between
// the means of the two classes it separates: on a picture of pure black and
// white Otsu's own choice is 0, right at the dark class.
double MidpointThreshold(const std::vector<int>& values) {
  std::array<double, 256> histogram{};
  for (int value : values) histogram[static_cast<std::size_t>(value)] += 1;
  const double total = static_cast<double>(values.size());
  double sum_all = 0;
  for (std::size_t v = 0; v < 256; ++v) sum_all += static_cast<double>(v) * histogram[v];

  double best_variance = -1;
  std::size_t best = 0;
  double weight_low = 0, sum_low = 0;
  for (std::size_t t = 0; t < 256; ++t) {
    weight_low += histogram[t];
    sum_low += static_cast<double>(t) * histogram[t];
    const double weight_high = total - weight_low;
    if (weight_low == 0 || weight_high == 0) continue;
    const double mean_low = sum_low / weight_low;
    const double mean_high = (sum_all - sum_low) / weight_high;
    const double variance =
        weight_low * weight_high * (mean_low - mean_high) * (mean_low - mean_high);
    if (variance > best_variance) best_variance = variance, best = t;
  }
  if (best_variance < 0) return 128;  // one value throughout: no classes to split

  double weight_low_at = 0, sum_low_at = 0;
  for (std::size_t v = 0; v <= best; ++v) {
    weight_low_at += histogram[v];
    sum_low_at += static_cast<double>(v) * histogram[v];
  }
  const double mean_low = sum_low_at / weight_low_at;
  const double mean_high = (sum_all - sum_low_at) / (total - weight_low_at);
  return (mean_low + mean_high) / 2;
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

TModuleGrid SampleGrid(const graphics::TBitmap& picture, const std::array<TPoint, 4>& frame,
                       int size, bool light_on_dark) {
  if (size <= 0) throw std::invalid_argument("module grid size must be positive");
  const TProjectiveMap map(frame);
  const double module = std::hypot(frame[1].x - frame[0].x, frame[1].y - frame[0].y) / size;
  // Within a module of 3 px or more, the middle 3 x 3 points a third of a
  // cell apart cover its centre and stay clear of the blurred edges.
  const bool average = module >= 3;
  const double spread = 1.0 / 3;

  std::vector<int> values(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5) / size;
      const double v = (y + 0.5) / size;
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

  const double threshold = MidpointThreshold(values);
  TModuleGrid grid(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int value = values[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                               static_cast<std::size_t>(x)];
      grid.SetDark(x, y, light_on_dark ? value > threshold : value < threshold);
    }
  }
  return grid;
}

}  // namespace scan
