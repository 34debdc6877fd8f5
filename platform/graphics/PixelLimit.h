#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/rtl/Errors.h"

namespace graphics {

// The most pixels a picture may have for it to be read: a file of a few
// bytes can claim a picture of billions (a run-length BMP, a PNG of one
// colour), and decoding it would take gigabytes and many seconds before
// anything could go wrong. 120 million covers every camera photo
// (108-megapixel phones included) and is forty times a 4K screen.
inline constexpr std::uint64_t kDefaultPixelLimit = 120'000'000;

namespace detail {
inline std::atomic<std::uint64_t> pixel_limit{kDefaultPixelLimit};
}

inline std::uint64_t PixelLimit() { return detail::pixel_limit.load(); }
// For the whole process, before pictures are read (the command line's
// --max-pixels).
inline void SetPixelLimit(std::uint64_t pixels) { detail::pixel_limit.store(pixels); }

// "The picture is W x H pixels; pictures of more than N pixels are not read":
// a picture over the limit, refused from its header before a raster is made.
class EPictureTooLarge : public rtl::Exception {
 public:
  EPictureTooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t limit)
      : Exception("The picture is " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels; pictures of more than " + std::to_string(limit) +
                  " pixels are not read") {}
};

// Throws EPictureTooLarge when a width x height picture is over PixelLimit().
inline void RequireWithinPixelLimit(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t limit = PixelLimit();
  // Sides come from 32-bit header fields: the product cannot wrap.
  if (width > UINT32_MAX || height > UINT32_MAX || width * height > limit) {
    throw EPictureTooLarge(width, height, limit);
  }
}

}  // namespace graphics
