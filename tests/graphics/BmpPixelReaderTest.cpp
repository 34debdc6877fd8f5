// The sampled reader against decoding the whole picture: the same pixels,
// and the same files refused the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/BmpPixelReader.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/ReadOnlyFile.h"
#include "tests/graphics/BmpTestFiles.h"

namespace {

using graphics::TBitmap;
using graphics::TColor;
using graphics::test::Bytes;

// A single 1 GiB (1 << 30 bytes) budget shared by every test, created on first use as a
// function-local static.
rtl::TMemoryBudget& Budget() {
  static rtl::TMemoryBudget budget(std::uint64_t{1} << 30);
  return budget;
}

// What decoding a file came to: the picture, or the kind of error.
enum class Refusal { kNone, kInvalid, kOutOfMemory };

// Runs the action and maps the two decoder errors to a Refusal. Any other exception passes through
// and fails the test.
template <typename Action>
Refusal RefusalOf(Action&& action) {
  try {
    action();
  } catch (const rtl::EInvalidGraphic&) {
    return Refusal::kInvalid;
  } catch (const rtl::EOutOfMemory&) {
    return Refusal::kOutOfMemory;
  }
  return Refusal::kNone;
}

class BmpPixelReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder a test process: CTest runs them side by side (and two test
    // trees may run at once), and a shared file would be rewritten under
    // another's reader.
    folder_ = std::filesystem::temp_directory_path() /
              ("tessarin-pixel-reader-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Each call truncates and rewrites the same picture.bmp in the test's folder, so the path always
  // holds the latest bytes.
  std::string Write(const Bytes& bytes) {
    const std::string path = (folder_ / "picture.bmp").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Decodes through a file on disk, for comparison with DecodeBmp, which decodes from memory.
  TBitmap DecodeFile(const Bytes& bytes) {
    rtl::TReadOnlyFile file(Write(bytes), Budget());
    return graphics::DecodeBmpFile(file, Budget());
  }

  // Because this is a helper, a failing ASSERT returns only from the helper; the calling test
  // keeps going.
  static void ExpectSamePicture(const TBitmap& got, const TBitmap& expected,
                                const std::string& what) {
    ASSERT_EQ(got.Width(), expected.Width()) << what;
    ASSERT_EQ(got.Height(), expected.Height()) << what;
    for (int y = 0; y < expected.Height(); ++y) {
      for (int x = 0; x < expected.Width(); ++x) {
        ASSERT_EQ(got.Pixel(x, y), expected.Pixel(x, y)) << what << " at " << x << "," << y;
      }
    }
  }

  std::unique_ptr<rtl::TReadOnlyFile> Open(const Bytes& bytes) {
    return std::make_unique<rtl::TReadOnlyFile>(Write(bytes), Budget());
  }

  // Every pixel of the file read back through the sampled reader, row by row
  // in random runs of columns, against the whole decode.
  void ExpectSamePixels(const Bytes& bytes, const std::string& what) {
    // The in-memory whole decode is the reference. The file decode is compared with it first, then
    // every pixel the sampled reader returns.
    const TBitmap whole = graphics::DecodeBmp(bytes, Budget());
    ExpectSamePicture(DecodeFile(bytes), whole, what);
    auto file = Open(bytes);
    auto reader = graphics::TBmpPixelReader::Open(*file, Budget());
    ASSERT_TRUE(reader) << what;
    ASSERT_EQ(reader->Width(), whole.Width()) << what;
    ASSERT_EQ(reader->Height(), whole.Height()) << what;
    // A fixed seed, so the random column picks repeat from run to run and a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (int y = 0; y < whole.Height(); ++y) {
      // All columns, then a few random sorted picks (repeats allowed).
      std::vector<std::int32_t> all(static_cast<std::size_t>(whole.Width()));
      for (std::int32_t x = 0; x < whole.Width(); ++x) all[static_cast<std::size_t>(x)] = x;
      std::vector<std::vector<std::int32_t>> picks = {all};
      std::uniform_int_distribution<std::int32_t> column(0, whole.Width() - 1);
      for (int n = 0; n < 3; ++n) {
        // Each extra pick holds 1 to 5 columns, sorted ascending, and may hold the same column
        // twice.
        std::vector<std::int32_t> xs(1 + static_cast<std::size_t>(random() % 5));
        for (auto& x : xs) x = column(random);
        std::sort(xs.begin(), xs.end());
        picks.push_back(xs);
      }
      for (const auto& xs : picks) {
        std::vector<TColor> got(xs.size());
        // ReadPixels fills one colour per requested column, in the order of xs.
        reader->ReadPixels(y, xs, got.data());
        for (std::size_t k = 0; k < xs.size(); ++k) {
          ASSERT_EQ(got[k], whole.Pixel(xs[k], y)) << what << " at " << xs[k] << "," << y;
        }
      }
    }
  }

  std::filesystem::path folder_;
};

// Uncompressed samples covering several bit depths, header sizes, palettes and bit-field layouts,
// each read through both paths.
const char* const kCorpus[] = {
    "im-1.bmp",
    "im-4.bmp",
    "im-8.bmp",
    "im-24.bmp",
    "im-core12-8.bmp",
    "im-core12-24.bmp",
    "im-v5-24.bmp",
    "im-v5-32.bmp",
    "im-555.bmp",
    "im-565.bmp",
    "im-qr-24.bmp",
    "pil-1.bmp",
    "pil-l.bmp",
    "pil-p.bmp",
    "pil-24.bmp",
    "pil-32.bmp",
    "hand-topdown-24.bmp",
    "hand-os2-16-24.bmp",
    "hand-os2-64-24.bmp",
    "hand-555-rgb.bmp",
    "hand-v2-52-565.bmp",
    "hand-v3-56-565.bmp",
    "hand-v4-108-32.bmp",
    "hand-40-bitfields-565.bmp",
    "hand-8-short-palette.bmp",
};

TEST_F(BmpPixelReader, EveryUncompressedCorpusFormatReadsAsTheWholeDecode) {
  for (const char* name : kCorpus) ExpectSamePixels(graphics::test::ReadSample(name), name);
}

// For run-length files Open returns nullptr with no error, and the whole decode through the file
// must still match the in-memory one.
TEST_F(BmpPixelReader, RunLengthFilesAreLeftToTheWholeDecode) {
  for (const char* name : {"im-rle8.bmp", "im-rle8-qr.bmp", "hand-rle4.bmp"}) {
    const Bytes bytes = graphics::test::ReadSample(name);
    auto file = Open(bytes);
    EXPECT_EQ(graphics::TBmpPixelReader::Open(*file, Budget()), nullptr) << name;
    ExpectSamePicture(DecodeFile(bytes), graphics::DecodeBmp(bytes, Budget()), name);
  }
}

// At 3 bytes a pixel, 2000 pixels make a 6000-byte row with no padding; the 400 rows make about
// 2.4 MB. Each pixel takes the three low bytes of one 32-bit draw.
TEST_F(BmpPixelReader, AFileOfManyReadsDecodesAsInMemory) {
  // 6000-byte rows: the file is read in several batches of rows.
  TBitmap picture(2000, 400, graphics::clWhite);
  std::mt19937 random(3);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const auto value = random();
      picture.SetPixel(x, y,
                       {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                        static_cast<std::uint8_t>(value >> 16)});
    }
  }
  const std::vector<std::uint8_t> bytes = graphics::EncodeBmp(picture);
  ExpectSamePicture(DecodeFile(bytes), picture, "2000 x 400");
}

