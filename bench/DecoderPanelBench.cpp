// Each decoder of the rendered verdict's panel on a version 40 code (177
// modules, 4 around it), painted at 3, 6 and 16 px a module (555, 1110 and
// 2960 px square), clean and blurred as the camera sees text of that size;
// and on the camera's view of the code as 國/一 text at 16 px (3088 x 3088).
// "reads" is 1 where the decoder read it. On one core:
//   taskset -c 2 build-bench/bench/decoder_panel_bench --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <algorithm>
#include <string>

#include "platform/rtl/MemoryBudget.h"
#include "render/Font.h"
#include "render/GlyphChoice.h"
#include "render/TextRaster.h"
#include "scan/Camera.h"
#include "scan/DecoderPanel.h"
#include "scan/PastedCheck.h"

namespace {

constexpr char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct TPicture {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  scan::TModulePitch pitch;
};

const scan::TModuleGrid& Version40() {
  static const scan::TModuleGrid grid = [] {
    const std::string payload(1200, 'A');
    QRcode* code = QRcode_encodeString8bit(payload.c_str(), 40, QR_ECLEVEL_M);
    scan::TModuleGrid modules(code->width);
    for (int y = 0; y < code->width; ++y) {
      for (int x = 0; x < code->width; ++x) {
        modules.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
      }
    }
    QRcode_free(code);
    return modules;
  }();
  return grid;
}

const scan::TExpectedCode& Expected() {
  static const scan::TExpectedCode expected{std::vector<std::uint8_t>(1200, 'A'), 177};
  return expected;
}

TPicture Painted(int module_pixels, bool blurred) {
  const scan::TModuleGrid modules = Version40().WithBorder(4);
  const int side = modules.Size() * module_pixels;
  render::TGreyPicture screen(side, side, 255, rtl::ProcessBudget());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (modules.Dark(x / module_pixels, y / module_pixels)) screen.Row(y)[x] = 0;
    }
  }
  render::TGreyPicture seen = std::move(screen);
  render::TGreyPicture scratch(0, 0, 255, rtl::ProcessBudget());
  if (blurred) scan::GaussianBlur(seen, scratch, module_pixels / 3.0);
  return {seen.Pixels(),
          seen.Width(),
          seen.Height(),
          {static_cast<double>(module_pixels), static_cast<double>(module_pixels)}};
}

TPicture Text() {
  const render::TFont font = render::TFont::Open(kMicroHei);
  const scan::TPasteTarget target{&font, {.font_size = 16}};
  render::TGreyPicture seen = render::RasterizeText(
      font, scan::TextRows(Version40().WithBorder(2), target), target.style, rtl::ProcessBudget());
  render::TGreyPicture scratch(0, 0, 255, rtl::ProcessBudget());
  scan::GaussianBlur(seen, scratch, 16 / 3.0);
  const double across = render::MeasureGlyph(font, target.dark_glyph, 16).advance * 16;
  return {seen.Pixels(), seen.Width(), seen.Height(), {across, 16}};
}

// Arguments: the decoder (its place in kPanelDecoders), the pixels a module
// (0: the text), whether blurred.
void Decode(benchmark::State& state) {
  const scan::TPanelDecoder decoder =
      scan::kPanelDecoders[static_cast<std::size_t>(state.range(0))];
  const int module_pixels = static_cast<int>(state.range(1));
  const TPicture picture =
      module_pixels == 0 ? Text() : Painted(module_pixels, state.range(2) != 0);
  bool reads = false;
  for (auto _ : state) {
    reads = scan::PanelDecoderReads(decoder, picture.pixels.data(), picture.width, picture.height,
                                    Expected(), picture.pitch);
    benchmark::DoNotOptimize(reads);
  }
  state.SetLabel(std::string(scan::PanelDecoderName(decoder)) + " " +
                 std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                 (module_pixels == 0    ? " text"
                  : state.range(2) != 0 ? " blurred"
                                        : " clean"));
  state.counters["reads"] = reads ? 1 : 0;
}
BENCHMARK(Decode)
    ->ArgsProduct({{0, 1, 2}, {3, 6, 16}, {0, 1}})
    ->ArgsProduct({{0, 1, 2}, {0}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
