#pragma once

#include <string_view>

#include "platform/rtl/Errors.h"

namespace graphics {

namespace messages {
inline constexpr std::string_view kInvalidPng = "PNG image is not valid (%s)";
inline constexpr std::string_view kInvalidJpeg = "JPEG image is not valid (%s)";
inline constexpr std::string_view kInvalidWebp = "WebP image is not valid (%s)";
}  // namespace messages

// A picture file of a known format that its decoder refused; the message
// names the format and the decoder's reason.
class EInvalidPicture : public rtl::Exception {
 protected:
  EInvalidPicture(std::string_view pattern, std::string_view reason)
      : Exception(rtl::FormatMessage(pattern, {reason})) {}
};

// "PNG image is not valid (%s)"
class EInvalidPng : public EInvalidPicture {
 public:
  explicit EInvalidPng(std::string_view reason) : EInvalidPicture(messages::kInvalidPng, reason) {}
};

// "JPEG image is not valid (%s)"
class EInvalidJpeg : public EInvalidPicture {
 public:
  explicit EInvalidJpeg(std::string_view reason)
      : EInvalidPicture(messages::kInvalidJpeg, reason) {}
};

// "WebP image is not valid (%s)"
class EInvalidWebp : public EInvalidPicture {
 public:
  explicit EInvalidWebp(std::string_view reason)
      : EInvalidPicture(messages::kInvalidWebp, reason) {}
};

}  // namespace graphics
