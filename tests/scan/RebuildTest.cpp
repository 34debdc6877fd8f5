// The rebuild's decisions: the mask and the orientation from what a damaged
// sample still shows, remainder modules as the picture has them, and a
// refusal where the evidence disagrees.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "scan/Detect.h"
#include "scan/QrSymbol.h"
#include "scan/ScanErrors.h"
#include "tests/scan/QrencodeOracle.h"

namespace scan {
namespace {

using testing::EncodeWithQrencode;
using testing::Paint;

// The decoder's view of a clean painting of qrencode's symbol: the content a
// rebuild starts from.
TFoundCode DecodedCode(int version, TEcLevel level) {
  const std::string payload = "rebuild v" + std::to_string(version);
  return DetectCode(Paint(EncodeWithQrencode(payload, version, level), 4, 4)).code;
}

TSampledGrid ClearlySampled(const TModuleGrid& modules) {
  TModuleGrid clear(modules.Size());
  for (int y = 0; y < modules.Size(); ++y) {
    for (int x = 0; x < modules.Size(); ++x) clear.SetDark(x, y, true);
  }
  return {modules, clear};
}

// Every module of the centre square, `share` of the symbol's area, turned light.
TModuleGrid UnderALogo(TModuleGrid modules, double share) {
  const int size = modules.Size();
  const int side = static_cast<int>(size * std::sqrt(share));
  const int from = (size - side) / 2;
  for (int y = from; y < from + side; ++y) {
    for (int x = from; x < from + side; ++x) modules.SetDark(x, y, false);
  }
  return modules;
}

void WriteFormatWord(TModuleGrid& modules, int word, int copy) {
  const auto cells = FormatBitCells(modules.Size())[static_cast<std::size_t>(copy)];
  for (std::size_t i = 0; i < cells.size(); ++i) {
    modules.SetDark(cells[i].x, cells[i].y, ((word >> i) & 1) != 0);
  }
}

// A 15-bit word four or more bits from every format word of `level`: a copy
// no decoder can read.
int UnreadableFormatWord(TEcLevel level) {
  for (int word = 0; word < (1 << kFormatBits); ++word) {
    bool far = true;
    for (int mask = 0; mask < kMaskCount; ++mask) {
      far = far && std::popcount(static_cast<unsigned>(word ^ FormatWord(level, mask))) > 3;
    }
    if (far) return word;
  }
  throw std::logic_error("no unreadable format word");
}

TEST(RebuildSymbol, TheFormatInformationDecidesTheMaskUnderALargeLogo) {
  // A third of the symbol is gone: the data modules alone leave the mask
  // open, the format information does not.
  const TFoundCode code = DecodedCode(5, TEcLevel::kH);
  for (int mask = 0; mask < kMaskCount; ++mask) {
    SCOPED_TRACE("mask " + std::to_string(mask));
    const TModuleGrid symbol = BuildSymbol(code.version, code.level, code.data_codewords, mask);
    const TRebuildOutcome outcome = RebuildSymbol(code, ClearlySampled(UnderALogo(symbol, 0.33)));
    ASSERT_TRUE(outcome.symbol);
    EXPECT_EQ(outcome.symbol->mask, mask);
    EXPECT_TRUE(outcome.symbol->modules == symbol);
  }
}

TEST(RebuildSymbol, UnreadableFormatInformationLeavesTheMaskToTheModules) {
  const TFoundCode code = DecodedCode(3, TEcLevel::kM);
  const int unreadable = UnreadableFormatWord(code.level);
  for (int mask = 0; mask < kMaskCount; ++mask) {
    SCOPED_TRACE("mask " + std::to_string(mask));
    const TModuleGrid symbol = BuildSymbol(code.version, code.level, code.data_codewords, mask);
    TModuleGrid sample = symbol;
    WriteFormatWord(sample, unreadable, 0);
    WriteFormatWord(sample, unreadable, 1);
    const TRebuildOutcome outcome = RebuildSymbol(code, ClearlySampled(sample));
    ASSERT_TRUE(outcome.symbol);
    EXPECT_EQ(outcome.symbol->mask, mask);
    EXPECT_TRUE(outcome.symbol->modules == symbol);
  }
}

TEST(RebuildSymbol, FormatInformationThatContradictsTheModulesIsRefused) {
  const TFoundCode code = DecodedCode(4, TEcLevel::kL);
  TModuleGrid sample = BuildSymbol(code.version, code.level, code.data_codewords, 2);
  WriteFormatWord(sample, FormatWord(code.level, 5), 0);
  WriteFormatWord(sample, FormatWord(code.level, 5), 1);
  const TRebuildOutcome outcome = RebuildSymbol(code, ClearlySampled(sample));
  EXPECT_FALSE(outcome.symbol);
  EXPECT_EQ(outcome.undecided, TUndecided::kMask);
}

TEST(RebuildSymbol, AnEvenlyBlurredSampleLeavesTheOrientationOpen) {
  const TFoundCode code = DecodedCode(2, TEcLevel::kQ);
  TModuleGrid checkerboard(code.size);
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size; ++x) checkerboard.SetDark(x, y, (x + y) % 2 == 0);
  }
  const TRebuildOutcome outcome = RebuildSymbol(code, ClearlySampled(checkerboard));
  EXPECT_FALSE(outcome.symbol);
  EXPECT_EQ(outcome.undecided, TUndecided::kOrientation);
}

