// The rows sampling reads from a JPEG file, decoded in one pass that keeps
// only them, against the whole picture DecodeJpeg gives.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <random>
#include <string>
#include <vector>

#include "PictureSamples.h"
#include "platform/graphics/JpegReader.h"
#include "platform/graphics/JpegRows.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/rtl/Errors.h"

namespace graphics {
namespace {

using test::SampleBytes;

// A busy picture (edges at every phase of the chroma blocks and of the rows
// the upsampler joins) encoded by libjpeg-turbo with `subsampling`.
std::vector<std::uint8_t> Encoded(int width, int height, int subsampling, int flags) {
  std::vector<std::uint8_t> rgb;
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        const unsigned edge = (x / 3 + y / 5 + channel) % 2 == 0 ? 200u : 0u;
        rgb.push_back(static_cast<std::uint8_t>(edge + random() % 56u));
      }
    }
  }
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, subsampling,
                        85, flags),
            0)
      << tjGetErrorStr2(handle);
  std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return bytes;
}

// Reads rows `ys` (announced first) and compares every pixel with the whole
// picture's.
void ExpectRowsOfWholePicture(const std::vector<std::uint8_t>& bytes,
                              const std::vector<std::int32_t>& ys, const std::string& what) {
  rtl::TMemoryBudget budget(std::uint64_t{1} << 30);
  const TBitmap whole = DecodeJpeg(bytes, budget);
  std::unique_ptr<TJpegRows> rows = TJpegRows::Open(bytes, budget);
  ASSERT_NE(rows, nullptr) << what;
  ASSERT_EQ(rows->Width(), whole.Width());
  ASSERT_EQ(rows->Height(), whole.Height());
  std::vector<std::int32_t> xs(static_cast<std::size_t>(whole.Width()));
  for (std::int32_t x = 0; x < whole.Width(); ++x) xs[static_cast<std::size_t>(x)] = x;
  rows->WillRead(ys, 0, whole.Width() - 1);
  std::vector<TColor> read(xs.size());
  for (std::int32_t y : ys) {
    rows->ReadPixels(y, xs, read.data());
    for (std::int32_t x = 0; x < whole.Width(); ++x) {
      if (!(read[static_cast<std::size_t>(x)] == whole.Pixel(x, y))) {
        ADD_FAILURE() << what << ": pixel " << x << ", " << y << " differs";
        return;
      }
    }
  }
}

TEST(TJpegRows, KeptRowsAreThoseOfTheWholePicture) {
  struct Form {
    const char* name;
    int subsampling;
    int flags;
  };
  const Form forms[] = {
      {"4:2:0", TJSAMP_420, 0}, {"4:2:2", TJSAMP_422, 0},
      {"4:4:0", TJSAMP_440, 0}, {"4:4:4", TJSAMP_444, 0},
      {"grey", TJSAMP_GRAY, 0}, {"progressive 4:2:0", TJSAMP_420, TJFLAG_PROGRESSIVE}};
  const int width = 301, height = 203;
  std::vector<std::int32_t> every_row, sparse;
  for (std::int32_t y = 0; y < height; ++y) every_row.push_back(y);
  for (std::int32_t y = 0; y < height; y += 7) sparse.push_back(y);
  const std::vector<std::vector<std::int32_t>> row_sets = {
      every_row, sparse, {0}, {height - 1}, {15, 16, 17, 100, 101}};
  for (const Form& form : forms) {
    const std::vector<std::uint8_t> bytes = Encoded(width, height, form.subsampling, form.flags);
    for (const auto& ys : row_sets) {
      ExpectRowsOfWholePicture(bytes, ys,
                               std::string(form.name) + ", " + std::to_string(ys.size()) + " rows");
    }
  }
  // A picture of one iMCU row, sparse rows read in it.
  for (const Form& form : forms) {
    ExpectRowsOfWholePicture(Encoded(1, 15, form.subsampling, form.flags), {0, 5, 14},
                             std::string(form.name) + ", 1 x 15");
  }
  for (const char* sample : {"baseline-420.jpg", "baseline-444.jpg", "grey.jpg", "progressive.jpg",
                             "qr-grey.jpg", "qr-q50.jpg", "exif-1.jpg"}) {
    ExpectRowsOfWholePicture(SampleBytes(sample), {0, 3, 4, 12}, sample);
  }
}

// Turned and ink pictures come only whole: no rows are offered for them.
TEST(TJpegRows, TurnedAndInkPicturesAreLeftToTheWholeDecode) {
  rtl::TMemoryBudget budget(std::uint64_t{1} << 30);
  for (const char* sample : {"exif-6.jpg", "exif-3.jpg", "cmyk.jpg"}) {
    const std::vector<std::uint8_t> bytes = SampleBytes(sample);
    EXPECT_EQ(TJpegRows::Open(bytes, budget), nullptr) << sample;
  }
}

// A file the whole decode refuses is refused alike, with its reason, before
// any row is given.
TEST(TJpegRows, RefusesWhatTheWholeDecodeRefuses) {
  rtl::TMemoryBudget budget(std::uint64_t{1} << 30);
  const std::vector<std::uint8_t> truncated = SampleBytes("truncated.jpg");
  std::string whole_reason;
  try {
    DecodeJpeg(truncated, budget);
  } catch (const EInvalidJpeg& error) {
    whole_reason = error.Message();
  }
  ASSERT_FALSE(whole_reason.empty());
  try {
    std::unique_ptr<TJpegRows> rows = TJpegRows::Open(truncated, budget);
    ASSERT_NE(rows, nullptr);
    const std::int32_t ys[] = {0};
    rows->WillRead(ys, 0, 0);
    ADD_FAILURE() << "decoded";
  } catch (const EInvalidJpeg& error) {
    EXPECT_EQ(error.Message(), whole_reason);
  }
  const std::vector<std::uint8_t> not_jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 2};
  EXPECT_THROW(TJpegRows::Open(not_jpeg, budget), EInvalidJpeg);
}

// The whole picture's raster must fit, as for DecodeJpeg, but only the kept
// rows are held.
TEST(TJpegRows, TheBudgetHoldsOnlyTheKeptRows) {
  const std::vector<std::uint8_t> bytes = Encoded(301, 203, TJSAMP_420, 0);
  rtl::TMemoryBudget short_budget(TBitmap::RasterBytes(301, 203) - 1);
  EXPECT_THROW(TJpegRows::Open(bytes, short_budget), rtl::EOutOfMemory);
  rtl::TMemoryBudget budget(TBitmap::RasterBytes(301, 203));
  std::unique_ptr<TJpegRows> rows = TJpegRows::Open(bytes, budget);
  ASSERT_NE(rows, nullptr);
  const std::int32_t ys[] = {5, 50};
  rows->WillRead(ys, 0, 300);
  EXPECT_EQ(budget.Held(), 2u * 301 * 3);
}

}  // namespace
}  // namespace graphics
