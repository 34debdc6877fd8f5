#include "scan/FinderTriples.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/rtl/MemoryBudget.h"
#include "scan/DecoderPass.h"
#include "scan/GridSampler.h"
#include "scan/QrVersion.h"

namespace scan {
namespace {

// Pixels a module, and light modules around it, in the clean symbol drawn
// from a sample for the decoder.
constexpr int kDrawnPixelsPerModule = 4;
constexpr int kDrawnQuietZone = 4;
// Triples tried per polarity, the squarest first.
constexpr std::size_t kMostTriples = 4;
// Smaller modules are the decoder's to find in the enlarged picture; noise
// shows many finder-like specks of a pixel a module.
constexpr double kFewestPixelsPerModule = 2;
// Finder centres lie 14 modules apart (version 1) to 170 (version 40).
constexpr double kFewestModulesApart = 12;
constexpr double kMostModulesApart = 180;

// A triple as the code would lie: the corner pattern, then the one along
// its rows and the one down its columns, for a code seen as printed.
struct TTriple {
  TFinderSpot corner, along, down;
  double squareness = 0;  // |cos| of the corner's angle: 0 is square
};

std::optional<TTriple> AsTriple(const TFinderSpot& corner, const TFinderSpot& one,
                                const TFinderSpot& other) {
  const TPoint a{one.x - corner.x, one.y - corner.y};
  const TPoint b{other.x - corner.x, other.y - corner.y};
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  const double module = (corner.module + one.module + other.module) / 3;
  if (std::min({corner.module, one.module, other.module}) < kFewestPixelsPerModule || la <= 0 ||
      lb <= 0) {
    return std::nullopt;
  }
  const auto [least, most] = std::minmax({corner.module, one.module, other.module});
  if (most > 1.5 * least || std::max(la, lb) > 1.6 * std::min(la, lb)) return std::nullopt;
  if (std::min(la, lb) < kFewestModulesApart * module ||
      std::max(la, lb) > kMostModulesApart * module) {
    return std::nullopt;
  }
  const double cosine = std::abs(a.x * b.x + a.y * b.y) / (la * lb);
  if (cosine > 0.45) return std::nullopt;
  // With y down, the pattern along the rows lies clockwise of the one down
  // the columns.
  const bool clockwise = a.x * b.y - a.y * b.x > 0;
  return TTriple{corner, clockwise ? one : other, clockwise ? other : one, cosine};
}

std::vector<TTriple> LikelyTriples(const std::vector<TFinderSpot>& spots) {
  std::vector<TTriple> triples;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    for (std::size_t j = i + 1; j < spots.size(); ++j) {
      for (std::size_t k = j + 1; k < spots.size(); ++k) {
        // The corner is the pattern whose angle is the squarest.
        std::optional<TTriple> best;
        for (const auto& [c, o1, o2] :
             {std::array{i, j, k}, std::array{j, i, k}, std::array{k, i, j}}) {
          auto triple = AsTriple(spots[c], spots[o1], spots[o2]);
          if (triple && (!best || triple->squareness < best->squareness)) best = triple;
        }
        if (best) triples.push_back(*best);
      }
    }
  }
  std::sort(triples.begin(), triples.end(),
            [](const TTriple& a, const TTriple& b) { return a.squareness < b.squareness; });
  if (triples.size() > kMostTriples) triples.resize(kMostTriples);
  return triples;
}

// A projective map of the plane, as a 3 x 3 matrix on (x, y, 1).
struct THomography {
  std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

  TPoint operator()(double x, double y) const {
    const double w = m[6] * x + m[7] * y + m[8];
    return {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
  }
  THomography After(const THomography& first) const {
    THomography out;
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (std::size_t k = 0; k < 3; ++k) sum += m[r * 3 + k] * first.m[k * 3 + c];
        out.m[r * 3 + c] = sum;
      }
    }
    return out;
  }
  // The adjugate: the inverse up to scale, which a projective map ignores.
  THomography Inverse() const {
    const auto& a = m;
    return {{a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
             a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
             a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3]}};
  }
};

// The map taking the unit square's corners (0,0), (1,0), (1,1), (0,1) to `to`.
std::optional<THomography> FromUnitSquare(const std::array<TPoint, 4>& to) {
  const double x0 = to[0].x, y0 = to[0].y, x1 = to[1].x, y1 = to[1].y;
  const double x2 = to[2].x, y2 = to[2].y, x3 = to[3].x, y3 = to[3].y;
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
  const double denominator = dx1 * dy2 - dx2 * dy1;
  if (denominator == 0) return std::nullopt;
  const double g = (sx * dy2 - dx2 * sy) / denominator;
  const double h = (dx1 * sy - sx * dy1) / denominator;
  return THomography{
      {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1}};
}

// The map taking each of `from` to the same corner of `to`.
std::optional<THomography> Between(const std::array<TPoint, 4>& from,
                                   const std::array<TPoint, 4>& to) {
  const auto square_to_from = FromUnitSquare(from);
  const auto square_to_to = FromUnitSquare(to);
  if (!square_to_from || !square_to_to) return std::nullopt;
  return square_to_to->After(square_to_from->Inverse());
}

