// The count of finder-like patterns that bounds how long the decoder may take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scan/FinderCount.h"
#include "scan/Locate.h"
#include "scan/ScanErrors.h"
#include "tests/scan/QrencodeOracle.h"

namespace scan {
namespace {

// A picture of `tiles` x `tiles` finder patterns, `module` px a module, one
// light module apart, on a light ground (or the reverse when `inverted`).
struct TTiled {
  int side = 0;
  std::vector<std::uint8_t> pixels;
};

TTiled FinderTiles(int tiles, int module, bool inverted = false) {
  const int tile = 8 * module;
  TTiled out;
  out.side = tiles * tile + 2 * module;
  const std::uint8_t dark = inverted ? 255 : 0, light = inverted ? 0 : 255;
  out.pixels.assign(static_cast<std::size_t>(out.side) * static_cast<std::size_t>(out.side), light);
  for (int ty = 0; ty < tiles; ++ty) {
    for (int tx = 0; tx < tiles; ++tx) {
      for (int y = 0; y < 7 * module; ++y) {
        for (int x = 0; x < 7 * module; ++x) {
          const int ring = std::max(std::abs(x / module - 3), std::abs(y / module - 3));
          if (ring == 2) continue;
          const int px = module + tx * tile + x, py = module + ty * tile + y;
          out.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(out.side) +
                     static_cast<std::size_t>(px)] = dark;
        }
      }
    }
  }
  return out;
}

TEST(CountFinderPatterns, CountsEachPatternOnceInEitherPolarity) {
  struct Case {
    int tiles, module;
    bool inverted;
  };
  for (const Case c : {Case{1, 3, false}, Case{2, 3, false}, Case{1, 4, true}, Case{10, 3, false},
                       Case{10, 2, true}, Case{25, 5, false}}) {
    SCOPED_TRACE(std::to_string(c.tiles) + " tiles of " + std::to_string(c.module) + " px");
    const TTiled tiled = FinderTiles(c.tiles, c.module, c.inverted);
    EXPECT_EQ(CountFinderPatterns(tiled.pixels, tiled.side, tiled.side), c.tiles * c.tiles);
  }
  const std::vector<std::uint8_t> blank(100 * 100, 255);
  EXPECT_EQ(CountFinderPatterns(blank, 100, 100), 0);
  // Noise shows the ratio across two rows often, and down and along a
  // diagonal as well seldom: a 1000 x 1000 picture of random pixels counts a
  // handful, where counting rows alone gave hundreds.
  std::vector<std::uint8_t> noise(1000 * 1000);
  std::uint32_t state = 12345;
  for (std::uint8_t& pixel : noise) {
    state = state * 1664525u + 1013904223u;
    pixel = static_cast<std::uint8_t>(state >> 24);
  }
  EXPECT_LE(CountFinderPatterns(noise, 1000, 1000), 20);
}

graphics::TBitmap ToPicture(const TTiled& tiled) {
  graphics::TBitmap picture(tiled.side, tiled.side);
  for (int y = 0; y < tiled.side; ++y) {
    for (int x = 0; x < tiled.side; ++x) {
      const std::uint8_t v =
          tiled.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(tiled.side) +
                       static_cast<std::size_t>(x)];
      picture.SetPixel(x, y, {v, v, v});
    }
  }
  return picture;
}

TEST(LocateCodes, APictureTiledWithFinderPatternsIsRefusedBeforeTheDecoder) {
  // 40 x 40 patterns: the decoder would take minutes over them.
  try {
    LocateCodes(ToPicture(FinderTiles(40, 3)));
    ADD_FAILURE() << "no refusal";
  } catch (const ETooManyFinderPatterns& error) {
    EXPECT_NE(std::string(error.Message()).find("more than the 400 looked through"),
              std::string::npos)
        << error.Message();
  }
}

TEST(LocateCodes, APageOfManyCodesIsNotRefused) {
  // Forty codes side by side, some 250 patterns: under the limit.
  constexpr int kAcross = 8, kDown = 5, kModule = 3, kCell = 25 * kModule;
  graphics::TBitmap page(kAcross * kCell, kDown * kCell);
  for (int k = 0; k < kAcross * kDown; ++k) {
    const TModuleGrid code =
        testing::EncodeWithQrencode("code " + std::to_string(k), 1, TEcLevel::kL);
    const graphics::TBitmap one = testing::Paint(code, kModule, 2);
    for (int y = 0; y < one.Height(); ++y) {
      for (int x = 0; x < one.Width(); ++x) {
        page.SetPixel(k % kAcross * kCell + x, k / kAcross * kCell + y, one.Pixel(x, y));
      }
    }
  }
  // zxing-cpp 1.4 reads one code of such a page, as its own reader does.
  EXPECT_FALSE(LocateCodes(page).empty());
}

}  // namespace
}  // namespace scan
