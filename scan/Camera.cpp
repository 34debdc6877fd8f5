#include "scan/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <vector>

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

// Where one input pixel's light falls among the output pixels of a
// shrink: on `first`, and on the next by `second` (its span in output
// pixels is the scale, below one, so it meets at most two).
struct TShare {
  int first = 0;
  float on_first = 0;
  float on_second = 0;
};

std::vector<TShare> SharesOf(int inputs, int outputs, double scale) {
  std::vector<TShare> shares(static_cast<std::size_t>(inputs));
  for (int i = 0; i < inputs; ++i) {
    const double from = i * scale;
    const double to = (i + 1) * scale;
    TShare& share = shares[static_cast<std::size_t>(i)];
    share.first = static_cast<int>(std::floor(from));
    const double boundary = share.first + 1.0;
    if (to > boundary) {
      share.on_first = static_cast<float>(boundary - from);
      share.on_second = static_cast<float>(to - boundary);
    } else {
      share.on_first = static_cast<float>(to - from);
    }
    // Light past the last whole output pixel is left out.
    if (share.first >= outputs) share.on_first = 0;
    if (share.first + 1 >= outputs) share.on_second = 0;
    share.first = std::min(share.first, outputs - 1);
  }
  return shares;
}

}  // namespace

void GaussianBlur(render::TGreyPicture& picture, render::TGreyPicture& scratch, double sigma) {
  if (picture.Width() == 0 || picture.Height() == 0 || !(sigma > 0)) return;
  scratch.Reshape(picture.Width(), picture.Height());
  for (int width : BoxWidthsFor(sigma)) {
    if (SumsFitSixteenBits(width)) {
      BoxBlur<std::uint16_t>(picture, scratch, width);
    } else {
      BoxBlur<std::uint32_t>(picture, scratch, width);
    }
  }
}

void ShrinkInto(const render::TGreyPicture& picture, double scale, render::TGreyPicture& into) {
  const int width = picture.Width();
  const int height = picture.Height();
  if (!(scale < 1) || width == 0 || height == 0) {
    into.Reshape(width, height);
    std::copy(picture.Pixels().begin(), picture.Pixels().end(), into.Row(0));
    return;
  }
  const int out_width = std::max(1, static_cast<int>(std::floor(width * scale)));
  const int out_height = std::max(1, static_cast<int>(std::floor(height * scale)));
  into.Reshape(out_width, out_height);
  const std::vector<TShare> across = SharesOf(width, out_width, scale);
  const std::vector<TShare> down = SharesOf(height, out_height, scale);
  // Each output pixel's shares add up to one in each direction, so the sums
  // are already means. Two output rows are open at a time: the one being
  // filled and the next, which an input row may reach into.
  std::vector<float> row(static_cast<std::size_t>(out_width));
  std::vector<float> open(static_cast<std::size_t>(out_width), 0);
  std::vector<float> next(static_cast<std::size_t>(out_width), 0);
  int open_row = 0;
  auto emit = [&] {
    std::uint8_t* out = into.Row(open_row);
    for (int x = 0; x < out_width; ++x) {
      out[x] = static_cast<std::uint8_t>(
          std::clamp(std::lround(open[static_cast<std::size_t>(x)]), 0L, 255L));
    }
    open.swap(next);
    std::fill(next.begin(), next.end(), 0.0f);
    ++open_row;
  };
  for (int y = 0; y < height; ++y) {
    const TShare& vertical = down[static_cast<std::size_t>(y)];
    while (open_row < vertical.first) emit();
    std::fill(row.begin(), row.end(), 0.0f);
    const std::uint8_t* in = picture.Row(y);
    for (int x = 0; x < width; ++x) {
      const TShare& share = across[static_cast<std::size_t>(x)];
      const float value = in[x];
      row[static_cast<std::size_t>(share.first)] += share.on_first * value;
      if (share.on_second > 0)
        row[static_cast<std::size_t>(share.first) + 1] += share.on_second * value;
    }
    for (int x = 0; x < out_width; ++x) {
      open[static_cast<std::size_t>(x)] += vertical.on_first * row[static_cast<std::size_t>(x)];
      next[static_cast<std::size_t>(x)] += vertical.on_second * row[static_cast<std::size_t>(x)];
    }
  }
  while (open_row < out_height) emit();
}

std::array<double, kDistances> SeeFromEveryDistance(
    const render::TGreyPicture& screen, double module_width,
    std::array<render::TGreyPicture, kDistances>& seen, render::TGreyPicture& base,
    render::TGreyPicture& scratch) {
  std::array<double, kDistances> scales{};
  double base_scale = 1;
  for (std::size_t d = 0; d < kDistances; ++d) {
    const double scale = std::min(1.0, kCameraDistances[d].pixels_per_module / module_width);
    if (d == 0) {
      ShrinkInto(screen, scale, base);
      base_scale = static_cast<double>(base.Width()) / std::max(1, screen.Width());
    }
    ShrinkInto(base, std::min(1.0, scale / base_scale), seen[d]);
    scales[d] = static_cast<double>(seen[d].Width()) / std::max(1, screen.Width());
    GaussianBlur(seen[d], scratch, kCameraDistances[d].blur * module_width * scales[d]);
  }
  return scales;
}

}  // namespace scan
