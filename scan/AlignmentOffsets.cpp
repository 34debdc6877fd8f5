#include "scan/AlignmentOffsets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "scan/QrVersion.h"

namespace scan {
namespace {

constexpr int kFinderSide = 7;
// Of a corner's 49 modules, how many must match a finder pattern, and how
// many fewer the corner without one must match, for the symbol's lie to be
// taken from them.
constexpr int kFinderMatches = 42;
constexpr int kFinderMargin = 8;

// How far from where the map puts it a pattern is looked for, and in what
// steps, in modules: mild distortion moves a pattern by a module or so, and
// a wider search would start to find the data's look-alikes.
constexpr double kReach = 1.5;
constexpr double kStep = 0.25;

int FinderMatches(const TModuleGrid& sample, int left, int top) {
  int matches = 0;
  for (int y = 0; y < kFinderSide; ++y) {
    for (int x = 0; x < kFinderSide; ++x) {
      const bool dark = std::max(std::abs(x - 3), std::abs(y - 3)) != 2;
      matches += sample.Dark(left + x, top + y) == dark ? 1 : 0;
    }
  }
  return matches;
}

struct TLie {
  bool left = false;  // the corner without a finder is on the grid's left
  bool top = false;   // ... at its top
};

// Which corner has no finder pattern: the symbol's bottom right.
std::optional<TLie> CornerWithoutFinder(const TModuleGrid& sample) {
  const int far = sample.Size() - kFinderSide;
  const std::array<int, 4> matches{FinderMatches(sample, 0, 0), FinderMatches(sample, far, 0),
                                   FinderMatches(sample, 0, far), FinderMatches(sample, far, far)};
  const auto fewest = std::min_element(matches.begin(), matches.end());
  for (auto other = matches.begin(); other != matches.end(); ++other) {
    if (other == fewest) continue;
    if (*other < kFinderMatches || *other < *fewest + kFinderMargin) return std::nullopt;
  }
  const auto corner = fewest - matches.begin();
  return TLie{corner % 2 == 0, corner < 2};
}

// A pattern of square rings `radius` modules out from its centre (2 for an
// alignment pattern, 3 for a finder pattern), all dark but the ring next to
// the outermost: that ring's mean less the others', centred at (x, y) in
// modules. Each module is the mean over its middle, so the contrast peaks
// where the pattern's centre is rather than staying level while every point
// stays inside its module.
double PatternContrast(const std::function<int(double, double)>& luminance, double x, double y,
                       int radius, bool light_on_dark) {
  constexpr double kSpread = 1.0 / 3;
  double dark = 0;
  double light = 0;
  int dark_count = 0;
  int light_count = 0;
  for (int j = -radius; j <= radius; ++j) {
    for (int i = -radius; i <= radius; ++i) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          sum += luminance(x + i + dx * kSpread, y + j + dy * kSpread);
        }
      }
      if (std::max(std::abs(i), std::abs(j)) == radius - 1) {
        light += sum, ++light_count;
      } else {
        dark += sum, ++dark_count;
      }
    }
  }
  const double contrast = (light / light_count - dark / dark_count) / 9;
  return light_on_dark ? -contrast : contrast;
}

// Where a pattern the map puts at (x, y) is, as an offset, if clear enough:
// the best of a coarse search, then of a fine one around it.
std::optional<TModuleOffsets::TOffset> FindPattern(
    const std::function<int(double, double)>& luminance, double x, double y, int radius,
    bool light_on_dark, double least_contrast) {
  double best = least_contrast;
  std::optional<TModuleOffsets::TOffset> found;
  auto search = [&](TModuleOffsets::TOffset around, double reach, double step) {
    const int steps = static_cast<int>(std::lround(reach / step));
    const TModuleOffsets::TOffset from = around;
    for (int v = -steps; v <= steps; ++v) {
      for (int u = -steps; u <= steps; ++u) {
        const TModuleOffsets::TOffset at{from.x + u * step, from.y + v * step};
        const double contrast =
            PatternContrast(luminance, x + at.x, y + at.y, radius, light_on_dark);
        if (contrast > best) best = contrast, found = at;
      }
    }
  };
  search({}, kReach, kStep);
  if (found) search(*found, kStep, kStep / 4);
  return found;
}

