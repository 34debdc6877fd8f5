#include "scan/FinderAtPitch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace scan {
namespace {

// Modules are matched at about this many pixels: the picture is first
// averaged down to it, which keeps the sums' table small and the match as
// sharp as a module allows.
constexpr double kMatchedModulePixels = 4;

// The match's weights on the mean darkness of the 7, 5 and 3 module boxes
// around a point: +1 on the outer ring and the centre, -1 on the light ring,
// less the template's mean (17/49), in modules: 49 (1 - 17/49) m7 - 2 x 25 m5
// + 2 x 9 m3.
constexpr double kOuterWeight = 32, kMiddleWeight = -50, kInnerWeight = 18;

// Summed darkness over every box of the averaged picture, through a table of
// sums from the top left. Kept modulo 2^32: a box's sum, the difference of
// four entries, is exact while it stays below that, which any box of 7 x 7
// modules does up to modules of 300 000 square pixels.
class TBoxSums {
 public:
  TBoxSums(std::span<const std::uint8_t> pixels, int width, int height, int factor)
      : width_(width / factor + 1),
        height_(height / factor + 1),
        sums_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {
    std::vector<std::uint32_t> row_dark(static_cast<std::size_t>(width_ - 1));
    for (int y = 1; y < height_; ++y) {
      std::fill(row_dark.begin(), row_dark.end(), 0);
      for (int dy = 0; dy < factor; ++dy) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>((y - 1) * factor + dy) *
                                                      static_cast<std::size_t>(width);
        for (int x = 0; x + 1 < width_; ++x) {
          for (int dx = 0; dx < factor; ++dx) {
            row_dark[static_cast<std::size_t>(x)] += 255u - row[x * factor + dx];
          }
        }
      }
      std::uint32_t along = 0;
      for (int x = 1; x < width_; ++x) {
        along += row_dark[static_cast<std::size_t>(x - 1)];
        At(x, y) = At(x, y - 1) + along;
      }
    }
  }
  int Width() const { return width_ - 1; }
  int Height() const { return height_ - 1; }
  // Over [x0, x1) x [y0, y1), which must lie in the picture.
  std::uint32_t Box(int x0, int y0, int x1, int y1) const {
    return At(x1, y1) - At(x0, y1) - At(x1, y0) + At(x0, y0);
  }

 private:
  std::uint32_t& At(int x, int y) {
    return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
  }
  std::uint32_t At(int x, int y) const {
    return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
  }

  int width_, height_;
  std::vector<std::uint32_t> sums_;
};

struct TPeak {
  double match = 0;
  int x = 0, y = 0;  // in the averaged picture
};

// The best of `points`, each `apart` (in averaged pixels, across and down)
// from a better one.
std::vector<TPeak> Peaks(std::vector<TPeak> points, double apart_x, double apart_y) {
  std::vector<TPeak> kept;
  if (points.empty()) return kept;
  std::sort(points.begin(), points.end(),
            [](const TPeak& a, const TPeak& b) { return a.match > b.match; });
  for (const TPeak& point : points) {
    if (static_cast<int>(kept.size()) >= kMostFindersAtPitch) break;
    const bool near_better = std::any_of(kept.begin(), kept.end(), [&](const TPeak& better) {
      return std::abs(better.x - point.x) < apart_x && std::abs(better.y - point.y) < apart_y;
    });
    if (!near_better) kept.push_back(point);
  }
  return kept;
}

}  // namespace

TFinderPatterns FindFinderPatternsAtPitch(std::span<const std::uint8_t> pixels, int width,
                                          int height, TModulePitch pitch) {
  TFinderPatterns found;
  if (width <= 0 || height <= 0 || !(pitch.across > 0 && pitch.down > 0) ||
      pitch.across * pitch.down > 300000) {
    return found;
  }
  const int factor = std::max(
      1, static_cast<int>(std::floor(std::min(pitch.across, pitch.down) / kMatchedModulePixels)));
  const TBoxSums sums(pixels, width, height, factor);
  const double across = pitch.across / factor, down = pitch.down / factor;
  // Each box's edges from a point, rounded to whole pixels.
  struct TBox {
    int left, right, up, down;
    double weight;  // over its area
  };
  std::array<TBox, 3> boxes;
  const std::array<int, 3> spans{7, 5, 3};
  const std::array<double, 3> weights{kOuterWeight, kMiddleWeight, kInnerWeight};
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const int half_x = std::max(1, static_cast<int>(std::lround(spans[k] * across / 2)));
    const int half_y = std::max(1, static_cast<int>(std::lround(spans[k] * down / 2)));
    boxes[k] = {half_x, half_x, half_y, half_y, weights[k] / (4.0 * half_x * half_y)};
  }
  const TBox& outer = boxes[0];
  const auto match_at = [&](int x, int y) {
    double match = 0;
    for (const TBox& box : boxes) {
      match += box.weight * sums.Box(x - box.left, y - box.up, x + box.right, y + box.down);
    }
    return match;
  };
  // Every point where the whole pattern fits, twice: the best match of each
  // polarity first, then the points of at least half that, so that the
  // many weak ones are never held.
  const auto each_point = [&](const auto& visit) {
    for (int y = outer.up; y + outer.down <= sums.Height(); ++y) {
      for (int x = outer.left; x + outer.right <= sums.Width(); ++x) visit(x, y, match_at(x, y));
    }
  };
  std::array<double, 2> best{0, 0};
  each_point([&](int, int, double match) {
    best[0] = std::max(best[0], match);
    best[1] = std::max(best[1], -match);
  });
  std::array<std::vector<TPeak>, 2> points;
  each_point([&](int x, int y, double match) {
    if (match > 0 && match >= best[0] / 2) points[0].push_back({match, x, y});
    if (match < 0 && -match >= best[1] / 2) points[1].push_back({-match, x, y});
  });
  const double module = (pitch.across + pitch.down) / 2;
  for (std::size_t polarity = 0; polarity < 2; ++polarity) {
    for (const TPeak& peak : Peaks(std::move(points[polarity]), 7 * across, 7 * down)) {
      // The averaged pixel's corner: the boxes reach as far on either side.
      found.by_polarity[polarity].push_back(
          {static_cast<double>(peak.x * factor), static_cast<double>(peak.y * factor), module});
    }
  }
  return found;
}

}  // namespace scan
