#include "scan/Locate.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <new>
#include <optional>

#include "platform/rtl/Errors.h"
#include "platform/rtl/MemoryBudget.h"
#include "scan/DecoderPass.h"
#include "scan/FinderCount.h"
#include "scan/FinderTriples.h"
#include "scan/ScanErrors.h"
#include "scan/ZXingResult.h"

namespace scan {
namespace {

// Pictures up to this side are also tried at twice their size: small modules
// (under about 3 px) are found more often that way. Every code of the
// public sample sets that needed it was in a picture of 256 px or less;
// larger pictures gain little for four times the pixels to search, which
// would double the time a picture without a code takes to give up.
constexpr int kUpscaleMaxSide = 1024;
// Pictures up to this side are also tried at four times their size, last:
// modules of 2 px or less in a small photo, whose edges the doubled picture
// still blurs for the decoder (one code of the public sample sets, in a
// 240 px picture).
constexpr int kQuadrupleMaxSide = 256;

TLuminancePicture Inverted(TLuminancePicture picture) {
  for (auto& value : picture.pixels) value = static_cast<std::uint8_t>(255 - value);
  return picture;
}

// Glare in a photo thins its dark modules until the finder patterns are out
// of ratio; mid-tones darkened (as by a gamma of 0.6) give them back.
TLuminancePicture Darkened(TLuminancePicture picture) {
  std::array<std::uint8_t, 256> tone{};
  for (std::size_t v = 0; v < tone.size(); ++v) {
    tone[v] = static_cast<std::uint8_t>(
        std::lround(255 * std::pow(static_cast<double>(v) / 255, 1 / 0.6)));
  }
  for (auto& value : picture.pixels) value = tone[value];
  return picture;
}

// Each pixel as a square of `factor` x `factor`: each row widened once and
// copied down.
TLuminancePicture Enlarged(const TLuminancePicture& picture, int factor) {
  TLuminancePicture out;
  out.width = picture.width * factor;
  out.height = picture.height * factor;
  const auto out_width = static_cast<std::size_t>(out.width);
  out.pixels.resize(out_width * static_cast<std::size_t>(out.height));
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* from = picture.pixels.data() + static_cast<std::size_t>(y) *
                                                           static_cast<std::size_t>(picture.width);
    std::uint8_t* first = out.pixels.data() + static_cast<std::size_t>(y * factor) * out_width;
    for (int x = 0; x < picture.width; ++x) {
      std::fill_n(first + static_cast<std::size_t>(x * factor), factor, from[x]);
    }
    for (int copy = 1; copy < factor; ++copy) {
      std::copy_n(first, out_width, first + static_cast<std::size_t>(copy) * out_width);
    }
  }
  return out;
}

// Defaults first, then the fallbacks, stopping at the first that finds a code.
std::vector<TFoundCode> DecodeWithFallbacks(const TLuminancePicture& picture, bool light_on_dark,
                                            bool fallbacks) {
  auto found = DecodeOnce(picture, ZXing::Binarizer::LocalAverage, 1, light_on_dark);
  if (!found.empty() || !fallbacks) return found;

  const int side = std::max(picture.width, picture.height);
  const auto enlarged_fits = [&picture](int factor) {
    const auto area = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
    return rtl::ProcessBudget().Fits(
        rtl::SaturatingProduct({static_cast<std::uint64_t>(picture.width),
                                static_cast<std::uint64_t>(picture.height), area}));
  };
  if (side <= kUpscaleMaxSide && enlarged_fits(2)) {
    found = DecodeOnce(Enlarged(picture, 2), ZXing::Binarizer::LocalAverage, 2, light_on_dark);
    if (!found.empty()) return found;
  }
  // The global histogram reads a code in uneven light that the local one
  // splits; a fixed threshold found no code of the sample sets that the
  // others missed, so it is not tried.
  found = DecodeOnce(picture, ZXing::Binarizer::GlobalHistogram, 1, light_on_dark);
  if (!found.empty() || side > kQuadrupleMaxSide || !enlarged_fits(4)) return found;
  return DecodeOnce(Enlarged(picture, 4), ZXing::Binarizer::LocalAverage, 4, light_on_dark);
}

// Sets the flag when it goes out of scope.
class TGiveUp {
 public:
  explicit TGiveUp(std::atomic<bool>& flag) : flag_(flag) {}
  TGiveUp(const TGiveUp&) = delete;
  TGiveUp& operator=(const TGiveUp&) = delete;
  ~TGiveUp() { flag_ = true; }

