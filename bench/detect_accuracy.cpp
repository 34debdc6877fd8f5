// How often detection finds the code, gets its size and gives the exact
// matrix, over pictures made from libqrencode's symbols: random payloads and
// levels, module sizes from 1 to 8 px (not whole numbers), turned up to 20
// degrees, some blurred. Prints a table by module size.
// Run: build/bench/detect_accuracy [PICTURES] [SEED]
#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "scan/Detect.h"
#include "scan/ScanErrors.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Truth {
  scan::TModuleGrid modules;
  std::string payload;
};

// The payload has 4 to 160 printable ASCII bytes (32 to 126), with one of the four levels 0 to 3.
// Version 0 lets libqrencode pick the smallest version that fits.
Truth Encode(std::mt19937& random) {
  std::uniform_int_distribution<int> length(4, 160);
  std::uniform_int_distribution<int> byte(32, 126);
  std::uniform_int_distribution<int> level(0, 3);
  Truth truth;
  const int size = length(random);
  for (int i = 0; i < size; ++i) truth.payload += static_cast<char>(byte(random));
  QRcode* code =
      QRcode_encodeString8bit(truth.payload.c_str(), 0, static_cast<QRecLevel>(level(random)));
  truth.modules = scan::TModuleGrid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      truth.modules.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  QRcode_free(code);
  return truth;
}

// The symbol inside a 4-module quiet zone, `module` px a module, turned by
// `degrees` about its centre, each pixel the mean of 3 x 3 points.
graphics::TBitmap Render(const scan::TModuleGrid& modules, double module, double degrees) {
  // Adding 8 modules gives a 4-module quiet zone on each side. For example, 21 modules at 2 px
  // give 58 px.
  const double extent = (modules.Size() + 8) * module;
  const double radians = degrees * kPi / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  // The bounding square of the turned symbol. At 0 degrees the side is ceil(extent); at 20 degrees
  // it is about 1.28 times that (0.940 + 0.342).
  const int side = static_cast<int>(std::ceil(extent * (std::abs(c) + std::abs(s))));
  graphics::TBitmap picture(side, side);
  const double centre = side / 2.0;
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) {
      int dark = 0;
      for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
          // Sample points sit at 1/6, 1/2 and 5/6 of the pixel each way.
          const double dx = px + (sx + 0.5) / 3 - centre;
          const double dy = py + (sy + 0.5) / 3 - centre;
          // The inverse turn takes a picture point back to symbol coordinates in modules;
          // subtracting 4 puts module 0 right after the quiet zone.
          const double u = (c * dx + s * dy + extent / 2) / module - 4;
          const double v = (-s * dx + c * dy + extent / 2) / module - 4;
          // floor, not truncation, so a point at -0.3 maps to -1 and counts as light instead of
          // landing in module 0.
          const int mx = static_cast<int>(std::floor(u));
          const int my = static_cast<int>(std::floor(v));
          if (mx >= 0 && my >= 0 && mx < modules.Size() && my < modules.Size() &&
              modules.Dark(mx, my)) {
            ++dark;
          }
        }
      }
      // The grey falls with the count of dark points: 0 gives 255, 9 gives 0, and 4 gives 255 -
      // 1020 / 9 = 142.
      const auto grey = static_cast<std::uint8_t>(255 - dark * 255 / 9);
      picture.SetPixel(px, py, {grey, grey, grey});
    }
  }
  return picture;
}

// A box blur of `radius` px, across and then down.
graphics::TBitmap Blurred(const graphics::TBitmap& picture, int radius) {
  // Each pass reads a snapshot, so pixels already written in a pass never feed later ones.
  graphics::TBitmap out = picture;
  for (int pass = 0; pass < 2; ++pass) {
    const graphics::TBitmap in = out;
    for (int y = 0; y < in.Height(); ++y) {
      for (int x = 0; x < in.Width(); ++x) {
        int sum = 0, count = 0;
        for (int d = -radius; d <= radius; ++d) {
          // Pass 0 averages along the row and pass 1 down the column.
          const int sx = pass == 0 ? x + d : x, sy = pass == 0 ? y : y + d;
          // Points outside the picture are skipped, so edge pixels average fewer samples. The
          // count is never zero, since d = 0 is always inside.
          if (sx < 0 || sy < 0 || sx >= in.Width() || sy >= in.Height()) continue;
          // Only red is read, which holds because Render and this blur write equal channels.
          sum += in.Pixel(sx, sy).red;
          ++count;
        }
        const auto grey = static_cast<std::uint8_t>(sum / count);
        out.SetPixel(x, y, {grey, grey, grey});
      }
    }
  }
  return out;
}

