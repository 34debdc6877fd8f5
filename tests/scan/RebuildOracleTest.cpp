// The rebuild against an independent encoder: every version and level.
#include <gtest/gtest.h>

#include <string>

#include "QrencodeOracle.h"
#include "scan/Detect.h"
#include "scan/ScanCheck.h"
#include "scan/ScanErrors.h"

namespace scan {
namespace {

using testing::EncodeMicroWithQrencode;
using testing::EncodeWithQrencode;
using testing::Paint;

// Bytes that vary with the case, so no two symbols share their codewords.
std::string PayloadFor(int version, TEcLevel level) {
  // The text part names the case: version 7 gives "v7" followed by the level's one-character name.
  std::string payload = "v" + std::to_string(version) + EcLevelName(level);
  // Three bytes above 0x7F that move by three per version: version 1 adds 0x83, 0x84, 0x85 and
  // version 10 adds 0x9E, 0x9F, 0xA0.
  for (int i = 0; i < 3; ++i) payload += static_cast<char>(0x80 + version * 3 + i);
  return payload;
}

// Parameterised by level alone; each instance walks every version itself, so one failing version
// does not hide the others.
class RebuildAgainstQrencode : public ::testing::TestWithParam<TEcLevel> {};

TEST_P(RebuildAgainstQrencode, EveryVersionGivesQrencodesMatrix) {
  const TEcLevel level = GetParam();
  for (int version = kMinVersion; version <= kMaxVersion; ++version) {
    SCOPED_TRACE("version " + std::to_string(version) + "-" + EcLevelName(level));
    const std::string payload = PayloadFor(version, level);
    // EncodeWithQrencode throws if qrencode settles on any other version, so a payload that does
    // not fit fails the whole instance.
    const TModuleGrid expected = EncodeWithQrencode(payload, version, level);

    // Three pixels a module inside a four-module quiet border.
    const TDetection detection = DetectCode(Paint(expected, 3, 4));
    EXPECT_EQ(detection.code.version, version);
    EXPECT_EQ(detection.code.level, level);
    EXPECT_EQ(detection.code.size, SymbolSize(version));
    EXPECT_EQ(std::string(detection.code.payload.begin(), detection.code.payload.end()), payload);
    // A clean painting must decode without error correction.
    EXPECT_EQ(detection.symbol.corrected, 0);
    // Comparing the whole matrix also checks the mask and remainder modules against qrencode's,
    // not only the payload.
    EXPECT_TRUE(detection.symbol.modules == expected);
  }
}

// Each instance is named by the level's one character.
INSTANTIATE_TEST_SUITE_P(Levels, RebuildAgainstQrencode,
                         ::testing::Values(TEcLevel::kL, TEcLevel::kM, TEcLevel::kQ, TEcLevel::kH),
                         [](const auto& level) {
                           return std::string(1, EcLevelName(level.param));
                         });

// Micro QR, every version and level it has, with payloads that fill a
// version to different depths.
TEST(RebuildMicroAgainstQrencode, EveryVersionAndLevelGivesQrencodesMatrix) {
  struct Case {
    int version;
    TEcLevel level;
    const char* name;
  };
  const Case cases[] = {{1, TEcLevel::kL, "M1"},   {2, TEcLevel::kL, "M2-L"},
                        {2, TEcLevel::kM, "M2-M"}, {3, TEcLevel::kL, "M3-L"},
                        {3, TEcLevel::kM, "M3-M"}, {4, TEcLevel::kL, "M4-L"},
                        {4, TEcLevel::kM, "M4-M"}, {4, TEcLevel::kQ, "M4-Q"}};
  for (const Case& c : cases) {
    // Counts the payloads qrencode accepted for this case; the check after the loop needs at least
    // one.
    int encoded = 0;
    // Lengths and kinds vary; "1" and "7" are digits alone, so M1 can take them.
    for (const std::string payload : {"1", "12345", "7", "ab", "micro?"}) {
      TModuleGrid expected;
      try {
        expected = EncodeMicroWithQrencode(payload, c.version, c.level);
      } catch (const std::runtime_error&) {
        continue;  // too long for this version, or letters in M1
      }
      ++encoded;
      SCOPED_TRACE(std::string(c.name) + " '" + payload + "'");
      const TDetection detection = DetectCode(Paint(expected, 4, 2));
      EXPECT_TRUE(detection.code.micro);
      // The name carries no level for M1 but does for the others, as in "M2-L".
      EXPECT_EQ(detection.code.VersionName(), c.name);
      EXPECT_EQ(std::string(detection.code.payload.begin(), detection.code.payload.end()), payload);
      EXPECT_EQ(detection.symbol.corrected, 0);
      EXPECT_TRUE(detection.symbol.modules == expected)
          << expected.CountDifferences(detection.symbol.modules) << " modules differ";
      // Its text picture scans as it, as a QR code's does.
      EXPECT_EQ(CheckScan(detection.symbol.modules.WithBorder(2),
                          {detection.code.payload, detection.code.size})
                    .outcome,
                TScanOutcome::kScansAsCode);
    }
    EXPECT_GT(encoded, 0) << c.name << ": no payload fits";
  }
}

// Two codes in one picture, told apart only by the index passed to DetectCode.
TEST(DetectCode, AMicroCodeBesideAFullOneIsFoundByIndex) {
  const TModuleGrid full = EncodeWithQrencode("full size", 2, TEcLevel::kM);
  const TModuleGrid micro = EncodeMicroWithQrencode("mini", 3, TEcLevel::kL);
  const graphics::TBitmap left = Paint(full, 4, 4), right = Paint(micro, 4, 4);
  // The left picture is (25 + 8) * 4 = 132 px high and the Micro one (15 + 8) * 4 = 92 px, so rows
  // below 92 on the right keep the bitmap's initial colour.
  graphics::TBitmap both(left.Width() + right.Width(), left.Height());
  for (int y = 0; y < both.Height(); ++y) {
    for (int x = 0; x < both.Width(); ++x) {
      if (x < left.Width()) {
        both.SetPixel(x, y, left.Pixel(x, y));
      } else if (y < right.Height()) {
        both.SetPixel(x, y, right.Pixel(x - left.Width(), y));
      }
    }
  }
  // Index 0 must give the full code and index 1 the Micro one; codes_seen counts both.
  const TDetection first = DetectCode(both, 0);
  EXPECT_EQ(first.codes_seen, 2u);
  EXPECT_FALSE(first.code.micro);
  EXPECT_TRUE(first.symbol.modules == full);
  const TDetection second = DetectCode(both, 1);
  EXPECT_TRUE(second.code.micro);
  EXPECT_TRUE(second.symbol.modules == micro);
  // An index equal to codes_seen is past the end and throws.
  EXPECT_THROW(DetectCode(both, 2), EIndexPastCodes);
}

}  // namespace
}  // namespace scan
