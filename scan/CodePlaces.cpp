#include "scan/CodePlaces.h"

#include <algorithm>
#include <cmath>

#include "scan/CodeSpan.h"

namespace scan {
namespace {

// The cosine of the angle between the legs, in modules, that is still a
// right angle: a code at a slant or blurred shifts its patterns' centres by
// a fraction of a module, which over legs of 14 modules or more is under this.
constexpr double kMostCosine = 0.1;

// Finder patterns' centres lie 3.5 modules in from the code's sides.
constexpr double kCentreInset = 3.5;

struct TPlace {
  std::array<TPoint, 4> corners;
  double off = 0;  // how far the legs lie from the size, in modules
};

TPoint Along(TPoint at, TPoint a, double ka, TPoint b, double kb) {
  return {at.x + ka * a.x + kb * b.x, at.y + ka * a.y + kb * b.y};
}

}  // namespace

std::vector<std::array<TPoint, 4>> PlacesOfCode(const TFinderPatterns& patterns, int size,
                                                TModulePitch pitch, int most) {
  std::vector<TPlace> places;
  const double legs = size - 7;
  if (legs <= 0 || !(pitch.across > 0 && pitch.down > 0)) return {};
  for (const std::vector<TFinderSpot>& spots : patterns.by_polarity) {
    if (static_cast<int>(spots.size()) > kMostFinderPatterns) continue;
    const auto centre = [&](std::size_t i) { return TPoint{spots[i].x, spots[i].y}; };
    for (std::size_t a = 0; a < spots.size(); ++a) {
      // The patterns a leg away from this one, as the corner.
      std::vector<std::size_t> near;
      for (std::size_t b = 0; b < spots.size(); ++b) {
        if (b != a &&
            std::abs(ModulesSpanned(centre(a), centre(b), pitch) - legs) <= kSpanTolerance)
          near.push_back(b);
      }
      for (std::size_t i = 0; i < near.size(); ++i) {
        for (std::size_t j = i + 1; j < near.size(); ++j) {
          const TPoint corner = centre(a), b = centre(near[i]), c = centre(near[j]);
          const double bu = (b.x - corner.x) / pitch.across, bv = (b.y - corner.y) / pitch.down;
          const double cu = (c.x - corner.x) / pitch.across, cv = (c.y - corner.y) / pitch.down;
          const double leg_b = std::hypot(bu, bv), leg_c = std::hypot(cu, cv);
          if (std::abs(bu * cu + bv * cv) > kMostCosine * leg_b * leg_c) continue;
          // A module's step along each leg, in pixels.
          const TPoint step_b{(b.x - corner.x) / legs, (b.y - corner.y) / legs};
          const TPoint step_c{(c.x - corner.x) / legs, (c.y - corner.y) / legs};
          const double out = -kCentreInset, in = legs + kCentreInset;
          places.push_back(
              {{Along(corner, step_b, out, step_c, out), Along(corner, step_b, in, step_c, out),
                Along(corner, step_b, in, step_c, in), Along(corner, step_b, out, step_c, in)},
               std::abs(leg_b - legs) + std::abs(leg_c - legs)});
        }
      }
    }
  }
  std::stable_sort(places.begin(), places.end(),
                   [](const TPlace& p, const TPlace& q) { return p.off < q.off; });
  // The same code again, through a pattern found twice, is left out.
  const auto same = [&](const std::array<TPoint, 4>& p, const std::array<TPoint, 4>& q) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (ModulesSpanned(p[i], q[i], pitch) > kSpanTolerance) return false;
    }
    return true;
  };
  std::vector<std::array<TPoint, 4>> corners;
  for (const TPlace& place : places) {
    if (static_cast<int>(corners.size()) >= most) break;
    if (std::none_of(corners.begin(), corners.end(),
                     [&](const std::array<TPoint, 4>& kept) { return same(kept, place.corners); }))
      corners.push_back(place.corners);
  }
  return corners;
}

}  // namespace scan
