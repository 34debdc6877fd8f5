// The scan check of a version 40 grid, and detection on a 250 px picture.
// Run: build/bench/scan_bench --benchmark_repetitions=10
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <string>

#include "scan/Detect.h"
#include "scan/ScanCheck.h"

namespace {

// The symbol of the given version at level M, with no quiet zone. The payload names the version,
// so CheckScanVersion40 must spell out the same string for version 40.
scan::TModuleGrid Symbol(int version) {
  const std::string payload = "benchmark payload " + std::to_string(version);
  QRcode* code = QRcode_encodeString8bit(payload.c_str(), version, QR_ECLEVEL_M);
  scan::TModuleGrid grid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      grid.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  QRcode_free(code);
  return grid;
}

// Each module covers `pixels` x `pixels` pixels, with `border` modules round it. For example,
// Symbol(4) at 7 px with border 4 gives (33 + 8) * 7 = 287 px. Only dark pixels are written.
graphics::TBitmap Paint(const scan::TModuleGrid& grid, int pixels, int border) {
  const int side = (grid.Size() + 2 * border) * pixels;
  graphics::TBitmap picture(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Inside the border, mx or my is negative or at least Size, and the bounds checks keep
      // grid.Dark from being called there.
      const int mx = x / pixels - border, my = y / pixels - border;
      if (mx >= 0 && my >= 0 && mx < grid.Size() && my < grid.Size() && grid.Dark(mx, my)) {
        picture.SetPixel(x, y, graphics::clBlack);
      }
    }
  }
  return picture;
}

void CheckScanVersion40(benchmark::State& state) {
  const scan::TModuleGrid grid = Symbol(40);
  const std::string payload = "benchmark payload 40";
  // The expected size is the grid's own, 177 for version 40.
  const scan::TExpectedCode expected{{payload.begin(), payload.end()}, grid.Size()};
  for (auto _ : state) {
    scan::TScanVerdict verdict = scan::CheckScan(grid, expected);
    // A verdict other than kScansAsCode marks the run as failed, so its times are not reported as
    // a passing check.
    if (verdict.outcome != scan::TScanOutcome::kScansAsCode) state.SkipWithError("did not scan");
    benchmark::DoNotOptimize(verdict);
  }
}
BENCHMARK(CheckScanVersion40)->Unit(benchmark::kMillisecond);

void DetectIn250Pixels(benchmark::State& state) {
  const graphics::TBitmap picture = Paint(Symbol(4), 7, 4);  // 33 modules + 8, 7 px: 287 px
  for (auto _ : state) {
    scan::TDetection detection = scan::DetectCode(picture);
    benchmark::DoNotOptimize(detection);
  }
}
BENCHMARK(DetectIn250Pixels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
