#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpReader.h"

namespace graphics::test {

// The JPEG and WebP corpus, each file with the pixels Pillow and ImageMagick
// both decode from it beside it (make_samples.py).
inline const std::string kPictureSamples = TESSARIN_SAMPLES_DIR "/picture/";

inline std::vector<std::uint8_t> SampleBytes(const std::string& name) {
  std::ifstream in(kPictureSamples + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// NAME.ref.bmp for NAME.EXT.
inline TBitmap Reference(const std::string& name) {
  return DecodeBmp(SampleBytes(name.substr(0, name.rfind('.')) + ".ref.bmp"));
}

inline void ExpectSamePixels(const TBitmap& actual, const TBitmap& expected) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  int differing = 0;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      if (!(actual.Pixel(x, y) == expected.Pixel(x, y)) && ++differing <= 3) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " differs";
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace graphics::test
