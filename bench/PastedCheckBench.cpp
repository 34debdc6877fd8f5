// The rendered check ("as pasted") of a version 40 text picture (N = 177 with
// its quiet zone), and its parts: drawing the text, the camera's blur, one
// decode. Run: build-bench/bench/pasted_check_bench --benchmark_repetitions=10
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <array>
#include <string>

#include "platform/rtl/MemoryBudget.h"
#include "render/Font.h"
#include "render/TextRaster.h"
#include "scan/PastedCheck.h"

namespace {

// The fonts are opened by file path here, while DrawTextIn and DrawNewTextIn open theirs by family
// name.
constexpr char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr char kZenHei[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// The module grid to draw, paired with what a decode of it must give back.
struct TVersion40 {
  scan::TModuleGrid modules;
  scan::TExpectedCode expected;
};

// Builds the symbol from 1200 'A' at version 40, level M, and adds `quiet_zone` light modules on
// each side. With 2, the grid is 177 + 4 = 181 modules a side. The expected size stays 177
// whatever the border. Callers build it before their timing loops, so the encoding is never timed.
TVersion40 Version40(int quiet_zone) {
  const std::string payload(1200, 'A');
  QRcode* code = QRcode_encodeString8bit(payload.c_str(), 40, QR_ECLEVEL_M);
  scan::TModuleGrid grid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only bit 0 of each libqrencode byte says dark; the higher bits mark the module's role in
      // the symbol.
      grid.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  QRcode_free(code);
  // The expected code holds the payload's bytes and 177, the symbol without its quiet zone.
  return {grid.WithBorder(quiet_zone), {{payload.begin(), payload.end()}, 177}};
}

// The font, code and target are made once, so each iteration times only CheckPasted.
void CheckPasted(benchmark::State& state) {
  const render::TFont font = render::TFont::Open(kMicroHei);
  const TVersion40 code = Version40(static_cast<int>(state.range(0)));
  const scan::TPasteTarget target{
      &font, {.font_size = 16, .line_height = 1.0, .background = render::TBackground::kLight}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan::CheckPasted(code.modules, target, code.expected));
  }
}
// 0 checks the bare symbol and 2 checks it inside a 2-module quiet zone.
BENCHMARK(CheckPasted)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// A text that reads over several heights: every height to there is tried.
void CheckPastedThatReads(benchmark::State& state) {
  const render::TFont font = render::TFont::Open(kZenHei);
  const TVersion40 code = Version40(2);
  // The two code points after the style are the glyphs the text is drawn with, in place of the
  // target's own.
  const scan::TPasteTarget target{
      &font,
      {.font_size = 16, .line_height = 1.0, .background = render::TBackground::kLight},
      U'\u9F98',
      U'\u4E36'};
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan::CheckPasted(code.modules, target, code.expected));
  }
}
BENCHMARK(CheckPastedThatReads)->Unit(benchmark::kMillisecond);

// One ReadsAsPasted call on the same text, timed beside the whole CheckPasted above.
void ReadsOnce(benchmark::State& state) {
  const render::TFont font = render::TFont::Open(kMicroHei);
  const TVersion40 code = Version40(2);
  const scan::TPasteTarget target{
      &font, {.font_size = 16, .line_height = 1.0, .background = render::TBackground::kLight}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan::ReadsAsPasted(code.modules, target, code.expected));
  }
}
BENCHMARK(ReadsOnce)->Unit(benchmark::kMillisecond);

void DrawText(benchmark::State& state) {
  const render::TFont font = render::TFont::Open(kMicroHei);
  const TVersion40 code = Version40(2);
  const scan::TPasteTarget target{
      &font, {.font_size = 16, .line_height = 1.0, .background = render::TBackground::kLight}};
  // The rows are built once, so only the rasterizing is timed.
  const auto rows = scan::TextRows(code.modules, target);
  for (auto _ : state) {
    // A new picture is made under the process budget on each iteration; reading its width keeps
    // the result live.
    benchmark::DoNotOptimize(
        render::RasterizeText(font, rows, target.style, rtl::ProcessBudget()).Width());
  }
}
BENCHMARK(DrawText)->Unit(benchmark::kMillisecond);