TEST(RebuildSymbol, RemainderModulesAsTheSampleShowsThemClearly) {
  // Version 3 has seven remainder modules; an encoder that leaves them
  // unmasked draws them otherwise than the standard's rebuild.
  const TFoundCode code = DecodedCode(3, TEcLevel::kL);
  const TModuleGrid remainder = RemainderModules(code.version);
  const TModuleGrid symbol = BuildSymbol(code.version, code.level, code.data_codewords, 4);
  TModuleGrid flipped = symbol;
  TSampledGrid unclear = ClearlySampled(symbol);
  int remainder_modules = 0;
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size; ++x) {
      if (!remainder.Dark(x, y)) continue;
      ++remainder_modules;
      flipped.SetDark(x, y, !symbol.Dark(x, y));
      unclear.modules.SetDark(x, y, !symbol.Dark(x, y));
      unclear.clear.SetDark(x, y, false);
    }
  }
  ASSERT_EQ(remainder_modules, 7);

  const TRebuildOutcome seen = RebuildSymbol(code, ClearlySampled(flipped));
  ASSERT_TRUE(seen.symbol);
  EXPECT_TRUE(seen.symbol->modules == flipped);
  EXPECT_EQ(seen.symbol->corrected, 0);

  const TRebuildOutcome guessed = RebuildSymbol(code, unclear);
  ASSERT_TRUE(guessed.symbol);
  EXPECT_TRUE(guessed.symbol->modules == symbol);
}

// Light that falls unevenly: each pixel's colour scaled by `light(x, y)`.
template <typename Light>
graphics::TBitmap Lit(graphics::TBitmap picture, Light light) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const graphics::TColor c = picture.Pixel(x, y);
      const double f = light(x, y);
      auto scaled = [f](std::uint8_t v) { return static_cast<std::uint8_t>(v * f + 0.5); };
      picture.SetPixel(x, y, {scaled(c.red), scaled(c.green), scaled(c.blue)});
    }
  }
  return picture;
}

TEST(DetectCode, UnevenLightAndLogosRebuildExactly) {
  const TModuleGrid expected = EncodeWithQrencode("shadows and logos", 6, TEcLevel::kH);
  const graphics::TColor dark{40, 40, 40};
  const graphics::TBitmap painted = Paint(expected, 6, 4, dark);
  const int side = painted.Width();
  const int modules = expected.Size() * expected.Size();
  struct Case {
    const char* name;
    graphics::TBitmap picture;
    int most_corrected;  // where the light alone is uneven, every module still reads
  };
  const Case cases[] = {
      {"half in a 50% shadow", Lit(painted, [side](int x, int) { return x < side / 2 ? 0.5 : 1; }),
       modules / 100},
      {"a spotlight",
       Lit(painted,
           [side](int x, int y) {
             const double dx = x - side * 0.3, dy = y - side * 0.3;
             return std::max(0.35, 1 - std::hypot(dx, dy) / side);
           }),
       modules / 100},
      {"a logo over a fifth", Paint(UnderALogo(expected, 0.2), 6, 4, dark), modules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDetection detection = DetectCode(c.picture);
    EXPECT_TRUE(detection.symbol.modules == expected)
        << expected.CountDifferences(detection.symbol.modules) << " modules differ";
    EXPECT_LE(detection.symbol.corrected, c.most_corrected);
  }
}

// The page bulging under the middle of the code: each pixel takes its
// colour from `height` px nearer the middle at the bulge's top, less further
// out (a Gaussian `spread` of the width across).
graphics::TBitmap Bulged(const graphics::TBitmap& flat, double height, double spread) {
  graphics::TBitmap picture(flat.Width(), flat.Height());
  const double cx = flat.Width() / 2.0, cy = flat.Height() / 2.0;
  const double sigma = spread * flat.Width();
  for (int y = 0; y < flat.Height(); ++y) {
    for (int x = 0; x < flat.Width(); ++x) {
      const double dx = x - cx, dy = y - cy;
      const double push = height * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)) / sigma;
      const auto from_x = static_cast<int>(std::floor(x - push * dx));
      const auto from_y = static_cast<int>(std::floor(y - push * dy));
      if (from_x >= 0 && from_y >= 0 && from_x < flat.Width() && from_y < flat.Height()) {
        picture.SetPixel(x, y, flat.Pixel(from_x, from_y));
      }
    }
  }
  return picture;
}

// The corners' projective map puts the middle of a bulging code up to two
// thirds of a module off; its alignment patterns show where it lies, however
// the code is turned. From version 7 the patterns' lines are not spaced
// evenly from both ends, so a turn that went unnoticed would look in the
// wrong places.
TEST(DetectCode, ABulgeIsSampledWhereTheAlignmentPatternsShowIt) {
  struct Case {
    int version;
    TDihedral turn;
  };
  for (const Case& c : {Case{7, {}}, Case{7, {1, false}}, Case{15, {2, false}}, Case{15, {3, true}},
                        Case{15, {0, true}}}) {
    const TModuleGrid expected =
        EncodeWithQrencode("TESSARIN bulge", c.version, TEcLevel::kM).Transformed(c.turn);
    SCOPED_TRACE(::testing::Message() << "version " << c.version << ", " << c.turn.quarter_turns
                                      << " turns" << (c.turn.mirrored ? ", mirrored" : ""));
    const TDetection detection = DetectCode(Bulged(Paint(expected, 6, 4), 4, 0.18));
    EXPECT_TRUE(detection.symbol.modules == expected)
        << expected.CountDifferences(detection.symbol.modules) << " modules differ";
    EXPECT_LE(detection.symbol.corrected, 8);
  }
}

}  // namespace
}  // namespace scan
