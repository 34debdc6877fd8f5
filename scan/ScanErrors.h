#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/Errors.h"

namespace scan {

namespace messages {
inline constexpr std::string_view kNoCodeFound = "No QR code found in the picture";
inline constexpr std::string_view kNotRebuilt =
    "The QR code was found but its modules could not be read reliably";
inline constexpr std::string_view kOrientationUndecided =
    "The QR code was found but its orientation could not be decided from its modules";
inline constexpr std::string_view kMaskUndecided =
    "The QR code was found but its format information and its modules disagree on its mask";
}  // namespace messages

// "No QR code found in the picture"
class ENoCodeFound : public rtl::Exception {
 public:
  ENoCodeFound() : Exception(std::string(messages::kNoCodeFound)) {}
};

// "The picture holds only N QR codes, not K": an index past the last code.
class EIndexPastCodes : public rtl::Exception {
 public:
  EIndexPastCodes(std::size_t codes, std::size_t asked)
      : Exception("The picture holds only " + std::to_string(codes) + " QR code" +
                  (codes == 1 ? "" : "s") + ", not " + std::to_string(asked)) {}
};

// "The picture holds about N patterns like a QR code's corners, more than the
// K looked through; crop it to the code": looking through them all would take
// minutes.
class ETooManyFinderPatterns : public rtl::Exception {
 public:
  ETooManyFinderPatterns(int patterns, int most)
      : Exception("The picture holds about " + std::to_string(patterns) +
                  " patterns like a QR code's corners, more than the " + std::to_string(most) +
                  " looked through; crop it to the code") {}
};

// The decoded content could not be laid out as the sample lies: which of the
// messages above says why.
class ENotRebuilt : public rtl::Exception {
 public:
  explicit ENotRebuilt(std::string_view why = messages::kNotRebuilt)
      : Exception(std::string(why)) {}
};

}  // namespace scan
