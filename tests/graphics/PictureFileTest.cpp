/*
 * Checks the format-sniffing readers (ReadPictureFile, DecodePicture, TPictureInput and
 * ReadBmpFile) on sample bytes written into a temporary folder that the fixture creates in SetUp
 * and deletes in TearDown. PixelLimitFor changes the process-wide pixel limit for one scope. The
 * tests cover several behaviours: the format is chosen from content and not the file name, the
 * pixel limit applies with one exact message on the whole, by-path and row-sampling paths, sampled
 * rows match the whole decode, and file timestamp changes made while reading cause refusal.
 * Non-pictures and broken files throw errors that name their format.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "PictureSamples.h"
#include "platform/graphics/PictureErrors.h"
#include "platform/graphics/PictureFile.h"
#include "platform/graphics/PixelLimit.h"
#include "platform/rtl/Errors.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;
using test::SampleBytes;

class PictureFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes apart. Every test in a
    // process reuses the name, so TearDown removes the folder each time.
    folder_ = fs::temp_directory_path() / ("tessarin-picture-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // `bytes` written under `name` in a folder of the test's own.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path folder_;
};

TEST_F(PictureFile, TheFormatIsToldByContentNotByName) {
  struct Case {
    const char* sample;
    const char* written_as;
  };
  // The cases are a CMYK JPEG named as BMP, a WebP named as PNG, and a turned JPEG with no
  // extension. Each is read by path and decoded from memory, and both must match the reference.
  for (const Case c : {Case{"cmyk.jpg", "photo.bmp"}, Case{"lossless.webp", "picture.png"},
                       Case{"exif-6.jpg", "no-extension"}}) {
    SCOPED_TRACE(c.sample);
    const std::string path = Write(c.written_as, SampleBytes(c.sample));
    test::ExpectSamePixels(ReadPictureFile(path), test::Reference(c.sample));
    test::ExpectSamePixels(DecodePicture(SampleBytes(c.sample)), test::Reference(c.sample));
  }
  // The relative name reaches into the PNG sample folder, so PNG sniffing by path is covered as
  // well.
  const std::string png = Write("qr.png", SampleBytes("../png/rgb8.png"));
  EXPECT_EQ(ReadPictureFile(png).Width(), 7);
}

// Sets the pixel limit for one test, and puts the default back.
class PixelLimitFor {
 public:
  // The destructor restores kDefaultPixelLimit rather than the previous value, which is correct
  // only while no test sets a limit outside this class.
  explicit PixelLimitFor(std::uint64_t pixels) { SetPixelLimit(pixels); }
  ~PixelLimitFor() { SetPixelLimit(kDefaultPixelLimit); }
};

TEST_F(PictureFile, APictureOverThePixelLimitIsRefusedFromItsHeader) {
  // Every format, each reading path: decoded whole, by path, and sampled.
  for (const char* sample : {"qr-q50.jpg", "qr-lossless.webp", "../png/rgb8.png",
                             "../bmp/im-24.bmp", "../bmp/im-rle8.bmp"}) {
    SCOPED_TRACE(sample);
    const std::vector<std::uint8_t> bytes = SampleBytes(sample);
    const TBitmap whole = DecodePicture(bytes);
    // The exact pixel count is computed so that the limit can sit on either side of it. A limit
    // equal to the count still reads the picture, and one less refuses it.
    const auto pixels =
        static_cast<std::uint64_t>(whole.Width()) * static_cast<std::uint64_t>(whole.Height());
    const std::string path = Write("picture", bytes);
    {
      const PixelLimitFor limit(pixels);
      EXPECT_EQ(ReadPictureFile(path).Width(), whole.Width());
    }
    const PixelLimitFor limit(pixels - 1);
    EXPECT_THROW(DecodePicture(bytes), EPictureTooLarge);
    EXPECT_THROW(ReadPictureFile(path), EPictureTooLarge);
    // The constructor sits outside the try, so opening a picture over the limit must not throw.
    // The refusal has to come from Rows(), with the same message as the whole decode.
    TPictureInput input(path, rtl::ProcessBudget());
    try {
      input.Rows();
      ADD_FAILURE() << "rows of a picture over the limit";
    } catch (const EPictureTooLarge& error) {
      EXPECT_EQ(std::string(error.Message()),
                "The picture is " + std::to_string(whole.Width()) + " x " +
                    std::to_string(whole.Height()) + " pixels; pictures of more than " +
                    std::to_string(pixels - 1) + " pixels are not read");
    }
  }
}

TEST_F(PictureFile, RowsAreThoseOfTheWholePicture) {
  for (const char* sample :
       {"qr-q50.jpg", "qr-lossless.webp", "../bmp/im-24.bmp", "../bmp/im-rle8.bmp"}) {
    SCOPED_TRACE(sample);
    const std::string path = Write("sample", SampleBytes(sample));
    const TBitmap whole = ReadPictureFile(path);
    TPictureInput input(path, rtl::ProcessBudget());
    TPixelRows& rows = input.Rows();
    ASSERT_EQ(rows.Width(), whole.Width());
    ASSERT_EQ(rows.Height(), whole.Height());
    // The first, a middle, and the last columns and rows are read, so both edges and an interior
    // point are checked on each format.
    const std::vector<std::int32_t> xs = {0, whole.Width() / 3, whole.Width() - 1};
    for (std::int32_t y : {0, whole.Height() / 2, whole.Height() - 1}) {
      TColor colors[3];
      rows.ReadPixels(y, xs, colors);
      for (std::size_t k = 0; k < xs.size(); ++k) {
        EXPECT_TRUE(colors[k] == whole.Pixel(xs[k], y)) << "row " << y << ", column " << xs[k];
      }
    }
  }
}

// A file rewritten while it is read is refused after the last read, whether
// its rows were read where they lie or the picture decoded whole; an
// untouched one is not.
TEST_F(PictureFile, AFileChangedWhileReadIsRefused) {
  // Only the times change and the bytes stay the same, so the refusal has to come from the file's
  // metadata and not its content.
  const timespec long_ago[2] = {{1000, 0}, {1000, 0}};  // as a rewrite would leave it
  for (const char* sample : {"../bmp/im-24.bmp", "qr-lossless.webp"}) {
    SCOPED_TRACE(sample);
    const std::string path = Write("changing", SampleBytes(sample));
    {
      TPictureInput input(path, rtl::ProcessBudget());
      TColor color[1];
      const std::int32_t x = 0;
      // One pixel is read before the checks, so that RequireUnchanged is tried after a real read,
      // first untouched and then after the times are set back.
      input.Rows().ReadPixels(0, std::span(&x, 1), color);
      EXPECT_NO_THROW(input.RequireUnchanged());
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), long_ago, 0), 0);
      try {
        input.RequireUnchanged();
        ADD_FAILURE() << "a changed file passed";
      } catch (const rtl::EFOpenError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot open file \"" + path + "\". It changed while it was read");
      }
    }
    // The first input's scope has closed, so this fresh input opens the file again. Its timestamps
    // are then moved forward before TakePicture, which decodes the picture whole, so the
    // whole-decode path must refuse too.
    TPictureInput input(path, rtl::ProcessBudget());
    const timespec later[2] = {{2000, 0}, {2000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_THROW(input.TakePicture(), rtl::EFOpenError);
  }
}

TEST_F(PictureFile, WhatIsNoPictureIsRefusedByItsFirstBytes) {
  const std::string gif = Write("a.gif", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  // A GIF header is refused both from a file and from three bytes in memory.
  EXPECT_THROW(ReadPictureFile(gif), rtl::EInvalidGraphic);
  EXPECT_THROW(DecodePicture(std::vector<std::uint8_t>{'G', 'I', 'F'}), rtl::EInvalidGraphic);
  // A RIFF file that is not WebP (a WAV header) is no picture either.
  const std::string wav = Write("a.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_THROW(ReadPictureFile(wav), rtl::EInvalidGraphic);
  // The empty file is the empty picture, as it is for BMP.
  EXPECT_EQ(ReadPictureFile(Write("empty", {})).Width(), 0);
}

TEST_F(PictureFile, BrokenFilesNameTheirFormat) {
  std::vector<std::uint8_t> jpeg = SampleBytes("baseline-420.jpg");
  jpeg.resize(jpeg.size() / 2);
  std::vector<std::uint8_t> webp = SampleBytes("truncated.webp");
  // The names match the content here, so the error type shows the format that was detected from
  // the bytes.
  EXPECT_THROW(ReadPictureFile(Write("cut.jpg", jpeg)), EInvalidJpeg);
  EXPECT_THROW(ReadPictureFile(Write("cut.webp", webp)), EInvalidWebp);
}

TEST_F(PictureFile, ReadBmpFileTakesBmpOnly) {
  for (const char* sample : {"baseline-420.jpg", "lossless.webp", "../png/rgb8.png"}) {
    SCOPED_TRACE(sample);
    // ReadBmpFile refuses any other format even under a .bmp name, while a real BMP reads with its
    // width of 23.
    EXPECT_THROW(ReadBmpFile(Write("picture.bmp", SampleBytes(sample))), rtl::EInvalidGraphic);
  }
  EXPECT_EQ(ReadBmpFile(Write("real.bmp", SampleBytes("../bmp/im-24.bmp"))).Width(), 23);
}

}  // namespace
}  // namespace graphics
