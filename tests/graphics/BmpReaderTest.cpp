/*
 * Tests the BMP decoder and the file loader. Each test builds bytes from a sample file
 * (ReadSample), a synthetic palette file (PaletteFile) or a hand-set header, passes them to
 * DecodeBmp or ReadBmpFile, and checks the resulting TBitmap's size and pixels, or the exception
 * type for bad input. Malformed, truncated, oversized and run-length cases are checked against
 * three separate outcomes: EInvalidGraphic, the pixel limit (EPictureTooLarge) and the memory
 * budget (EOutOfMemory). The LoadFromFile fixture gives each test a temporary directory named by
 * process id and test name, created in SetUp and removed in TearDown.
 */
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/graphics/PictureFile.h"
#include "platform/graphics/PixelLimit.h"
#include "platform/rtl/Errors.h"
#include "tests/graphics/BmpTestFiles.h"

namespace {

using graphics::TBitmap;
using graphics::TColor;
using graphics::test::Bytes;
using graphics::test::kSamples;
using graphics::test::PaletteFile;
using graphics::test::PutU16;
using graphics::test::PutU32;
using graphics::test::ReadSample;

// Mirrors the colour PaletteFile writes for palette index i: red 30·i, green 20·i, blue 10·i, so
// Entry(2) is {60, 40, 20}.
TColor Entry(int i) {
  return {static_cast<std::uint8_t>(30 * i), static_cast<std::uint8_t>(20 * i),
          static_cast<std::uint8_t>(10 * i)};
}

TEST(DecodeBmp, EveryCorpusVariantDecodesToItsSize) {
  const struct {
    const char* file;
    int width, height;
  } cases[] = {
      {"im-1.bmp", 75, 75},
      {"im-4.bmp", 23, 13},
      {"im-8.bmp", 23, 13},
      {"im-24.bmp", 23, 13},
      {"im-rle8.bmp", 23, 13},
      {"im-rle8-qr.bmp", 75, 75},
      {"im-core12-8.bmp", 23, 13},
      {"im-core12-24.bmp", 23, 13},
      {"im-v5-24.bmp", 23, 13},
      {"im-v5-32.bmp", 23, 13},
      {"im-555.bmp", 23, 13},
      {"im-565.bmp", 23, 13},
      {"pil-1.bmp", 75, 75},
      {"pil-l.bmp", 23, 13},
      {"pil-p.bmp", 23, 13},
      {"pil-24.bmp", 23, 13},
      {"pil-32.bmp", 23, 13},
      {"hand-topdown-24.bmp", 23, 13},
      {"hand-os2-16-24.bmp", 23, 13},
      {"hand-os2-64-24.bmp", 23, 13},
      {"hand-555-rgb.bmp", 23, 13},
      {"hand-v2-52-565.bmp", 23, 13},
      {"hand-v3-56-565.bmp", 23, 13},
      {"hand-v4-108-32.bmp", 23, 13},
      {"hand-40-bitfields-565.bmp", 23, 13},
      {"hand-8-short-palette.bmp", 7, 5},
      {"hand-rle4.bmp", 7, 3},
  };
  // Only the size is checked here; pixel content is covered by the comparison tests below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TBitmap picture = graphics::DecodeBmp(ReadSample(c.file));
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
  }
}

