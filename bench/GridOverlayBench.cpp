// Drawing the grid: the work follows the picture's size, not the count.
#include <benchmark/benchmark.h>

#include "grid/GridOverlay.h"

namespace {

void DrawGrid(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  const auto size = static_cast<std::int32_t>(state.range(1));
  for (auto _ : state) {
    graphics::TDisplaySurface surface(size, size);
    grid::DrawGridOverlay(surface, count);
    benchmark::DoNotOptimize(surface.Width());
  }
}

BENCHMARK(DrawGrid)
    ->Args({26, 305})
    ->Args({177, 1770})
    ->Args({100000, 305})
    ->Args({2147483647, 305})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
