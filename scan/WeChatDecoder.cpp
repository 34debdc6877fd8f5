// OpenCV 4.6's WeChat decoder, without its CNN detector and super-resolution
// models, as Debian builds it. What it gives back differs from the other
// decoders in two ways, both dealt with here alone:
// - The corners it reports are those of the picture it was given, not the
//   code's (without the detector the whole picture is its one candidate;
//   OpenCV 4.7 reports the code's). Nor does it give the version. The size
//   is therefore checked by where it reads: only in the places where finder
//   patterns matched at the pitch (scan/FinderAtPitch) put a code of the
//   expected size, each cropped with a quiet zone around it, too small to
//   hold that code at twice the pitch. Chance triples fit in a picture of
//   the code at twice the pitch; the crop is what refuses it there.
// - Its payload is the code's bytes, converted to nothing: its copy of
//   zxing converts characters only without NO_ICONV_INSIDE, which its own
//   zxing.hpp always defines. Byte segments come out as they are (0x80 to
//   0xFF too), Kanji segments as their Shift JIS bytes, and an ECI changes
//   nothing: the bytes zxing-cpp's bytes() gives. The payload is compared
//   byte for byte. It reads one code a picture.

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/wechat_qrcode.hpp>

#include "scan/CodePlaces.h"
#include "scan/FinderAtPitch.h"
#include "scan/PanelDecoders.h"

namespace scan {
namespace {

// Places tried: the best fitting alone. Past a code's own triple, those that
// fit are chance alignments of other patterns; trying two more made the
// engine's slow answers of nothing three times as slow, and read no case of
// the truth test more.
constexpr int kMostPlaces = 1;
// Light modules kept around a place's code: a decoder wants 4 around it.
constexpr double kQuietModules = 4;

// One decoder a thread: it is cheap to make (a tenth of a millisecond) but
// OpenCV makes no promise for calls at once on one.
cv::wechat_qrcode::WeChatQRCode& ThreadDecoder() {
  thread_local cv::wechat_qrcode::WeChatQRCode decoder;
  return decoder;
}

// The place's corners' box with the quiet zone around it, within the picture.
cv::Rect CropOf(const std::array<TPoint, 4>& corners, TModulePitch pitch, int width, int height) {
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const TPoint& corner : corners) {
    left = std::min(left, corner.x), right = std::max(right, corner.x);
    top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
  }
  const int x0 =
      std::clamp(static_cast<int>(std::floor(left - kQuietModules * pitch.across)), 0, width);
  const int x1 =
      std::clamp(static_cast<int>(std::ceil(right + kQuietModules * pitch.across)), 0, width);
  const int y0 =
      std::clamp(static_cast<int>(std::floor(top - kQuietModules * pitch.down)), 0, height);
  const int y1 =
      std::clamp(static_cast<int>(std::ceil(bottom + kQuietModules * pitch.down)), 0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool ReadsIn(const cv::Mat& picture, const cv::Rect& crop, const TExpectedCode& expected) {
  // A copy of its own: the decoder reads its picture's rows as one run.
  const cv::Mat cropped = picture(crop).clone();
  const std::vector<std::string> payloads = ThreadDecoder().detectAndDecode(cropped);
  return std::any_of(payloads.begin(), payloads.end(), [&](const std::string& payload) {
    return std::equal(payload.begin(), payload.end(), expected.payload.begin(),
                      expected.payload.end(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
  });
}

}  // namespace

bool WeChatReads(const std::uint8_t* pixels, int width, int height, const TExpectedCode& expected,
                 TModulePitch pitch) {
  const std::span<const std::uint8_t> luminance(
      pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto places = PlacesOfCode(FindFinderPatternsAtPitch(luminance, width, height, pitch),
                                   expected.size, pitch, kMostPlaces);
  try {
    // Only read: the decoder copies what it keeps.
    const cv::Mat picture(height, width, CV_8UC1, const_cast<std::uint8_t*>(pixels));
    for (const auto& corners : places) {
      if (ReadsIn(picture, CropOf(corners, pitch, width, height), expected)) return true;
    }
  } catch (...) {
    // the decoder gave up: not read
  }
  return false;
}

}  // namespace scan
