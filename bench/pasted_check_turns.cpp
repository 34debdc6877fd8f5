// The rendered verdict of a version 40 text picture (N = 177 with a 2-module
// quiet zone) beside its floors: ZXingReader decoding the sharp drawing
// (what --render writes) as a PNG file, and the same decode in this process
// with ZXingReader's default hints. Runs take turns, round after round, so
// that the machine's drift touches all alike; prints medians and ratios to
// the ZXingReader run.
//   pasted_check_turns [ROUNDS [FONT [web|terminal|rich]]]
#include <ZXing/ReadBarcode.h>
#include <qrencode.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/FileAccess.h"
#include "platform/rtl/MemoryBudget.h"
#include "render/Font.h"
#include "render/GreyPng.h"
#include "render/LineMetrics.h"
#include "render/TextRaster.h"
#include "scan/PastedCheck.h"

namespace {

// The symbol inside a 2-module quiet zone, 181 modules a side.
scan::TModuleGrid Version40(const std::string& payload) {
  QRcode* code = QRcode_encodeString8bit(payload.c_str(), 40, QR_ECLEVEL_M);
  scan::TModuleGrid grid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      grid.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  QRcode_free(code);
  return grid.WithBorder(2);
}

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Sorts a copy. An even count averages the two middle values: {3, 1, 2, 4} gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Any name other than terminal or rich falls back to web.
render::TDestination DestinationNamed(const std::string& name) {
  if (name == "terminal") return render::TDestination::kTerminal;
  if (name == "rich") return render::TDestination::kRich;
  return render::TDestination::kWeb;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::stoi(argv[1]) : 15;
  const std::string font_name = argc > 2 ? argv[2] : "WenQuanYi Zen Hei";
  const render::TFont font = render::TFont::Open(font_name);
  const std::string payload(1200, 'A');
  const scan::TModuleGrid modules = Version40(payload);
  const scan::TExpectedCode expected{{payload.begin(), payload.end()}, 177};
  scan::TPasteTarget target{&font, {}};
  target.style.destination = DestinationNamed(argc > 3 ? argv[3] : "web");
  // Only web uses the font's normal line height; the other destinations keep the style's default.
  target.style.normal_line_height = target.style.destination == render::TDestination::kWeb;
  if (target.style.normal_line_height) {
    target.style.line_height =
        render::NormalLineHeight(font, target.style.font_size, target.style.destination);
  }
  // The sharp drawing, with no camera blur, is what both floors decode.
  const render::TGreyPicture sharp = render::RasterizeText(font, scan::TextRows(modules, target),
                                                           target.style, rtl::ProcessBudget());

  const std::string drawing = "/tmp/pasted_check_turns.png";
  rtl::WriteFileBytes(drawing, render::EncodeGreyPng(sharp));
  // The reader's output is discarded, and its exit status is never read.
  const std::string zxing_reader = "ZXingReader " + drawing + " >/dev/null 2>&1";

  std::vector<double> process, floor, check, search;
  bool reads = false;
  // Each round runs all four measurements in order, so slow stretches of the machine fall on all
  // of them.
  for (int round = 0; round < rounds; ++round) {
    process.push_back(Milliseconds(
        [&] { [[maybe_unused]] const int status = std::system(zxing_reader.c_str()); }));
    floor.push_back(Milliseconds([&] {
      // Lum reads one grey byte a pixel.
      const ZXing::ImageView view(sharp.Pixels().data(), sharp.Width(), sharp.Height(),
                                  ZXing::ImageFormat::Lum);
      (void)ZXing::ReadBarcodes(view, ZXing::DecodeHints());
    }));
    check.push_back(
        Milliseconds([&] { reads = scan::CheckPasted(modules, target, expected, false).reads; }));
    search.push_back(
        Milliseconds([&] { (void)scan::CheckPasted(modules, target, expected, true); }));
  }
  cpu_set_t cores;
  // The core count printed is the process's affinity set.
  sched_getaffinity(0, sizeof cores, &cores);
  std::printf("%s, %s, %d x %d drawing, line height %.2f, %d rounds on %d cores; reads: %s\n",
              font.Family().c_str(), argc > 3 ? argv[3] : "web", sharp.Width(), sharp.Height(),
              target.style.line_height, rounds, CPU_COUNT(&cores), reads ? "yes" : "no");
  // The median of the whole ZXingReader process is the base for every ratio printed below.
  const double floor_ms = Median(process);
  std::printf("%-44s %9.1f ms\n", "ZXingReader on the drawing's PNG file", floor_ms);
  std::printf("%-44s %9.1f ms  %.2fx\n", "the same decode in this process", Median(floor),
              Median(floor) / floor_ms);
  std::printf("%-44s %9.1f ms  %.2fx\n", "the check: every distance, every decoder", Median(check),
              Median(check) / floor_ms);
  std::printf("%-44s %9.1f ms  %.2fx\n", "the check and the largest line height", Median(search),
              Median(search) / floor_ms);
  return 0;
}