// The same 181 x 181 text in each destination, drawn into one picture as the
// check does: 0 text view, 1 web page, 2 terminal, 3 rich text; █/、 in Noto
// Sans CJK SC (the web's trimming at work), the terminal in WenQuanYi Zen Hei Mono.
void DrawTextIn(benchmark::State& state) {
  // The argument 0 to 3 is cast straight to TDestination, so the order in the comment above must
  // match the enum's values.
  const auto destination = static_cast<render::TDestination>(state.range(0));
  const render::TFont font =
      render::TFont::Open(destination == render::TDestination::kTerminal ? "WenQuanYi Zen Hei Mono"
                                                                         : "Noto Sans CJK SC");
  const TVersion40 code = Version40(2);
  const scan::TPasteTarget target{
      &font, {.font_size = 16, .destination = destination}, U'\u2588', U'\u3001'};
  const auto rows = scan::TextRows(code.modules, target);
  // One picture is kept across iterations and drawn into each time, unlike DrawText, which makes a
  // fresh one per call.
  render::TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        render::RasterizeTextInto(font, rows, target.style, picture).widest_row);
  }
}
BENCHMARK(DrawTextIn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same, each text new to the font (two texts in turn): shaped afresh.
void DrawNewTextIn(benchmark::State& state) {
  const auto destination = static_cast<render::TDestination>(state.range(0));
  const render::TFont font =
      render::TFont::Open(destination == render::TDestination::kTerminal ? "WenQuanYi Zen Hei Mono"
                                                                         : "Noto Sans CJK SC");
  const TVersion40 code = Version40(2);
  const scan::TPasteTarget target{
      &font, {.font_size = 16, .destination = destination}, U'\u2588', U'\u3001'};
  // The second text swaps the two glyphs, so its rows differ from the first, and neither text
  // repeats on consecutive calls.
  const std::vector<std::u32string> texts[2] = {
      scan::TextRows(code.modules, target),
      scan::TextRows(code.modules, {&font, target.style, U'\u3001', U'\u2588'})};
  render::TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
  int turn = 0;
  for (auto _ : state) {
    // `turn ^= 1` flips before indexing, so the first iteration draws texts[1], then texts[0], and
    // so on in turn.
    benchmark::DoNotOptimize(
        render::RasterizeTextInto(font, texts[turn ^= 1], target.style, picture).widest_row);
  }
}
BENCHMARK(DrawNewTextIn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// What the three camera distances see of the drawing: shrunk to the
// sensor and blurred there.
void CameraDistances(benchmark::State& state) {
  const render::TFont font = render::TFont::Open(kMicroHei);
  const TVersion40 code = Version40(2);
  const scan::TPasteTarget target{
      &font, {.font_size = 16, .line_height = 1.0, .background = render::TBackground::kLight}};
  // The screen is drawn once, outside the loop, so only the camera's view of it is timed.
  const render::TGreyPicture screen = render::RasterizeText(
      font, scan::TextRows(code.modules, target), target.style, rtl::ProcessBudget());
  // One output picture for each distance, plus the base and scratch pictures, all start empty and
  // are passed back in on every iteration.
  std::array<render::TGreyPicture, scan::kDistances> seen{
      render::TGreyPicture(0, 0, 255, rtl::ProcessBudget()),
      render::TGreyPicture(0, 0, 255, rtl::ProcessBudget()),
      render::TGreyPicture(0, 0, 255, rtl::ProcessBudget())};
  render::TGreyPicture base(0, 0, 255, rtl::ProcessBudget());
  render::TGreyPicture scratch(0, 0, 255, rtl::ProcessBudget());
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan::SeeFromEveryDistance(screen, 16, seen, base, scratch));
  }
}
BENCHMARK(CameraDistances)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