// Index and weight of `at` between the lines of `lines` (ascending),
// held at the first and last beyond them.
std::pair<std::size_t, double> Between(const std::vector<double>& lines, double at) {
  if (at <= lines.front()) return {0, 0};
  if (at >= lines.back()) return {lines.size() - 1, 0};
  const auto upper = std::upper_bound(lines.begin(), lines.end(), at);
  const auto i = static_cast<std::size_t>(upper - lines.begin() - 1);
  return {i, (at - lines[i]) / (lines[i + 1] - lines[i])};
}

}  // namespace

TModuleOffsets::TOffset TModuleOffsets::At(double x, double y) const {
  if (offsets_.empty()) return {};
  const auto [i, t] = Between(xs_, x);
  const auto [j, s] = Between(ys_, y);
  const std::size_t i1 = std::min(i + 1, xs_.size() - 1);
  const std::size_t j1 = std::min(j + 1, ys_.size() - 1);
  auto at = [&](std::size_t a, std::size_t b) { return offsets_[b * xs_.size() + a]; };
  auto mix = [](double p, double q, double w) { return p + (q - p) * w; };
  const TOffset a = at(i, j), b = at(i1, j), c = at(i, j1), d = at(i1, j1);
  return {mix(mix(a.x, b.x, t), mix(c.x, d.x, t), s), mix(mix(a.y, b.y, t), mix(c.y, d.y, t), s)};
}

TModuleOffsets FindAlignmentOffsets(const std::function<int(double, double)>& luminance,
                                    const TModuleGrid& sample, bool light_on_dark,
                                    double least_contrast) {
  const int size = sample.Size();
  // Micro QR codes stop at 17 modules, and version 1 has no pattern.
  if (size < 25 || (size - 17) % 4 != 0 || size > 177) return {};
  const std::optional<TLie> lie = CornerWithoutFinder(sample);
  if (!lie) return {};

  // The symbol's pattern lines run from its finders' side, so the grid's
  // run from the other end where the corner without a finder is left or top.
  const std::vector<int> centres = AlignmentPatternCentres((size - 17) / 4);
  auto lines = [&](bool reversed) {
    std::vector<double> out;
    for (int c : centres) out.push_back((reversed ? size - 1 - c : c) + 0.5);
    std::sort(out.begin(), out.end());
    return out;
  };
  TModuleOffsets offsets;
  offsets.xs_ = lines(lie->left);
  offsets.ys_ = lines(lie->top);
  const std::size_t n = centres.size();
  const std::size_t free_x = lie->left ? 0 : n - 1;  // the lattice corner with a pattern
  const std::size_t free_y = lie->top ? 0 : n - 1;
  auto finder_corner = [&](std::size_t i, std::size_t j) {
    return (i == 0 || i == n - 1) && (j == 0 || j == n - 1) && !(i == free_x && j == free_y);
  };

  using TOffset = TModuleOffsets::TOffset;
  std::vector<std::optional<TOffset>> found(n * n);
  bool any = false;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      if (finder_corner(i, j)) {
        // No alignment pattern here: the finder pattern in this corner
        // moves it, or else it stays where the map puts it.
        const double finder_x = i == 0 ? 3.5 : size - 3.5;
        const double finder_y = j == 0 ? 3.5 : size - 3.5;
        found[j * n + i] =
            FindPattern(luminance, finder_x, finder_y, 3, light_on_dark, least_contrast)
                .value_or(TOffset{});
        continue;
      }
      found[j * n + i] =
          FindPattern(luminance, offsets.xs_[i], offsets.ys_[j], 2, light_on_dark, least_contrast);
      any = any || found[j * n + i].has_value();
    }
  }
  if (!any) return {};
  offsets.offsets_.resize(n * n);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      if (found[j * n + i]) {
        offsets.offsets_[j * n + i] = *found[j * n + i];
        continue;
      }
      // Hidden, under a logo say: as the found patterns beside it.
      TOffset sum;
      int count = 0;
      const std::array<std::pair<int, int>, 4> sides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
      for (const auto& [di, dj] : sides) {
        const auto ni = static_cast<std::ptrdiff_t>(i) + di;
        const auto nj = static_cast<std::ptrdiff_t>(j) + dj;
        if (ni < 0 || nj < 0 || ni >= static_cast<std::ptrdiff_t>(n) ||
            nj >= static_cast<std::ptrdiff_t>(n)) {
          continue;
        }
        const auto& side = found[static_cast<std::size_t>(nj) * n + static_cast<std::size_t>(ni)];
        if (!side) continue;
        sum.x += side->x;
        sum.y += side->y;
        ++count;
      }
      if (count > 0) offsets.offsets_[j * n + i] = {sum.x / count, sum.y / count};
    }
  }
  return offsets;
}

}  // namespace scan
