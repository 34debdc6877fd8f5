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

// The sample is too far from any rebuild of the decoded content to trust.
class ENotRebuilt : public rtl::Exception {
 public:
  ENotRebuilt() : Exception(std::string(messages::kNotRebuilt)) {}
};

}  // namespace scan