 private:
  std::atomic<bool>& flag_;
};

TLuminancePicture MirroredLeftToRight(TLuminancePicture picture) {
  for (int y = 0; y < picture.height; ++y) {
    auto row = picture.pixels.begin() +
               static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(picture.width);
    std::reverse(row, row + picture.width);
  }
  return picture;
}

// Codes found in the mirrored picture, as the picture itself shows them.
std::vector<TFoundCode> FoundMirrored(std::vector<TFoundCode> found, int width) {
  for (TFoundCode& code : found) {
    // Pixel x of the mirror is pixel width - 1 - x here; corners lie on
    // pixel edges, so an edge at x there is at width - x here.
    for (TPoint& corner : code.corners) corner.x = width - corner.x;
    code.mirrored = !code.mirrored;
  }
  return found;
}

}  // namespace

std::vector<TFoundCode> LocateCodes(const graphics::TBitmap& picture) {
  return LocateCodes(LuminanceOf(picture));
}

std::vector<TFoundCode> LocateCodes(const TLuminancePicture& luminance) {
  if (luminance.width == 0 || luminance.height == 0) return {};
  // Held while the decoder works, and each copy of the picture as it is
  // made: the decoder's memory is not in the budget otherwise, and a memory
  // limit would end the program where it should say so.
  rtl::TMemoryBudget& budget = rtl::ProcessBudget();
  const rtl::TMemoryReservation working =
      budget.Reserve(DetectionBytes(luminance.width, luminance.height));
  const std::uint64_t copy_bytes = luminance.pixels.size();
  const int patterns = CountFinderPatterns(luminance.pixels, luminance.width, luminance.height);
  if (patterns > kMostFinderPatterns) throw ETooManyFinderPatterns(patterns, kMostFinderPatterns);
  // Each pass over a crowded picture costs seconds: it gets the defaults
  // alone.
  const bool fallbacks = patterns <= kMostFinderPatternsForFallbacks;
  // The patterns to read through last are looked for beside the decoder,
  // and given up on once it finds a code.
  std::atomic<bool> found_a_code{false};
  std::future<TFinderPatterns> blurred_finders;
  if (fallbacks) {
    blurred_finders = std::async(std::launch::async | std::launch::deferred, [&] {
      return FindFinderPatterns(luminance.pixels, luminance.width, luminance.height,
                                TFinderTolerance::kBlurred, &found_a_code);
    });
  }
  // Also when the decoder throws: the search stops before it is waited for.
  const TGiveUp give_up_on_leaving{found_a_code};
  std::vector<TFoundCode> found = DecodeWithFallbacks(luminance, false, fallbacks);
  if (found.empty()) {
    const rtl::TMemoryReservation inverted = budget.Reserve(copy_bytes);
    found = DecodeWithFallbacks(Inverted(luminance), true, fallbacks);
  }
  if (found.empty() && fallbacks) {
    // Last: a code seen in a mirror or from behind glass, which the decoder
    // does not read mirrored by itself.
    // The decoder's defaults only: the fallbacks again would double the
    // time a picture without a code takes to give up.
    const rtl::TMemoryReservation mirror = budget.Reserve(copy_bytes);
    const TLuminancePicture mirrored = MirroredLeftToRight(luminance);
    found = DecodeOnce(mirrored, ZXing::Binarizer::LocalAverage, 1, false);
    if (found.empty()) {
      const rtl::TMemoryReservation inverted = budget.Reserve(copy_bytes);
      found = DecodeOnce(Inverted(mirrored), ZXing::Binarizer::LocalAverage, 1, true);
    }
    found = FoundMirrored(std::move(found), luminance.width);
  }
  if (found.empty() && fallbacks) {
    const rtl::TMemoryReservation darkened = budget.Reserve(copy_bytes);
    found = DecodeOnce(Darkened(luminance), ZXing::Binarizer::LocalAverage, 1, false);
  }
  if (found.empty() && fallbacks) {
    // Looked for with more leeway: a pattern that blur or ink put out of
    // ratio is what the decoder's own finder missed.
    found = ReadThroughFinderTriples(luminance, blurred_finders.get());
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const TFoundCode& a, const TFoundCode& b) { return a.Area() > b.Area(); });
  return found;
}

}  // namespace scan
