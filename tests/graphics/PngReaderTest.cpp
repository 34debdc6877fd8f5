#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/BmpReader.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PictureFile.h"
#include "platform/graphics/PixelLimit.h"
#include "platform/graphics/PngReader.h"
#include "platform/rtl/Errors.h"

namespace graphics {
namespace {

const std::string kSamples = std::string(TESSARIN_SAMPLES_DIR) + "/png/";

std::vector<std::uint8_t> Bytes(const std::string& name) {
  std::ifstream in(kSamples + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectSamePixels(const TBitmap& actual, const TBitmap& expected) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      EXPECT_TRUE(actual.Pixel(x, y) == expected.Pixel(x, y)) << "pixel " << x << ", " << y;
    }
  }
}

TEST(DecodePng, EveryFormGivesTheReferencePixels) {
  const TBitmap reference = DecodeBmp(Bytes("reference.bmp"));
  for (const char* name : {"grey8.png", "grey16.png", "palette.png", "rgb8.png", "rgb16.png",
                           "rgba8.png", "interlaced.png", "interlaced-rgba8.png"}) {
    SCOPED_TRACE(name);
    ExpectSamePixels(DecodePng(Bytes(name)), reference);
    ExpectSamePixels(DecodePicture(Bytes(name)), reference);
  }
}

// Only a sample of exactly 0 is black: 1 of 65535 is not, nor is black that
// lets 255 of 65535 of the white behind it through (alpha 0xFF00).
TEST(DecodePng, SixteenBitSamplesNearBlackAreNotBlack) {
  const TBitmap grey = DecodePng(Bytes("grey16-near-black.png"));
  EXPECT_TRUE(grey.Pixel(0, 0) == clBlack);
  EXPECT_TRUE(grey.Pixel(1, 0) == (TColor{1, 1, 1}));
  const TBitmap alpha = DecodePng(Bytes("rgba16-nearly-opaque-black.png"));
  EXPECT_TRUE(alpha.Pixel(0, 0) == clBlack);
  EXPECT_TRUE(alpha.Pixel(1, 0) == (TColor{1, 1, 1}));
}

// What the format forbids is refused, not shown as the decoder would guess
// it (an index past the palette came out black, a misplaced tRNS was dropped).
TEST(DecodePng, FilesTheFormatForbidsAreRefused) {
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case c : {Case{"palette-index-past-plte.png",
                            "PNG image is not valid (a pixel's index lies past the palette)"},
                       Case{"trns-before-plte.png", "PNG image is not valid (tRNS before PLTE)"},
                       Case{"chunk-type-not-letters.png",
                            "PNG image is not valid (a chunk type is not letters)"}}) {
    SCOPED_TRACE(c.file);
    try {
      DecodePng(Bytes(c.file));
      ADD_FAILURE() << "decoded";
    } catch (const EInvalidPng& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST(DecodePng, TransparencyIsLaidOverWhite) {
  // Transparent black around opaque black modules.
  const TBitmap picture = DecodePng(Bytes("../scan/transparent.png"));
  EXPECT_TRUE(picture.Pixel(0, 0) == clWhite);
  EXPECT_TRUE(picture.Pixel(16, 16) == clBlack);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// grey8.png claiming another size, its header's CRC made right again.
std::vector<std::uint8_t> WithSize(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = Bytes("grey8.png");
  PutBigEndian(bytes, 16, width);
  PutBigEndian(bytes, 20, height);
  PutBigEndian(bytes, 29, Crc32(bytes.data() + 12, 17));  // "IHDR" and its 13 bytes
  return bytes;
}

TEST(DecodePng, BrokenFilesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> valid = Bytes("grey8.png");
  for (std::size_t length : {std::size_t{8}, std::size_t{20}, std::size_t{33}, std::size_t{60},
                             valid.size() - 13, valid.size() - 1}) {
    SCOPED_TRACE("truncated to " + std::to_string(length));
    std::vector<std::uint8_t> truncated(valid.begin(),
                                        valid.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_THROW(DecodePng(truncated), EInvalidPng);
  }

  std::vector<std::uint8_t> bad_crc = valid;
  bad_crc[18] ^= 0x01;  // a byte of the width, the CRC left as it was
  try {
    DecodePng(bad_crc);
    ADD_FAILURE() << "a bad CRC was accepted";
  } catch (const EInvalidPng& error) {
    EXPECT_TRUE(std::string(error.Message()).starts_with("PNG image is not valid ("));
  }

  EXPECT_THROW(DecodePng(WithSize(0, 5)), EInvalidPng);
}

TEST(DecodePng, HugeDimensionsAreRefusedBeforeDecoding) {
  // Over the pixel limit, or under it and over the budget: refused from the
  // header either way.
  EXPECT_THROW(DecodePng(WithSize(100000, 100000)), EPictureTooLarge);
  EXPECT_THROW(DecodePng(WithSize(0x7FFFFFFF, 0x7FFFFFFF)), std::exception);
  rtl::TMemoryBudget quarter_gigabyte(std::uint64_t{1} << 28);
  EXPECT_THROW(DecodePng(WithSize(10000, 10000), quarter_gigabyte), rtl::EOutOfMemory);
  // A header whose checksum is wrong is refused before its size counts.
  std::vector<std::uint8_t> broken = WithSize(10000, 10000);
  broken[29] ^= 1;
  try {
    DecodePng(broken, quarter_gigabyte);
    ADD_FAILURE() << "a broken header decoded";
  } catch (const EInvalidPng& error) {
    EXPECT_EQ(std::string(error.Message()),
              "PNG image is not valid (the header's checksum is wrong)");
  }
  // An opaque picture is decoded straight into its raster, which is all
  // the budget must hold; a transparent one also needs a row of the
  // decoder's RGBA, an interlaced one all of it.
  rtl::TMemoryBudget opaque_short(7 * 5 * 3 - 1), opaque_room(7 * 5 * 3);
  EXPECT_THROW(DecodePng(Bytes("grey8.png"), opaque_short), rtl::EOutOfMemory);
  EXPECT_NO_THROW(DecodePng(Bytes("grey8.png"), opaque_room));
  rtl::TMemoryBudget alpha_short(7 * 5 * 3 + 7 * 4 - 1), alpha_room(7 * 5 * 3 + 7 * 4);
  EXPECT_THROW(DecodePng(Bytes("rgba8.png"), alpha_short), rtl::EOutOfMemory);
  EXPECT_NO_THROW(DecodePng(Bytes("rgba8.png"), alpha_room));
  rtl::TMemoryBudget interlaced_short(7 * 5 * 3 + 7 * 5 * 4 - 1),
      interlaced_room(7 * 5 * 3 + 7 * 5 * 4);
  EXPECT_THROW(DecodePng(Bytes("interlaced-rgba8.png"), interlaced_short), rtl::EOutOfMemory);
  EXPECT_NO_THROW(DecodePng(Bytes("interlaced-rgba8.png"), interlaced_room));
  // A palette's transparency that leaves every entry opaque is none: the
  // picture goes straight into its raster.
  rtl::TMemoryBudget raster_only(2 * 1 * 3);
  const TBitmap opaque = DecodePng(Bytes("palette-opaque-trns.png"), raster_only);
  EXPECT_TRUE(opaque.Pixel(0, 0) == clBlack);
  EXPECT_TRUE(opaque.Pixel(1, 0) == clWhite);
}

// What DecodePng gives, or the message it throws.
std::string WholeOutcome(const std::vector<std::uint8_t>& bytes, TBitmap& picture) {
  try {
    picture = DecodePng(bytes);
    return "";
  } catch (const rtl::Exception& error) {
    return std::string(error.Message());
  }
}

// The rows DecodePngRows hands on, laid into a picture, or its message. The
// rows must come once each, from the top, after the size.
std::string RowsOutcome(const std::vector<std::uint8_t>& bytes, TBitmap& picture) {
  std::int32_t next = 0;
  try {
    DecodePngRows(
        bytes, rtl::ProcessBudget(),
        [&](std::int32_t width, std::int32_t height) { picture = TBitmap(width, height); },
        [&](std::int32_t y, const TColor* row) {
          EXPECT_EQ(y, next++);
          std::copy(row, row + picture.Width(), picture.Row(y));
        });
  } catch (const rtl::Exception& error) {
    return std::string(error.Message());
  }
  EXPECT_EQ(next, picture.Height());
  return "";
}

// Row by row, every sample and every cut of two of them gives the same
// pixels as the whole decode, or the same refusal.
TEST(DecodePngRows, GivesTheWholeDecodesPixelsOrItsRefusal) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  for (const char* name :
       {"grey8.png", "grey16.png", "palette.png", "rgb8.png", "rgb16.png", "rgba8.png",
        "interlaced.png", "interlaced-rgba8.png", "grey16-near-black.png",
        "rgba16-nearly-opaque-black.png", "palette-opaque-trns.png", "palette-index-past-plte.png",
        "trns-before-plte.png", "chunk-type-not-letters.png", "../scan/transparent.png"}) {
    files.emplace_back(name, Bytes(name));
  }
  for (const char* name : {"rgb8.png", "rgba8.png"}) {
    const std::vector<std::uint8_t> whole = Bytes(name);
    for (std::size_t cut = 30; cut < whole.size(); cut += 7) {
      files.emplace_back(std::string(name) + " cut at " + std::to_string(cut),
                         std::vector<std::uint8_t>(
                             whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
  }
  int decoded = 0;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    TBitmap whole, rows;
    const std::string whole_refusal = WholeOutcome(bytes, whole);
    EXPECT_EQ(RowsOutcome(bytes, rows), whole_refusal);
    if (whole_refusal.empty()) {
      ExpectSamePixels(rows, whole);
      ++decoded;
    }
  }
  EXPECT_GE(decoded, 11);  // the valid samples; the others refused alike
}

TEST(DecodePicture, NeitherBmpNorPngIsNotABitmap) {
  const std::vector<std::uint8_t> text = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_THROW(DecodePicture(text), rtl::EInvalidGraphic);
}

}  // namespace
}  // namespace graphics
