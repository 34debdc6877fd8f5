// Sampling and rendering on pictures of the largest QR code and beyond.
// Run: build/bench/text_picture_bench --benchmark_repetitions=10
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <random>

#include "grid/GridArithmetic.h"
#include "grid/TextPicture.h"

namespace {

// Seeded with 1, so every run samples the same noise. Each pixel is black with a chance of one
// half.
graphics::TDisplaySurface NoisySurface(std::int32_t size) {
  std::mt19937 random(1);
  graphics::TBitmap picture(size, size, graphics::clWhite);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      if (random() % 2) picture.SetPixel(x, y, graphics::clBlack);
    }
  }
  graphics::TDisplaySurface surface;
  surface.TakePicture(std::move(picture));
  return surface;
}

// Samples count x count modules and renders them as UTF-8 text with LF line ends. 177 in 1770 px
// is 10 px a module; 4000 in 4000 px is 1 px.
void SampleAndRender(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  const auto size = static_cast<std::int32_t>(state.range(1));
  graphics::TDisplaySurface surface = NoisySurface(size);
  for (auto _ : state) {
    grid::TModuleMatrix matrix = grid::SampleModules(surface, count);
    std::string text = grid::RenderTextPicture(matrix, count, grid::TTextEncoding::kUtf8Lf);
    benchmark::DoNotOptimize(text.data());
  }
}

void SampleOnly(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  graphics::TDisplaySurface surface = NoisySurface(static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    grid::TModuleMatrix matrix = grid::SampleModules(surface, count);
    // Reading one cell keeps the sampled matrix live.
    benchmark::DoNotOptimize(matrix.At(1, 1));
  }
}

void SamplePointsOfOneAxis(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    // Runs i from 1 to count + 1, which is 178 calls for 177, on a 1770 px axis.
    for (std::int32_t i = 1; i <= count + 1; ++i) {
      benchmark::DoNotOptimize(grid::CellSamplePoint(i, 1770, count));
    }
  }
}

BENCHMARK(SamplePointsOfOneAxis)->Arg(177)->Unit(benchmark::kMicrosecond);
BENCHMARK(SampleAndRender)->Args({177, 1770})->Args({4000, 4000})->Unit(benchmark::kMicrosecond);
BENCHMARK(SampleOnly)->Args({177, 1770})->Args({4000, 4000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
