// Detection on pictures made by other programs, each beside its true matrix.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics/PictureFile.h"
#include "scan/Detect.h"
#include "scan/ScanErrors.h"
#include "tests/scan/BlackBoxSets.h"
#include "tests/scan/QrencodeOracle.h"

namespace scan {
namespace {

const std::string kSamples = std::string(TESSARIN_SAMPLES_DIR) + "/scan/";

// A plain PBM (P1) file: 1 is dark.
TModuleGrid ReadPlainPbm(const std::string& path) {
  std::ifstream in(path);
  std::string magic;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  if (magic != "P1" || width != height) throw std::runtime_error("not a square P1 file: " + path);
  TModuleGrid grid(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int bit = 0;
      in >> bit;
      grid.SetDark(x, y, bit == 1);
    }
  }
  if (!in) throw std::runtime_error("short P1 file: " + path);
  return grid;
}

struct SampleCase {
  const char* file;
  int size;
  const char* payload;
  bool light_on_dark;
  std::size_t codes;
};

class DetectSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(DetectSample, RebuildsTheTrueMatrixAsThePictureShowsIt) {
  const SampleCase& sample = GetParam();
  const TModuleGrid expected = ReadPlainPbm(kSamples + sample.file + ".pbm");
  const TDetection detection = DetectCode(graphics::ReadPictureFile(kSamples + sample.file));

  EXPECT_EQ(detection.code.size, sample.size);
  EXPECT_EQ(detection.code.text, sample.payload);
  EXPECT_EQ(detection.code.light_on_dark, sample.light_on_dark);
  EXPECT_EQ(detection.codes_seen, sample.codes);
  EXPECT_TRUE(detection.symbol.modules == expected)
      << expected.CountDifferences(detection.symbol.modules) << " modules differ";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DetectSample,
    ::testing::Values(SampleCase{"quiet-zone.bmp", 25, "quiet zone sample", false, 1},
                      SampleCase{"non-integer.png", 29, "https://example.org/non-integer", false,
                                 1},
                      SampleCase{"rotated-17.png", 21, "rotated", false, 1},
                      SampleCase{"rotated-90.png", 21, "rotated", false, 1},
                      SampleCase{"blurred.png", 25, "blurred sample 0123456789", false, 1},
                      SampleCase{"light-on-dark.png", 21, "light on dark", true, 1},
                      SampleCase{"transparent.png", 21, "transparent", false, 1},
                      SampleCase{"two-codes.png", 29, "the larger of two codes here", false, 2}),
    [](const auto& sample) {
      std::string name = sample.param.file;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(DetectCode, QuietZoneShownCountsTheMarginInModules) {
  EXPECT_EQ(DetectCode(graphics::ReadPictureFile(kSamples + "quiet-zone.bmp")).quiet_zone_shown, 3);
  EXPECT_EQ(DetectCode(graphics::ReadPictureFile(kSamples + "light-on-dark.png")).quiet_zone_shown,
            4);
}

TEST(DetectCode, SecondCodeByIndex) {
  const TDetection second = DetectCode(graphics::ReadPictureFile(kSamples + "two-codes.png"), 1);
  EXPECT_EQ(second.code.text, "small");
  EXPECT_EQ(second.code.size, 21);
  EXPECT_THROW(DetectCode(graphics::ReadPictureFile(kSamples + "two-codes.png"), 2),
               EIndexPastCodes);
}

// A code seen in a mirror is written as the picture shows it, mirrored,
// including those the decoder reads only once the picture is mirrored back.
TEST(DetectCode, MirroredCodesAsThePictureShowsThem) {
  for (int version : {1, 2, 3, 4, 5, 6}) {
    const TModuleGrid mirrored =
        testing::EncodeWithQrencode("mirror test " + std::to_string(version), version, TEcLevel::kM)
            .Transformed({0, true});
    const TDetection detection = DetectCode(testing::Paint(mirrored, 4, 4));
    EXPECT_EQ(detection.symbol.modules, mirrored) << "version " << version;
  }
}

// Photos that the decoder's defaults miss, each read by the fallback made
// for it. From the public sample sets beside the project, where they are.
TEST(DetectCode, PhotosTheDefaultsMissAreReadByTheirFallbacks) {
  if (!testing::HaveBlackBoxSets()) GTEST_SKIP() << "no sample sets at " << testing::kBlackBoxSets;
  struct Case {
    const char* why;
    const char* photo;
    const char* payload;
  };
  for (const Case& c : {
           // A 240 px photo of a version 3 code whose modules are under 2
           // px: read only at four times its size.
           Case{"tiny modules, enlarged", "qrcode-4/34.png", "http://code.google.com"},
           // Glare thins the dark modules until the finder patterns are out
           // of ratio: read with its mid-tones darkened.
           Case{"glare, darkened", "qrcode-4/09.png",
                "Google Print Ads - T.G.I.A.F. - January 31, 2008"},
       }) {
    SCOPED_TRACE(c.why);
    const TDetection detection =
        DetectCode(graphics::ReadPictureFile(testing::kBlackBoxSets + c.photo));
    EXPECT_EQ(detection.code.text, c.payload);
    EXPECT_EQ(detection.symbol.modules.Size(), 29);
  }
}

TEST(DetectCode, PictureWithoutACode) {
  EXPECT_THROW(DetectCode(graphics::ReadPictureFile(kSamples + "no-code.png")), ENoCodeFound);
  EXPECT_THROW(DetectCode(graphics::TBitmap()), ENoCodeFound);
}

}  // namespace
}  // namespace scan