// Where the fourth finder's centre would be, were there one: the corner
// opposite the corner pattern. A projective map's area scale falls off as
// the cube of its homogeneous weight w, its lengths as w to the 1.5, and w
// is affine over the code, as is each point times its w: the patterns'
// module sizes give their weights.
TPoint OppositeCentre(const TTriple& triple) {
  const auto weight = [&triple](const TFinderSpot& spot) {
    return std::pow(triple.corner.module / spot.module, 2.0 / 3);
  };
  const double w_along = weight(triple.along), w_down = weight(triple.down);
  const double w = w_along + w_down - 1;
  if (!(w > 0.25)) {
    return {triple.along.x + triple.down.x - triple.corner.x,
            triple.along.y + triple.down.y - triple.corner.y};
  }
  return {(w_along * triple.along.x + w_down * triple.down.x - triple.corner.x) / w,
          (w_along * triple.along.y + w_down * triple.down.y - triple.corner.y) / w};
}

// The module grid's map to the picture for a `size` x `size` code whose
// finder centres are the triple's. Where it is off at the far corner, the
// sampler's own search of the alignment patterns moves the modules there.
std::optional<THomography> GridMap(const TTriple& triple, int size) {
  const double near = 3.5, far = size - 3.5;
  return Between({TPoint{near, near}, {far, near}, {far, far}, {near, far}},
                 {TPoint{triple.corner.x, triple.corner.y},
                  {triple.along.x, triple.along.y},
                  OppositeCentre(triple),
                  {triple.down.x, triple.down.y}});
}

// The sample drawn clean, as the decoder reads a code best: rows for columns
// when `transposed`.
TLuminancePicture Drawn(const TModuleGrid& modules, bool transposed) {
  const int size = modules.Size();
  const int side = (size + 2 * kDrawnQuietZone) * kDrawnPixelsPerModule;
  TLuminancePicture drawn;
  drawn.width = drawn.height = side;
  drawn.pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!(transposed ? modules.Dark(y, x) : modules.Dark(x, y))) continue;
      for (int py = 0; py < kDrawnPixelsPerModule; ++py) {
        const auto row =
            static_cast<std::size_t>((y + kDrawnQuietZone) * kDrawnPixelsPerModule + py);
        std::fill_n(drawn.pixels.begin() + static_cast<std::ptrdiff_t>(
                                               row * static_cast<std::size_t>(side) +
                                               static_cast<std::size_t>((x + kDrawnQuietZone) *
                                                                        kDrawnPixelsPerModule)),
                    kDrawnPixelsPerModule, std::uint8_t{0});
      }
    }
  }
  return drawn;
}

std::vector<TFoundCode> ReadSampled(const TModuleGrid& modules, const THomography& map,
                                    bool light_on_dark, bool transposed) {
  std::vector<TFoundCode> found =
      DecodeOnce(Drawn(modules, transposed), ZXing::Binarizer::LocalAverage, 1, light_on_dark);
  std::erase_if(found, [&modules](const TFoundCode& code) {
    return code.micro || code.size != modules.Size();
  });
  for (TFoundCode& code : found) {
    for (TPoint& corner : code.corners) {
      const double x = corner.x / kDrawnPixelsPerModule - kDrawnQuietZone;
      const double y = corner.y / kDrawnPixelsPerModule - kDrawnQuietZone;
      corner = transposed ? map(y, x) : map(x, y);
    }
    // Rows for columns turn the code over, as a mirror does.
    if (transposed) code.mirrored = !code.mirrored;
  }
  return found;
}

// The sizes a triple may span: its centres' distance in modules, and a
// version either side for modules that blur or ink made look larger.
std::vector<int> LikelySizes(const TTriple& triple) {
  const double module = (triple.corner.module + triple.along.module + triple.down.module) / 3;
  const double apart =
      (std::hypot(triple.along.x - triple.corner.x, triple.along.y - triple.corner.y) +
       std::hypot(triple.down.x - triple.corner.x, triple.down.y - triple.corner.y)) /
      (2 * module);
  const int version = static_cast<int>(std::lround((apart + 7 - 17) / 4));
  std::vector<int> sizes;
  for (int v : {version, version - 1, version + 1}) {
    if (v >= 1 && v <= 40) sizes.push_back(SymbolSize(v));
  }
  return sizes;
}

}  // namespace

std::vector<TFoundCode> ReadThroughFinderTriples(const TLuminancePicture& picture,
                                                 const TFinderPatterns& patterns) {
  for (std::size_t polarity = 0; polarity < 2; ++polarity) {
    const std::vector<TFinderSpot>& spots = patterns.by_polarity[polarity];
    if (spots.size() < 3 || spots.size() > static_cast<std::size_t>(kMostTriedPatterns)) continue;
    const bool light_on_dark = polarity == 1;
    for (const TTriple& triple : LikelyTriples(spots)) {
      for (const int size : LikelySizes(triple)) {
        const std::optional<THomography> found_map = GridMap(triple, size);
        if (!found_map) continue;
        const THomography& map = *found_map;
        const std::array<TPoint, 4> frame{map(0, 0), map(size, 0), map(size, size), map(0, size)};
        for (const TSampledGrid& sample : SampleGrids(picture, frame, size, light_on_dark)) {
          for (const bool transposed : {false, true}) {
            auto found = ReadSampled(sample.modules, map, light_on_dark, transposed);
            if (!found.empty()) return found;
          }
        }
      }
    }
  }
  return {};
}

}  // namespace scan