TEST_F(BmpPixelReader, RefusesWhatTheWholeDecodeRefuses) {
  std::vector<std::pair<std::string, Bytes>> files = graphics::test::MalformedFiles();
  // And every sample cut short, at offsets through the headers and the rows.
  for (const char* name :
       {"im-1.bmp", "im-4.bmp", "im-24.bmp", "im-core12-8.bmp", "im-565.bmp", "hand-v4-108-32.bmp",
        "hand-8-short-palette.bmp", "hand-os2-16-24.bmp"}) {
    const Bytes whole = graphics::test::ReadSample(name);
    // Every cut through the first 160 bytes, where headers and palettes lie, then every 13th byte,
    // which keeps the count of files down.
    for (std::size_t cut = 0; cut < whole.size(); cut += cut < 160 ? 1 : 13) {
      files.emplace_back(std::string(name) + " cut at " + std::to_string(cut),
                         Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
  }
  for (const auto& [what, bytes] : files) {
    const Refusal whole = RefusalOf([&] { graphics::DecodeBmp(bytes, Budget()); });
    auto file = Open(bytes);
    std::unique_ptr<graphics::TBmpPixelReader> reader;
    const Refusal sampled =
        RefusalOf([&] { reader = graphics::TBmpPixelReader::Open(*file, Budget()); });
    EXPECT_EQ(RefusalOf([&] { DecodeFile(bytes); }), whole) << what;
    // No error with no reader means the sampled reader declined, so only the file decode is
    // compared.
    if (sampled == Refusal::kNone && reader == nullptr) continue;  // run-length: decoded whole
    EXPECT_EQ(sampled, whole) << what;
  }
}

TEST_F(BmpPixelReader, AnIndexOutsideAShortPaletteIsFoundWhereverItLies) {
  // Index 3 of a 3-entry palette on the last stored row's last pixel: no
  // sample would land on it, yet the file is invalid as a whole.
  const Bytes bytes = graphics::test::PaletteFile(0, {0, 1, 2, 0, 2, 1, 3, 0});
  ASSERT_THROW(graphics::DecodeBmp(bytes, Budget()), rtl::EInvalidGraphic);
  auto file = Open(bytes);
  EXPECT_THROW(graphics::TBmpPixelReader::Open(*file, Budget()), rtl::EInvalidGraphic);
}

// The raster bytes for 23 x 13 mark the exact edge: one byte less is out of memory for both
// decoders, and exactly that much is enough to open.
TEST_F(BmpPixelReader, ARasterPastTheBudgetIsOutOfMemoryAsWhenDecodedWhole) {
  const Bytes bytes = graphics::test::ReadSample("im-24.bmp");  // 23 x 13
  const std::uint64_t raster = TBitmap::RasterBytes(23, 13);
  auto file = Open(bytes);
  rtl::TMemoryBudget short_budget(raster - 1), room(raster);
  EXPECT_THROW(graphics::DecodeBmp(bytes, short_budget), rtl::EOutOfMemory);
  EXPECT_THROW(graphics::TBmpPixelReader::Open(*file, short_budget), rtl::EOutOfMemory);
  auto reader = graphics::TBmpPixelReader::Open(*file, room);
  ASSERT_NE(reader, nullptr);
  // The whole picture it decodes is held in the budget it was opened with.
  const TBitmap picture = reader->DecodeAll();
  // While the decoded picture lives, the opening budget holds exactly its raster, with nothing
  // left over from the reader.
  EXPECT_EQ(room.Held(), raster);
}

// An empty file opens as a 0 x 0 picture rather than being refused.
TEST_F(BmpPixelReader, EmptyFileIsTheEmptyPicture) {
  auto file = Open({});
  auto reader = graphics::TBmpPixelReader::Open(*file, Budget());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Width(), 0);
  EXPECT_EQ(reader->Height(), 0);
}

#if !defined(_WIN32)
// The file is cut to 200 bytes after Open has checked it.
TEST(BmpPixelReaderShrinking, AFileThatShrinksAfterItsCheckIsInvalidNotReadPastItsEnd) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tessarin-pixel-reader-shrinks-" + std::to_string(::getpid()) + ".bmp");
  const Bytes bytes = graphics::test::ReadSample("im-24.bmp");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  rtl::TReadOnlyFile file(path.string(), Budget());
  auto reader = graphics::TBmpPixelReader::Open(file, Budget());
  ASSERT_TRUE(reader);
  std::filesystem::resize_file(path, 200);
  // Columns 0 and 22 are the first and last of the 23-pixel width.
  const std::int32_t xs[] = {0, 22};
  TColor out[2];
  // Row 12 is stored first and lies within the 200 bytes left; row 0 lies past the cut and must
  // give EInvalidGraphic rather than a read past the end.
  EXPECT_NO_THROW(reader->ReadPixels(12, xs, out));  // the first stored rows are still there
  EXPECT_THROW(reader->ReadPixels(0, xs, out), rtl::EInvalidGraphic);
  std::filesystem::remove(path);
}
#endif

}  // namespace