TEST(DecodeBmp, LosslessVariantsOfOnePictureAgree) {
  // ImageMagick and Pillow round the 16-bit source apart, so each writer's
  // files are compared with its own 24-bit file.
  const struct {
    const char* file;
    const char* reference;
  } cases[] = {
      {"im-core12-24.bmp", "im-24.bmp"},     {"im-v5-24.bmp", "im-24.bmp"},
      {"im-v5-32.bmp", "im-24.bmp"},         {"pil-32.bmp", "pil-24.bmp"},
      {"hand-topdown-24.bmp", "pil-24.bmp"}, {"hand-os2-16-24.bmp", "pil-24.bmp"},
      {"hand-os2-64-24.bmp", "pil-24.bmp"},  {"hand-v4-108-32.bmp", "pil-24.bmp"},
      {"im-qr-24.bmp", "im-1.bmp"},          {"pil-1.bmp", "im-1.bmp"},
      {"im-rle8-qr.bmp", "im-1.bmp"},
  };
  // Every pixel must match exactly; the first mismatch ends the test, naming the file and the
  // position.
  for (const auto& c : cases) {
    TBitmap picture = graphics::DecodeBmp(ReadSample(c.file));
    TBitmap reference = graphics::DecodeBmp(ReadSample(c.reference));
    ASSERT_EQ(picture.Width(), reference.Width()) << c.file;
    ASSERT_EQ(picture.Height(), reference.Height()) << c.file;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        ASSERT_EQ(picture.Pixel(x, y), reference.Pixel(x, y)) << c.file << " at " << x << "," << y;
      }
    }
  }
}

TEST(DecodeBmp, WidensNarrowChannelsByBitReplication) {
  // 5-5-5: white is 0x7FFF, and 0x4210 is 16 in every channel.
  Bytes b(14 + 40 + 4, 0);
  // Header fields: pixel offset 54, a 40-byte info header, width 2, height 1, one plane, 16 bits
  // per pixel, compression left at 0.
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 10, 54);
  PutU32(b, 14, 40);
  PutU32(b, 18, 2);
  PutU32(b, 22, 1);
  PutU16(b, 26, 1);
  PutU16(b, 28, 16);
  // Two 2-byte pixels fill the 4-byte row exactly, so no padding follows them.
  PutU16(b, 54, 0x7FFF);
  PutU16(b, 56, 0x4210);
  // The file size goes in last, once the buffer has its final length of 58 bytes.
  PutU32(b, 2, static_cast<std::uint32_t>(b.size()));
  TBitmap picture = graphics::DecodeBmp(b);
  EXPECT_EQ(picture.Pixel(0, 0), (TColor{255, 255, 255}));
  EXPECT_EQ(picture.Pixel(1, 0), (TColor{132, 132, 132}));  // 10000 -> 10000100
}

TEST(DecodeBmp, PaletteAndRunLengthPixels) {
  // The default data holds indices 0,1,2 in the first stored row and 2,1,0 in the second, each row
  // padded to 4 bytes.
  TBitmap plain = graphics::DecodeBmp(PaletteFile());
  // Bottom-up: the first stored row is the bottom one.
  EXPECT_EQ(plain.Pixel(0, 1), Entry(0));
  EXPECT_EQ(plain.Pixel(2, 1), Entry(2));
  EXPECT_EQ(plain.Pixel(0, 0), Entry(2));
  EXPECT_EQ(plain.Pixel(1, 0), Entry(1));
  EXPECT_EQ(plain.Pixel(2, 0), Entry(0));

  // RLE8: a run of 2 on the bottom row, end of line, a delta two to the right,
  // one pixel, end of bitmap.
  TBitmap rle = graphics::DecodeBmp(PaletteFile(1, {2, 1, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1}));
  EXPECT_EQ(rle.Pixel(0, 1), Entry(1));
  EXPECT_EQ(rle.Pixel(1, 1), Entry(1));
  EXPECT_EQ(rle.Pixel(2, 1), graphics::clWhite);  // never written
  EXPECT_EQ(rle.Pixel(0, 0), graphics::clWhite);  // skipped by the delta
  // End of line moves the cursor to x 0 of the next row, which is y 0 here; the delta then adds 2
  // to x, so the single index-2 pixel lands at (2,0).
  EXPECT_EQ(rle.Pixel(2, 0), Entry(2));

  // A run carried into the row's padding: the extra pixel is dropped.
  TBitmap padded = graphics::DecodeBmp(PaletteFile(1, {4, 1, 0, 0, 4, 2, 0, 1}));
  // The 4-pixel run covers x 0..2 of the 3-wide bottom row; after the end of line the run of index
  // 2 starts at x 0 of the top row.
  EXPECT_EQ(padded.Pixel(2, 1), Entry(1));
  EXPECT_EQ(padded.Pixel(0, 0), Entry(2));

  TBitmap rle4 = graphics::DecodeBmp(ReadSample("hand-rle4.bmp"));
  const int expected[3][7] = {
      {15, 15, 15, 14, 0, 14, 0}, {3, 4, 5, 6, 7, 10, 11}, {1, 2, 1, 2, 1, 2, 1}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      // In this sample, palette entry i is red 17·i, green 255 − 17·i, blue 40·i mod 256; index 15
      // gives {255, 0, 88}.
      int i = expected[y][x];
      TColor entry{static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 17),
                   static_cast<std::uint8_t>((i * 40) % 256)};
      EXPECT_EQ(rle4.Pixel(x, y), entry) << x << "," << y;
    }
  }
}

