/*
 * Checks the JPEG decoder and its marker reader against reference pixels stored beside each
 * sample. It also checks that cut or corrupt files throw EInvalidJpeg, that oversized pictures are
 * refused from the frame header before any raster is charged to a budget, and that EXIF
 * orientation parsing falls back to 1 on anything malformed. WithSize patches the frame header of
 * a real sample. Tiff builds a minimal TIFF block, so each case changes one field of an otherwise
 * valid input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureSamples.h"
#include "platform/graphics/JpegMarkers.h"
#include "platform/graphics/JpegReader.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PixelLimit.h"

namespace graphics {
namespace {

using test::Reference;
using test::SampleBytes;

TEST(DecodeJpeg, EveryFormGivesThePixelsOtherDecodersGive) {
  // Each sample is compared with its NAME.ref.bmp through Reference. The list spans chroma
  // layouts, progressive, grey, CMYK and the eight EXIF samples, so one loop covers every decoding
  // and turning path.
  for (const char* name : {"baseline-420.jpg", "baseline-444.jpg", "progressive.jpg", "grey.jpg",
                           "qr-q50.jpg", "cmyk.jpg", "exif-1.jpg", "exif-2.jpg", "exif-3.jpg",
                           "exif-4.jpg", "exif-5.jpg", "exif-6.jpg", "exif-7.jpg", "exif-8.jpg"}) {
    SCOPED_TRACE(name);
    test::ExpectSamePixels(DecodeJpeg(SampleBytes(name)), Reference(name));
  }
}

TEST(DecodeJpeg, TruncatedOrCorruptFilesAreRefusedNotFilledIn) {
  // Only this first case checks the message prefix. The cuts below check the exception type alone.
  try {
    DecodeJpeg(SampleBytes("truncated.jpg"));
    ADD_FAILURE() << "a truncated file decoded";
  } catch (const EInvalidJpeg& error) {
    EXPECT_TRUE(std::string(error.Message()).starts_with("JPEG image is not valid ("))
        << error.Message();
  }
  const std::vector<std::uint8_t> valid = SampleBytes("baseline-420.jpg");
  // A length of 3 stops inside the first marker, 40 stops inside the headers, and half stops
  // mid-scan. size - 2 drops only the last two bytes, so a file that is nearly whole must still be
  // refused rather than padded out.
  for (std::size_t length : {std::size_t{3}, std::size_t{40}, valid.size() / 2, valid.size() - 2}) {
    SCOPED_TRACE("cut to " + std::to_string(length));
    EXPECT_THROW(DecodeJpeg(std::vector<std::uint8_t>(
                     valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length))),
                 EInvalidJpeg);
  }
}

// baseline-420.jpg claiming `width` x `height` in its frame header.
std::vector<std::uint8_t> WithSize(std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> bytes = SampleBytes("baseline-420.jpg");
  // The walk starts past the two-byte start-of-image marker and jumps by each segment's big-endian
  // length, which counts its own two bytes. For example, an APP0 segment of length 16 at offset 2
  // puts the next marker at 2 + 2 + 16 = 20. The bound keeps bytes[at + 8] inside the file.
  for (std::size_t at = 2; at + 9 < bytes.size();) {
    // Only a baseline frame (C0) is patched. In its header, height sits at offsets 5–6 and width
    // at 7–8, after the two length bytes and one precision byte.
    if (bytes[at + 1] == 0xC0) {
      bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[at + 6] = static_cast<std::uint8_t>(height);
      bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[at + 8] = static_cast<std::uint8_t>(width);
      return bytes;
    }
    at += 2 + ((std::size_t{bytes[at + 2]} << 8) | bytes[at + 3]);
  }
  // With no baseline frame, the bytes come back unchanged, so the caller's expectation then fails
  // as well.
  ADD_FAILURE() << "no baseline frame header";
  return bytes;
}

TEST(DecodeJpeg, TheBudgetIsCheckedBeforeDecoding) {
  // 10000 x 10000 would take 300 MB of raster: refused from the header, as
  // 65000 x 65000 is for the pixel limit.
  rtl::TMemoryBudget quarter_gigabyte(std::uint64_t{1} << 28);
  // 10000 × 10000 × 3 = 300,000,000 bytes, which exceeds 2^28 = 268,435,456, so the budget throws
  // even though the pixel count is under the limit.
  EXPECT_THROW(DecodeJpeg(WithSize(10000, 10000), quarter_gigabyte), rtl::EOutOfMemory);
  EXPECT_THROW(DecodeJpeg(WithSize(65000, 65000)), EPictureTooLarge);
  const std::vector<std::uint8_t> bytes = SampleBytes("baseline-420.jpg");
  // The sample is 23 × 13 RGB, which is 897 bytes. One byte less must throw and exactly 897 must
  // fit, pinning the charge to the raster alone.
  rtl::TMemoryBudget short_budget(23 * 13 * 3 - 1), room(23 * 13 * 3);
  EXPECT_THROW(DecodeJpeg(bytes, short_budget), rtl::EOutOfMemory);
  EXPECT_NO_THROW(DecodeJpeg(bytes, room));
  // A turned picture is decoded first, then turned: both rasters count.
  rtl::TMemoryBudget turned_short(2 * 23 * 13 * 3 - 1), turned_room(2 * 23 * 13 * 3);
  EXPECT_THROW(DecodeJpeg(SampleBytes("exif-6.jpg"), turned_short), rtl::EOutOfMemory);
  // turned is kept alive so that Held can be checked while its raster is still charged. The first,
  // unturned raster must already have been given back.
  const TBitmap turned = DecodeJpeg(SampleBytes("exif-6.jpg"), turned_room);
  EXPECT_EQ(turned_room.Held(), 23u * 13 * 3) << "only the picture's raster is still held";
}

// The TIFF structure of an EXIF segment with one IFD0 entry.
std::vector<std::uint8_t> Tiff(bool little_endian, std::uint16_t tag, std::uint16_t type,
                               std::uint32_t count, std::uint16_t value) {
  // Layout: two byte-order letters, the magic 42, an IFD offset of 8 (straight after this header),
  // an entry count of 1, then one 12-byte entry. The 2-byte value is padded with two zero bytes to
  // fill the entry's 4-byte value field.
  std::vector<std::uint8_t> bytes;
  auto put = [&](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) {
      // Little-endian writes the low byte first. For example, put(42, 2) gives 2A 00, against 00
      // 2A for "MM".
      const int shift = little_endian ? 8 * i : 8 * (size - 1 - i);
      bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  };
  bytes.push_back(little_endian ? 'I' : 'M');
  bytes.push_back(little_endian ? 'I' : 'M');
  put(42, 2);
  put(8, 4);
  put(1, 2);
  put(tag, 2);
  put(type, 2);
  put(count, 4);
  put(value, 2);
  put(0, 2);
  return bytes;
}

TEST(ExifOrientation, ReadsEitherByteOrderAndIgnoresWhatIsNotAnOrientation) {
  struct Case {
    std::vector<std::uint8_t> tiff;
    int expected;
  };
  // Tag 0x0112 with type 3 (SHORT) is the EXIF orientation. Every case that is out of range,
  // mistyped, another tag, truncated, has a bad byte order, or is empty must give 1, never an
  // error.
  const Case cases[] = {
      {Tiff(true, 0x0112, 3, 1, 6), 6},
      {Tiff(false, 0x0112, 3, 1, 8), 8},
      {Tiff(true, 0x0112, 3, 1, 9), 1},  // no such orientation
      {Tiff(true, 0x0112, 3, 1, 0), 1},
      {Tiff(true, 0x0112, 4, 1, 6), 1},                // not a SHORT
      {Tiff(true, 0x0110, 3, 1, 6), 1},                // another tag
      {{'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF}, 1},  // 65535 entries claimed, none there
      {{'I', 'I', 42, 0, 0xF0, 0xFF, 0xFF, 0xFF}, 1},  // IFD past the end
      {{'X', 'X', 42, 0, 8, 0, 0, 0}, 1},
      {{}, 1},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(ExifOrientation(cases[k].tiff), cases[k].expected) << "case " << k;
  }
}

TEST(ReadJpegMarkers, StopsAtSegmentsThatRunPastTheFile) {
  std::vector<std::uint8_t> bytes = SampleBytes("exif-6.jpg");
  EXPECT_EQ(ReadJpegMarkers(bytes).orientation, 6);
  EXPECT_FALSE(ReadJpegMarkers(bytes).progressive);
  EXPECT_TRUE(ReadJpegMarkers(SampleBytes("progressive.jpg")).progressive);
  EXPECT_TRUE(ReadJpegMarkers(SampleBytes("cmyk.jpg")).adobe);
  // Once the file is cut inside the EXIF segment, the segment's declared length runs past the end,
  // so the reader must stop and report orientation 1.
  bytes.resize(30);  // inside the EXIF segment
  EXPECT_EQ(ReadJpegMarkers(bytes).orientation, 1);
}

}  // namespace
}  // namespace graphics
