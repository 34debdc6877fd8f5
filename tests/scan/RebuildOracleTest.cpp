// The rebuild against an independent encoder: every version and level.
#include <gtest/gtest.h>

#include <string>

#include "QrencodeOracle.h"
#include "scan/Detect.h"

namespace scan {
namespace {

using testing::EncodeWithQrencode;
using testing::Paint;

// Bytes that vary with the case, so no two symbols share their codewords.
std::string PayloadFor(int version, TEcLevel level) {
  std::string payload = "v" + std::to_string(version) + EcLevelName(level);
  for (int i = 0; i < 3; ++i) payload += static_cast<char>(0x80 + version * 3 + i);
  return payload;
}

class RebuildAgainstQrencode : public ::testing::TestWithParam<TEcLevel> {};

TEST_P(RebuildAgainstQrencode, EveryVersionGivesQrencodesMatrix) {
  const TEcLevel level = GetParam();
  for (int version = kMinVersion; version <= kMaxVersion; ++version) {
    SCOPED_TRACE("version " + std::to_string(version) + "-" + EcLevelName(level));
    const std::string payload = PayloadFor(version, level);
    const TModuleGrid expected = EncodeWithQrencode(payload, version, level);

    const TDetection detection = DetectCode(Paint(expected, 3, 4));
    EXPECT_EQ(detection.code.version, version);
    EXPECT_EQ(detection.code.level, level);
    EXPECT_EQ(detection.code.size, SymbolSize(version));
    EXPECT_EQ(std::string(detection.code.payload.begin(), detection.code.payload.end()), payload);
    EXPECT_EQ(detection.symbol.corrected, 0);
    EXPECT_TRUE(detection.symbol.modules == expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, RebuildAgainstQrencode,
                         ::testing::Values(TEcLevel::kL, TEcLevel::kM, TEcLevel::kQ, TEcLevel::kH),
                         [](const auto& level) {
                           return std::string(1, EcLevelName(level.param));
                         });

}  // namespace
}  // namespace scan
