/*
 * Tests that decide whether a text picture or a module grid scans as the code it should, built on
 * a bundled sample bitmap and on qrencode's symbols. CheckTextPicture takes a picture and
 * ConvertAtCount's rendering of it at a cell count, and returns the code found, a verdict and,
 * when the count is wrong, the count that lines up. CheckScan judges a module grid against an
 * expected payload and size, and ScanModuleGrid reads a grid with nothing expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/BmpReader.h"
#include "platform/rtl/FileAccess.h"
#include "scan/Detect.h"
#include "scan/ScanCheck.h"
#include "scan/TextCheck.h"
#include "tests/scan/QrencodeOracle.h"

namespace scan {
namespace {

// The bundled sample: a 21-module code inside 2 quiet modules, 4 px each, so
// 25 cells line up.
graphics::TBitmap Sample() {
  // TESSARIN_SAMPLES_DIR comes from the build; the file is read under a ProcessBudget and decoded
  // as BMP.
  return graphics::DecodeBmp(rtl::ReadRegularFile(
      std::string(TESSARIN_SAMPLES_DIR) + "/../../samples/tessarin-qr.bmp", rtl::ProcessBudget()));
}

TEST(CheckTextPicture, RightCountScansAsThePicturesCode) {
  const graphics::TBitmap picture = Sample();
  // 25 cells: 21 modules plus two quiet modules on each side.
  const TTextCheck check = CheckTextPicture(picture, ConvertAtCount(picture, 25));
  ASSERT_TRUE(check.code.has_value());
  EXPECT_EQ(check.verdict.outcome, TScanOutcome::kScansAsCode);
  EXPECT_EQ(std::string(check.verdict.found_payload.begin(), check.verdict.found_payload.end()),
            "TESSARIN");
  // No aligning count is named when the given count already lines up.
  EXPECT_FALSE(check.aligning_count.has_value());
}

TEST(CheckTextPicture, WrongCountsDoNotScanAndNameTheCountThatLinesUp) {
  const graphics::TBitmap picture = Sample();
  // 21 leaves out the quiet zone and 29 overshoots it; each verdict still names 25.
  for (int count : {21, 29}) {
    SCOPED_TRACE(count);
    const TTextCheck check = CheckTextPicture(picture, ConvertAtCount(picture, count));
    EXPECT_EQ(check.verdict.outcome, TScanOutcome::kDoesNotScan);
    EXPECT_EQ(check.aligning_count, 25);
  }
}

TEST(CheckTextPicture, DoubleCountScansOnlyAsAnotherSize) {
  // Two cells a module: the code is still inside, drawn 42 cells wide.
  const graphics::TBitmap picture = Sample();
  // Fifty cells over the same picture give two cells a module, so the 21-module code is found
  // drawn 42 cells wide.
  const TTextCheck check = CheckTextPicture(picture, ConvertAtCount(picture, 50));
  EXPECT_EQ(check.verdict.outcome, TScanOutcome::kScansAsOtherSize);
  EXPECT_EQ(check.verdict.found_size, 21);
  EXPECT_EQ(check.verdict.found_cells, 42);
}

TEST(CheckScan, DamagedMatrixNoLongerScans) {
  const TDetection detection = DetectCode(Sample());
  // The expectation is taken from the detection, so the undamaged grid must scan as it before the
  // damage.
  const TExpectedCode expected{detection.code.payload, detection.code.size};
  TModuleGrid damaged = detection.symbol.modules;
  ASSERT_EQ(CheckScan(damaged, expected).outcome, TScanOutcome::kScansAsCode);
  // Wipe the top-left finder pattern and the format information beside it.
  for (int y = 0; y < 9; ++y) {
    // The 9 by 9 corner holds the 7 by 7 finder, its light separator and the format bits in row
    // and column 8.
    for (int x = 0; x < 9; ++x) damaged.SetDark(x, y, false);
  }
  EXPECT_EQ(CheckScan(damaged, expected).outcome, TScanOutcome::kDoesNotScan);
}

TEST(CheckScan, AnotherPayloadIsNotThePicturesCode) {
  const TDetection detection = DetectCode(Sample());
  // The same size with another payload: the grid still holds a code, but not this one.
  EXPECT_EQ(CheckScan(detection.symbol.modules, {{'X'}, detection.code.size}).outcome,
            TScanOutcome::kDoesNotScan);
}

TEST(CheckScan, AMirroredSymbolScansAsACameraTurningItBackReadsIt) {
  // zxing-cpp 1.4 does not read this one mirrored by itself.
  const std::string payload = "TESSARIN generated v5-H";
  // No quarter turns, mirrored; version 5 is 17 + 4 * 5 = 37 modules, the size passed below.
  const TModuleGrid mirrored =
      testing::EncodeWithQrencode(payload, 5, TEcLevel::kH).Transformed({0, true});
  const std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
  EXPECT_EQ(CheckScan(mirrored.WithBorder(2), {bytes, 37}).outcome, TScanOutcome::kScansAsCode);
  // Read with no expectation, the mirrored grid must still give back the payload.
  const TScanVerdict read = ScanModuleGrid(mirrored.WithBorder(2));
  EXPECT_EQ(read.outcome, TScanOutcome::kScansAsCode);
  EXPECT_EQ(read.found_payload, bytes);
}

TEST(CheckTextPicture, NoCodeInThePicture) {
  // A blank 100 by 100 bitmap: no code is found, so the check has none to report.
  const graphics::TBitmap blank(100, 100);
  EXPECT_FALSE(CheckTextPicture(blank, ConvertAtCount(blank, 25)).code.has_value());
}

}  // namespace
}  // namespace scan
