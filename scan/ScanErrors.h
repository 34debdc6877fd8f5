#pragma once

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

// The sample is too far from any rebuild of the decoded content to trust.
class ENotRebuilt : public rtl::Exception {
 public:
  ENotRebuilt() : Exception(std::string(messages::kNotRebuilt)) {}
};

}  // namespace scan
