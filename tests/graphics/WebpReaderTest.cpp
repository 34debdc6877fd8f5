/*
 * Checks the WebP decoder on several points: pixels against references, transparency laid over
 * white, refusals with exact messages for animated, truncated and unrecognised input, and the
 * memory budget charged before decoding. Each refusal case keeps its message next to its input, so
 * any change in how decoder errors are worded shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureSamples.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/WebpReader.h"

namespace graphics {
namespace {

using test::Reference;
using test::SampleBytes;

TEST(DecodeWebp, EveryFormGivesThePixelsOtherDecodersGive) {
  for (const char* name : {"lossy.webp", "lossless.webp", "qr-lossless.webp", "alpha-lossless.webp",
                           "alpha-lossy.webp"}) {
    SCOPED_TRACE(name);
    test::ExpectSamePixels(DecodeWebp(SampleBytes(name)), Reference(name));
  }
}

TEST(DecodeWebp, TransparencyIsLaidOverWhite) {
  // The alpha samples are shifted right and down, leaving transparent black.
  const TBitmap picture = DecodeWebp(SampleBytes("alpha-lossless.webp"));
  EXPECT_TRUE(picture.Pixel(0, 0) == clWhite);
}

TEST(DecodeWebp, WhatIsNotOneStillPictureIsRefusedWithAReason) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  const std::vector<std::uint8_t> valid = SampleBytes("lossy.webp");
  std::vector<std::uint8_t> bad_chunk = valid;
  // Byte 12 is the first chunk's four-letter type, after the 12-byte header of "RIFF", a size and
  // "WEBP". Overwriting it leaves a chunk the decoder does not recognise.
  bad_chunk[12] = 'X';  // "VP8 " no more
  const Case cases[] = {
      {"animation", SampleBytes("animated.webp"), "WebP image is not valid (unsupported feature)"},
      {"truncated", SampleBytes("truncated.webp"),
       "WebP image is not valid (not enough data: the file is truncated)"},
      {"header only",
       {valid.begin(), valid.begin() + 12},
       "WebP image is not valid (not enough data: the file is truncated)"},
      {"unknown chunk", bad_chunk, "WebP image is not valid (bitstream error)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeWebp(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const EInvalidWebp& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST(DecodeWebp, TheBudgetIsCheckedBeforeDecoding) {
  const std::vector<std::uint8_t> opaque = SampleBytes("lossless.webp");
  // 23 × 13 × 3 = 897 bytes. One byte less must throw, so an opaque picture charges only its
  // raster.
  rtl::TMemoryBudget opaque_short(23 * 13 * 3 - 1), opaque_room(23 * 13 * 3);
  EXPECT_THROW(DecodeWebp(opaque, opaque_short), rtl::EOutOfMemory);
  EXPECT_NO_THROW(DecodeWebp(opaque, opaque_room));
  // RGBA from the decoder and the raster live at once.
  const std::vector<std::uint8_t> alpha = SampleBytes("alpha-lossless.webp");
  // With alpha, each pixel costs 4 bytes of the decoder's RGBA plus 3 bytes of raster, so 7 per
  // pixel, which is 23 × 13 × 7 = 2093 bytes.
  rtl::TMemoryBudget alpha_short(23 * 13 * 7 - 1), alpha_room(23 * 13 * 7);
  EXPECT_THROW(DecodeWebp(alpha, alpha_short), rtl::EOutOfMemory);
  EXPECT_NO_THROW(DecodeWebp(alpha, alpha_room));
  // The decoded picture was a temporary dropped inside EXPECT_NO_THROW, so 0 means that both its
  // raster and the decoder's RGBA were released.
  EXPECT_EQ(alpha_room.Held(), 0u) << "the decoder's RGBA is given back";
}

}  // namespace
}  // namespace graphics