TEST(DecodeBmp, EmptyFileIsAnEmptyPicture) {
  // No bytes at all decode to a 0 x 0 picture rather than an error.
  TBitmap picture = graphics::DecodeBmp({});
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
}

TEST(DecodeBmp, RoundTripsOurOwnWriter) {
  TBitmap picture(5, 3, graphics::clWhite);
  picture.SetPixel(0, 0, graphics::clBlack);
  picture.SetPixel(4, 2, graphics::clRed);
  // A colour whose three channels differ would expose swapped channel order, and marked pixels at
  // opposite corners would expose flipped rows.
  picture.SetPixel(2, 1, {1, 2, 3});
  TBitmap back = graphics::DecodeBmp(graphics::EncodeBmp(picture));
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Pixel(x, y), picture.Pixel(x, y));
  }
}

TEST(DecodeBmp, MalformedFilesAreInvalid) {
  for (const auto& [what, file] : graphics::test::MalformedFiles()) {
    // Each case must throw EInvalidGraphic specifically; `what` names the failing case in the
    // message.
    EXPECT_THROW(graphics::DecodeBmp(file), rtl::EInvalidGraphic) << what;
  }
}

TEST(DecodeBmp, PixelOffsetOfZeroMeansRightAfterThePalette) {
  // A 1-bit file: 14 + 40 bytes of headers, then 2 palette entries, pixels at 62.
  Bytes file = ReadSample("im-1.bmp");
  const TBitmap original = graphics::DecodeBmp(file);
  // Offset 10 holds the pixel offset; 0 must be read as the first byte after the palette.
  PutU32(file, 10, 0);
  const TBitmap zero = graphics::DecodeBmp(file);
  ASSERT_EQ(zero.Width(), original.Width());
  for (int y = 0; y < original.Height(); ++y) {
    for (int x = 0; x < original.Width(); ++x) {
      ASSERT_EQ(zero.Pixel(x, y), original.Pixel(x, y)) << x << ", " << y;
    }
  }
  // Any other offset into the headers or the palette would read them as pixels.
  for (std::uint32_t offset : {1u, 10u, 14u, 53u, 54u, 58u, 61u}) {
    PutU32(file, 10, offset);
    EXPECT_THROW(graphics::DecodeBmp(file), rtl::EInvalidGraphic) << "offset " << offset;
  }
  // 62 = 14 + 40 + 2 × 4 is the true start of the pixels, so decoding succeeds again.
  PutU32(file, 10, 62);
  EXPECT_NO_THROW(graphics::DecodeBmp(file));
}

