// Loading a 4096 x 4096 24-bit BMP file as the window does (read the file,
// decode every pixel into a raster), warm page cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/graphics/PictureFile.h"
#include "platform/rtl/FileAccess.h"

namespace {

std::string WriteLargePicture() {
  graphics::TBitmap picture(4096, 4096, graphics::clWhite);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (((x / 23) ^ (y / 23)) & 1) picture.SetPixel(x, y, graphics::clBlack);
    }
  }
  const std::string path =
      (std::filesystem::temp_directory_path() / "tessarin-load-bench.bmp").string();
  rtl::WriteFileBytes(path, graphics::EncodeBmp(picture));
  return path;
}

void LoadFromFile(benchmark::State& state) {
  static const std::string path = WriteLargePicture();
  for (auto _ : state) {
    graphics::TBitmap picture;
    picture = graphics::ReadBmpFile(path);
    benchmark::DoNotOptimize(picture.Pixel(4095, 4095));
  }
}
BENCHMARK(LoadFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