struct Tally {
  int pictures = 0, found = 0, size_right = 0, sample_exact = 0, rebuild_exact = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // Defaults to 600 pictures and seed 1. atoi gives 0 for text that is not a number.
  const int pictures = argc > 1 ? std::atoi(argv[1]) : 600;
  std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u);
  std::uniform_real_distribution<double> module_size(1.0, 8.0);
  std::uniform_real_distribution<double> angle(-20, 20);
  std::bernoulli_distribution coin(0.5);

  // The edges mark five buckets for the five tallies. module_size stays below 8, and 8.01 keeps
  // the last bucket closed above it.
  const double edges[] = {1, 2, 3, 4, 6, 8.01};
  std::vector<Tally> tallies(5);
  for (int n = 0; n < pictures; ++n) {
    const Truth truth = Encode(random);
    const double module = module_size(random);
    // The coin comes first, and the angle is drawn only on heads, so how many draws a picture
    // takes varies; the same seed still repeats the same pictures.
    const double degrees = coin(random) ? angle(random) : 0;
    const bool blur = coin(random);
    graphics::TBitmap picture = Render(truth.modules, module, degrees);
    // The blur radius is a third of a module, truncated, and at least 1. For example, 7.5 px gives
    // 2.
    if (blur) picture = Blurred(picture, std::max(1, static_cast<int>(module / 3)));

    // upper_bound finds the first edge above the module size; one before it is the bucket. For
    // example, 3.5 lands before 4 at index 3, which gives bucket 2, "3 to 4".
    const auto bucket = static_cast<std::size_t>(
        std::upper_bound(std::begin(edges), std::end(edges), module) - std::begin(edges) - 1);
    Tally& tally = tallies[bucket];
    ++tally.pictures;
    try {
      const scan::TDetection detection = scan::DetectCode(picture);
      ++tally.found;
      // A wrong size skips the exactness checks but has already counted as found.
      if (detection.code.size != truth.modules.Size()) continue;
      ++tally.size_right;
      const bool exact = detection.symbol.modules == truth.modules;
      tally.rebuild_exact += exact;
      // Sample exactness is counted only where the rebuild is also exact, so it never exceeds
      // rebuild_exact.
      tally.sample_exact += exact && detection.sample == truth.modules;
    } catch (const scan::ENoCodeFound&) {
    } catch (const scan::ENotRebuilt&) {
      // A code that was found but not rebuilt counts as found only; ENoCodeFound counts as
      // nothing.
      ++tally.found;
    }
  }

  std::printf("| module size (px) | pictures | found | N right | sample exact | rebuild exact |\n");
  std::printf("|---|---|---|---|---|---|\n");
  Tally total;
  for (std::size_t b = 0; b < tallies.size(); ++b) {
    const Tally& t = tallies[b];
    // Flooring the next edge prints 8.01 as 8.
    std::printf("| %.0f to %.0f | %d | %d | %d | %d | %d |\n", edges[b], std::floor(edges[b + 1]),
                t.pictures, t.found, t.size_right, t.sample_exact, t.rebuild_exact);
    total.pictures += t.pictures, total.found += t.found, total.size_right += t.size_right;
    total.sample_exact += t.sample_exact, total.rebuild_exact += t.rebuild_exact;
  }
  std::printf("| all | %d | %d | %d | %d | %d |\n", total.pictures, total.found, total.size_right,
              total.sample_exact, total.rebuild_exact);
}