TEST(DecodeBmp, InvalidRunLengthStreamIsRefusedBeforeItsRasterIsMade) {
  // A few bytes claiming 20000 x 20000 pixels, the last run's index past the
  // palette: refused as invalid, not first allocated (or refused by the budget).
  for (std::uint32_t compression : {1u, 2u}) {
    Bytes file = PaletteFile(compression, {2, 1, 0, 0, 2, 7, 0, 1});  // a run, EOL, bad index
    PutU32(file, 18, 20000);
    PutU32(file, 22, 20000);
    // RLE4 needs 4 bits per pixel, since RLE4 at 8 bits is itself invalid; byte 7 then holds
    // nibbles 0 and 7, and index 7 is still past the 3-entry palette.
    if (compression == 2) PutU16(file, 28, 4);
    // One MiB is far below the 20000 × 20000 × 3 bytes the raster would need, so a late validity
    // check would show up as EOutOfMemory instead.
    rtl::TMemoryBudget megabyte(1u << 20);
    EXPECT_THROW(graphics::DecodeBmp(file, megabyte), rtl::EInvalidGraphic)
        << "compression " << compression;
  }
  // A valid stream still answers to the pixel limit and the budget.
  Bytes valid = PaletteFile(1, {2, 1, 0, 1});  // a run, then the end of the bitmap
  PutU32(valid, 18, 20000);
  PutU32(valid, 22, 20000);
  rtl::TMemoryBudget megabyte(1u << 20);
  // The pixel limit is checked before the budget: 20000 × 20000 exceeds it.
  EXPECT_THROW(graphics::DecodeBmp(valid, megabyte), graphics::EPictureTooLarge);
  PutU32(valid, 18, 1000);
  PutU32(valid, 22, 1000);
  // 1000 × 1000 passes the pixel limit but needs 3,000,000 bytes at 3 per pixel, more than the
  // 1,048,576 in the budget.
  EXPECT_THROW(graphics::DecodeBmp(valid, megabyte), rtl::EOutOfMemory);
}

TEST(DecodeBmp, NonContiguousBitFieldMaskIsInvalid) {
  Bytes b = ReadSample("hand-40-bitfields-565.bmp");
  // Offset 54 holds the first bit-field mask, right after the 40-byte info header; 0xF00F has two
  // runs of set bits with a gap between them.
  PutU32(b, 54, 0xF00F);  // red
  EXPECT_THROW(graphics::DecodeBmp(b), rtl::EInvalidGraphic);
}

TEST(DecodeBmp, TruncationAtEveryOffsetIsInvalid) {
  for (const char* name : {"im-8.bmp", "im-rle8.bmp", "hand-rle4.bmp", "im-core12-24.bmp"}) {
    Bytes whole = ReadSample(name);
    // Each prefix from 1 byte up to one short of the whole must either throw EInvalidGraphic or
    // decode; any other exception fails the test.
    for (std::size_t size = 1; size < whole.size(); ++size) {
      Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      // Only the last row's padding (up to 3 bytes) or the final end-of-bitmap
      // marker of an RLE stream (2 bytes) may be missing.
      try {
        TBitmap picture = graphics::DecodeBmp(part);
        EXPECT_GE(size + 3, whole.size()) << name << " cut at " << size << " decoded";
      } catch (const rtl::EInvalidGraphic&) {
      }
    }
  }
}

TEST(DecodeBmp, HugeDimensionsAreRefusedBeforeAllocating) {
  // Uncompressed: the rows are not in the file.
  Bytes plain = PaletteFile();
  // A million-square 8-bit raster would need about a terabyte of rows that the small file does not
  // hold, so it is invalid rather than too large.
  PutU32(plain, 18, 1000000);
  PutU32(plain, 22, 1000000);
  EXPECT_THROW(graphics::DecodeBmp(plain), rtl::EInvalidGraphic);
  // RLE could fill the picture from a few bytes: the pixel limit, then the
  // budget.
  Bytes rle = PaletteFile(1, {0, 1});
  // 2147483647 is the largest 32-bit signed value.
  PutU32(rle, 18, 2147483647);
  PutU32(rle, 22, 2147483647);
  EXPECT_THROW(graphics::DecodeBmp(rle), graphics::EPictureTooLarge);
  PutU32(rle, 18, 100);
  PutU32(rle, 22, 100);
  // At 3 bytes per pixel a 100 × 100 raster needs exactly 30,000 bytes, so one byte less fails and
  // the exact amount succeeds.
  rtl::TMemoryBudget short_budget(100 * 100 * 3 - 1), room(100 * 100 * 3);
  EXPECT_THROW(graphics::DecodeBmp(rle, short_budget), rtl::EOutOfMemory);
  EXPECT_NO_THROW(graphics::DecodeBmp(rle, room));
}

class LoadFromFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep directories of concurrent test runs apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("tessarin-load-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Returns the EFOpenError message, or "no error" if the read succeeds; any other exception
  // propagates and fails the test.
  std::string OpenError(const std::string& path) {
    try {
      TBitmap picture;
      picture = graphics::ReadBmpFile(path);
    } catch (const rtl::EFOpenError& error) {
      return std::string(error.Message());
    }
    return "no error";
  }

  std::filesystem::path dir_;
};

TEST_F(LoadFromFile, NamesTheFullPathAndTheReason) {
  std::string missing = (dir_ / "missing.bmp").string();
  EXPECT_EQ(OpenError(missing), "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_EQ(OpenError(dir_.string()), "Cannot open file \"" + dir_.string() + "\". Is a directory");
}

TEST_F(LoadFromFile, RelativePathsAreShownInFull) {
  std::filesystem::path previous = std::filesystem::current_path();
  // The working directory is restored before the assertion and before TearDown removes dir_, so
  // later tests do not run inside a deleted directory.
  std::filesystem::current_path(dir_);
  std::string message = OpenError("nope.bmp");
  std::filesystem::current_path(previous);
  // canonical() resolves the temporary directory the way the expected message does, as an absolute
  // path.
  EXPECT_EQ(message, "Cannot open file \"" +
                         (std::filesystem::canonical(dir_) / "nope.bmp").string() +
                         "\". No such file or directory");
}

#if !defined(_WIN32)  // FIFOs and /dev are POSIX's
TEST_F(LoadFromFile, FifosAndDevicesAreRefusedWithoutBlocking) {
  std::string fifo = (dir_ / "pipe.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody writes to the FIFO: reading it would block forever.
  EXPECT_EQ(OpenError(fifo), "Cannot open file \"" + fifo + "\". Not a regular file");
  EXPECT_EQ(OpenError("/dev/null"), "Cannot open file \"/dev/null\". Not a regular file");
}
#endif

TEST_F(LoadFromFile, LargeFilesWithinTheBudget) {
  // 10000 x 10000 at 24 bits: a 300 MB file, sparse on disk, all pixels black.
  const std::int32_t side = 10000;
  Bytes header(54, 0);
  header[0] = 'B';
  header[1] = 'M';
  // 54 + 10000 × 10000 × 3 = 300,000,054, which still fits the 32-bit size field; 30000-byte rows
  // are a multiple of 4, so there is no padding.
  const std::uint64_t size = 54 + std::uint64_t{side} * side * 3;
  PutU32(header, 2, static_cast<std::uint32_t>(size));
  PutU32(header, 10, 54);
  PutU32(header, 14, 40);
  PutU32(header, 18, side);
  PutU32(header, 22, side);
  PutU16(header, 26, 1);
  PutU16(header, 28, 24);
  std::string path = (dir_ / "large.bmp").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), 54);
  }
  // Extending the file fills the pixel area with zero bytes, hence every pixel reads black.
  std::filesystem::resize_file(path, size);

  TBitmap picture;
  picture = graphics::ReadBmpFile(path);
  EXPECT_EQ(picture.Width(), side);
  EXPECT_EQ(picture.Pixel(side - 1, side - 1), graphics::clBlack);
}

TEST_F(LoadFromFile, FailureLeavesThePictureUnchanged) {
  TBitmap picture;
  picture = graphics::ReadBmpFile(kSamples + "im-24.bmp");
  std::string bad = (dir_ / "bad.bmp").string();
  std::ofstream(bad) << "GIF89a";
  // The throw happens before assignment, so the earlier 23-pixel-wide picture stays.
  EXPECT_THROW(picture = graphics::ReadBmpFile(bad), rtl::EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 23);
  std::string empty = (dir_ / "empty.bmp").string();
  std::ofstream{empty};
  // An empty file is not an error: it reads as a 0 x 0 picture.
  picture = graphics::ReadBmpFile(empty);
  EXPECT_EQ(picture.Width(), 0);
}

}  // namespace
