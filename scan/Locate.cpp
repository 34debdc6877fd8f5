#include "scan/Locate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/rtl/MemoryBudget.h"
#include "scan/DecoderPass.h"
#include "scan/FinderCount.h"
#include "scan/FinderTriples.h"
#include "scan/PassLanes.h"
#include "scan/ProcessCores.h"
#include "scan/ScanErrors.h"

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

// A copy of the picture, made by the first pass of a lane that asks for it
// and held in the budget while it lives. Each lane's passes run in turn, so
// a lane's copy needs no lock.
class TLaneCopy {
 public:
  TLaneCopy(const TLuminancePicture& picture, TLuminancePicture (*make)(TLuminancePicture))
      : picture_(picture), make_(make) {}

  const TLuminancePicture& Get() {
    if (!copy_) {
      held_ = rtl::ProcessBudget().Reserve(picture_.pixels.size());
      copy_ = make_(picture_);
    }
    return *copy_;
  }

 private:
  const TLuminancePicture& picture_;
  TLuminancePicture (*make_)(TLuminancePicture);
  rtl::TMemoryReservation held_;
  std::optional<TLuminancePicture> copy_;
};

TLuminancePicture InvertedMirror(TLuminancePicture picture) {
  return Inverted(MirroredLeftToRight(std::move(picture)));
}

// When the decoder's defaults find nothing: the picture's fallbacks (a 2x
// upscale for pictures up to 1024 px, the global histogram binarizer, a 4x
// upscale up to 256 px), the same for the inverted picture, the mirrored
// picture with the decoder's defaults, the picture darkened, then the finder
// patterns read through. The codes of the first that finds any, as if tried
// in that order. Where a second thread and the decoder's memory for it can
// be had they are tried in two lanes side by side, of about one length: the
// picture's own passes and the mirror in one; the inverted picture's, the
// darkened one and the finder patterns in the other.
std::vector<TFoundCode> SearchFallbacks(const TLuminancePicture& picture) {
  rtl::TMemoryBudget& budget = rtl::ProcessBudget();
  const int side = std::max(picture.width, picture.height);
  const auto fits_enlarged = [&picture, &budget](int factor) {
    const auto area = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
    return budget.Fits(rtl::SaturatingProduct({static_cast<std::uint64_t>(picture.width),
                                               static_cast<std::uint64_t>(picture.height), area}));
  };
  const bool doubled = side <= kUpscaleMaxSide;
  const bool quadrupled = side <= kQuadrupleMaxSide;
  TLaneCopy inverted(picture, &Inverted);
  TLaneCopy mirrored(picture, &MirroredLeftToRight);
  TLaneCopy inverted_mirror(picture, &InvertedMirror);
  TLaneCopy darkened(picture, &Darkened);
  // The fallbacks of one polarity, at places `first` on.
  const auto fallbacks = [&](std::vector<TSearchPass>& lane, int first,
                             const std::function<const TLuminancePicture&()>& seen,
                             bool light_on_dark) {
    if (doubled) {
      lane.push_back({first, [=, &fits_enlarged] {
                        if (!fits_enlarged(2)) return std::vector<TFoundCode>();
                        return DecodeOnce(Enlarged(seen(), 2), ZXing::Binarizer::LocalAverage, 2,
                                          light_on_dark);
                      }});
    }
    // The global histogram reads a code in uneven light that the local one
    // splits; a fixed threshold found no code of the sample sets that the
    // others missed, so it is not tried.
    lane.push_back(
        {first + 1,
         [=] { return DecodeOnce(seen(), ZXing::Binarizer::GlobalHistogram, 1, light_on_dark); }});
    if (quadrupled) {
      lane.push_back({first + 2, [=, &fits_enlarged] {
                        if (!fits_enlarged(4)) return std::vector<TFoundCode>();
                        return DecodeOnce(Enlarged(seen(), 4), ZXing::Binarizer::LocalAverage, 4,
                                          light_on_dark);
                      }});
    }
  };
  std::vector<TSearchPass> own, beside;
  fallbacks(
      own, 0, [&picture]() -> const TLuminancePicture& { return picture; }, false);
  beside.push_back({3, [&inverted] {
                      return DecodeOnce(inverted.Get(), ZXing::Binarizer::LocalAverage, 1, true);
                    }});
  fallbacks(
      beside, 4, [&inverted]() -> const TLuminancePicture& { return inverted.Get(); }, true);
  // A code seen in a mirror or from behind glass, which the decoder does not
  // read mirrored by itself: with the decoder's defaults only, as the
  // fallbacks again would double the time a picture without a code takes to
  // give up.
  own.push_back({7, [&mirrored, &picture] {
                   return FoundMirrored(
                       DecodeOnce(mirrored.Get(), ZXing::Binarizer::LocalAverage, 1, false),
                       picture.width);
                 }});
  own.push_back({8, [&inverted_mirror, &picture] {
                   return FoundMirrored(
                       DecodeOnce(inverted_mirror.Get(), ZXing::Binarizer::LocalAverage, 1, true),
                       picture.width);
                 }});
  beside.push_back({9, [&darkened] {
                      return DecodeOnce(darkened.Get(), ZXing::Binarizer::LocalAverage, 1, false);
                    }});
  // Last, the finder patterns looked for with more leeway (a pattern that
  // blur or ink put out of ratio is what the decoder's own finder missed),
  // and read through.
  beside.push_back({10, [&picture] {
                      return ReadThroughFinderTriples(
                          picture, FindFinderPatterns(picture.pixels, picture.width, picture.height,
                                                      TFinderTolerance::kBlurred));
                    }});
  // The second lane's decoder works beside the first's, which the caller's
  // reservation covers.
  const std::uint64_t lane_bytes = DetectionBytes(picture.width, picture.height);
  const bool side_by_side = CoresToRunOn() > 1 && budget.Fits(lane_bytes);
  rtl::TMemoryReservation lane_held;
  if (side_by_side) lane_held = budget.Reserve(lane_bytes);
  return FirstFoundInTwoLanes(own, beside, side_by_side);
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
  std::vector<TFoundCode> found = DecodeOnce(luminance, ZXing::Binarizer::LocalAverage, 1, false);
  if (found.empty() && fallbacks) {
    found = SearchFallbacks(luminance);
  } else if (found.empty()) {
    const rtl::TMemoryReservation inverted = budget.Reserve(copy_bytes);
    found = DecodeOnce(Inverted(luminance), ZXing::Binarizer::LocalAverage, 1, true);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const TFoundCode& a, const TFoundCode& b) { return a.Area() > b.Area(); });
  return found;
}

}  // namespace scan
