/*
 * Checks each decoder in kPanelDecoders against pictures of QR codes. A decoder must report a read
 * only for a symbol with exactly the expected payload and module count, seen at the given module
 * pitch. Pictures are painted from module grids, blurred as a camera sees them, or rasterized as
 * 國/一 text, and each case says for each decoder whether it should read. A second test runs every
 * decoder over every case in four threads at once and expects the same answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <future>
#include <string>
#include <vector>

#include "QrencodeOracle.h"
#include "platform/rtl/MemoryBudget.h"
#include "render/GlyphChoice.h"
#include "render/TextRaster.h"
#include "scan/Camera.h"
#include "scan/DecoderPanel.h"
#include "scan/PastedCheck.h"

namespace scan {
namespace {

constexpr char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr char kUrl[] = "https://example.com/tessarin";

// An owned grey picture at one byte a pixel, rows packed width apart, so cases are built and
// copied without a memory budget.
struct TPicture {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;

  TPicture() = default;
  TPicture(std::vector<std::uint8_t> grey, int w, int h)
      : pixels(std::move(grey)), width(w), height(h) {}
  TPicture(int w, int h)
      : pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255),
        width(w),
        height(h) {}
  std::uint8_t* Row(int y) {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
  const std::uint8_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
};

// `modules` painted black on white, `across` x `down` px a module, inside a
// light border of 4 modules.
TPicture PaintGrey(const TModuleGrid& modules, int across, int down) {
  constexpr int kBorder = 4;
  TPicture picture((modules.Size() + 2 * kBorder) * across, (modules.Size() + 2 * kBorder) * down);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Module coordinates of the pixel, shifted by the border: with across = 4, pixel x = 17 lies
      // in module 17 / 4 - 4 = 0.
      const int mx = x / across - kBorder, my = y / down - kBorder;
      if (mx >= 0 && my >= 0 && mx < modules.Size() && my < modules.Size() &&
          modules.Dark(mx, my)) {
        picture.Row(y)[x] = 0;
      }
    }
  }
  return picture;
}

// Two pictures side by side, the shorter one's foot filled out in white.
TPicture SideBySide(const TPicture& left, const TPicture& right) {
  // The picture starts white, so the area below the shorter picture needs no filling.
  TPicture both(left.width + right.width, std::max(left.height, right.height));
  for (int y = 0; y < left.height; ++y) std::copy_n(left.Row(y), left.width, both.Row(y));
  for (int y = 0; y < right.height; ++y) {
    std::copy_n(right.Row(y), right.width, both.Row(y) + left.width);
  }
  return both;
}

// Each module as 2 x 2 cells: the grid a doubled count writes.
TModuleGrid Doubled(const TModuleGrid& modules) {
  TModuleGrid doubled(2 * modules.Size());
  for (int y = 0; y < doubled.Size(); ++y) {
    for (int x = 0; x < doubled.Size(); ++x) doubled.SetDark(x, y, modules.Dark(x / 2, y / 2));
  }
  return doubled;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// qrencode's symbol for Shift JIS text in Kanji mode.
TModuleGrid EncodeKanji(const std::string& shift_jis) {
  // The unique_ptr frees the qrencode symbol with QRcode_free when the function returns.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(shift_jis.c_str(), 0, QR_ECLEVEL_M, QR_MODE_KANJI, 1), &QRcode_free);
  if (!code) throw std::runtime_error("qrencode could not encode");
  TModuleGrid grid(code->width);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // The low bit of each qrencode module byte marks a dark module.
      grid.SetDark(x, y, (code->data[y * code->width + x] & 1) != 0);
    }
  }
  return grid;
}

// What the camera sees of `picture`, a font size of 16 px: a blur of a
// sigma of 5.3 px.
TPicture Blurred(const TPicture& picture) {
  render::TGreyPicture screen(picture.width, picture.height, 255, rtl::ProcessBudget());
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(picture.Row(y), picture.width, screen.Row(y));
  }
  render::TGreyPicture scratch(0, 0, 255, rtl::ProcessBudget());
  // Sigma is a third of the font size: 16 / 3 = 5.33 px.
  GaussianBlur(screen, scratch, 16 / 3.0);
  return {screen.Pixels(), screen.Width(), screen.Height()};
}

// The camera's view of `modules` as 國/一 text in WenQuanYi Micro Hei at 16 px
// and `line_height`, and the pitch of its modules.
TPicture TextView(const TModuleGrid& modules, double line_height, TModulePitch& pitch) {
  const render::TFont font = render::TFont::Open(kMicroHei);
  const TPasteTarget target{
      &font, {.font_size = 16, .line_height = line_height}, U'\u570B', U'\u4E00'};
  render::TGreyPicture seen =
      render::RasterizeText(font, TextRows(modules, target), target.style, rtl::ProcessBudget());
  render::TGreyPicture scratch(0, 0, 255, rtl::ProcessBudget());
  GaussianBlur(seen, scratch, target.style.font_size / 3.0);
  // The pitch across is the dark glyph's advance times 16 px, and the pitch down is the line
  // height times 16: 19.2 px at 1.2 and 20 px at 1.25.
  pitch = {render::MeasureGlyph(font, target.dark_glyph, 16).advance * 16, line_height * 16};
  return {seen.Pixels(), seen.Width(), seen.Height()};
}

// Flips every level, so black modules on white become white on black.
TPicture Inverted(TPicture picture) {
  for (std::uint8_t& pixel : picture.pixels) pixel = static_cast<std::uint8_t>(255 - pixel);
  return picture;
}

// Whether each decoder, in kPanelDecoders' order, reads it.
using TReads = std::array<bool, kPanelDecoders.size()>;
constexpr TReads kAll{true, true, true};
constexpr TReads kNone{false, false, false};

struct TCase {
  std::string name;
  TPicture picture;
  TExpectedCode expected;
  TModulePitch pitch;
  TReads reads;
};

std::vector<TCase> Cases() {
  const TModuleGrid url = testing::EncodeWithQrencode(kUrl, 3, TEcLevel::kM);
  // 29 is the module count of a version 3 symbol, 17 + 4 x 3, and the 49 below is version 8's.
  const TExpectedCode code{Bytes(kUrl), 29};
  const TModulePitch four{4, 4};
  // Every byte from 0x80 to 0xFF once, 128 bytes in all.
  std::string high(128, '\0');
  for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<char>(0x80 + i);
  // 漢字日本 in Shift JIS.
  const std::string kanji = "\x8a\xbf\x8e\x9a\x93\xfa\x96\x7b";
  const TModuleGrid kanji_code = EncodeKanji(kanji);
  // Modules of 16 x 19.2 and 16 x 20 px.
  TModulePitch pitch_120, pitch_125;
  const TPicture text_120 = TextView(url.WithBorder(2), 1.2, pitch_120);
  const TPicture text_125 = TextView(url.WithBorder(2), 1.25, pitch_125);
  const TPicture other =
      PaintGrey(testing::EncodeWithQrencode("https://example.com/other", 3, TEcLevel::kM), 4, 4);
  // Cases with the wrong payload, pitch, module count or version must read as false for every
  // decoder. A symbol found with another payload or size is therefore no read. In the side-by-side
  // case, the code at the right pitch carries another payload, so neither symbol matches.
  return {
      {"a clean code", PaintGrey(url, 4, 4), code, four, kAll},
      {"its payload less a byte",
       PaintGrey(url, 4, 4),
       {Bytes(std::string(kUrl).substr(0, sizeof kUrl - 2)), 29},
       four,
       kNone},
      {"another payload",
       PaintGrey(url, 4, 4),
       {Bytes("https://example.com/other"), 29},
       four,
       kNone},
      {"at twice the pitch", PaintGrey(url, 8, 8), code, four, kNone},
      {"at half the pitch", PaintGrey(url, 2, 2), code, four, kNone},
      {"a grid of twice the count", PaintGrey(Doubled(url), 4, 4), code, four, kNone},
      {"the next version's symbol",
       PaintGrey(testing::EncodeWithQrencode(kUrl, 4, TEcLevel::kM), 4, 4), code, four, kNone},
      {"at twice the pitch beside another code at the pitch",
       SideBySide(PaintGrey(url, 8, 8), other), code, four, kNone},
      {"bytes 0x80 to 0xFF",
       PaintGrey(testing::EncodeWithQrencode(high, 8, TEcLevel::kM), 4, 4),
       {Bytes(high), 49},
       four,
       kAll},
      {"Kanji, as Shift JIS bytes",
       PaintGrey(kanji_code, 4, 4),
       {Bytes(kanji), kanji_code.Size()},
       four,
       kAll},
      {"modules of 16 x 20 px, blurred", Blurred(PaintGrey(url, 16, 20)), code, {16, 20}, kAll},
      // Light on dark, as a dark theme shows text: zxing-cpp tries the
      // picture inverted, as its later releases do; zbar does not.
      {"light on dark", Inverted(PaintGrey(url, 4, 4)), code, four, {true, true, false}},
      // zxing-cpp 1.4 reads such text only where its rows touch.
      {"國/一 text at line height 1.20, blurred", text_120, code, pitch_120, {false, true, true}},
      {"國/一 text at line height 1.25, blurred", text_125, code, pitch_125, {false, true, true}},
  };
}

TEST(DecoderPanel, ReadsTheCodeOnlyWithItsPayloadAndItsSize) {
  const std::vector<TCase> cases = Cases();
  for (std::size_t d = 0; d < kPanelDecoders.size(); ++d) {
    for (const TCase& c : cases) {
      // Each decoder gets the raw pixels with their width and height, together with the expected
      // payload, module count and pitch to check against what it finds.
      EXPECT_EQ(PanelDecoderReads(kPanelDecoders[d], c.picture.pixels.data(), c.picture.width,
                                  c.picture.height, c.expected, c.pitch),
                c.reads[d])
          << PanelDecoderName(kPanelDecoders[d]) << ": " << c.name;
    }
  }
}

// Four threads at once, each through every decoder and case, answer as one
// does alone.
TEST(DecoderPanel, AnswersTheSameFromFourThreadsAtOnce) {
  const std::vector<TCase> cases = Cases();
  // Each thread sweeps decoders outer and cases inner, the same order alone is built in, so the
  // vectors compare element by element.
  auto answers = [&] {
    std::vector<bool> read;
    for (TPanelDecoder decoder : kPanelDecoders) {
      for (const TCase& c : cases) {
        read.push_back(PanelDecoderReads(decoder, c.picture.pixels.data(), c.picture.width,
                                         c.picture.height, c.expected, c.pitch));
      }
    }
    return read;
  };
  std::vector<bool> alone;
  for (std::size_t d = 0; d < kPanelDecoders.size(); ++d) {
    for (const TCase& c : cases) alone.push_back(c.reads[d]);
  }
  std::vector<std::future<std::vector<bool>>> threads;
  // std::launch::async starts a new thread for each of the four tasks, so the decoders run
  // concurrently.
  for (int i = 0; i < 4; ++i) threads.push_back(std::async(std::launch::async, answers));
  // get() waits for each thread and rethrows here any exception thrown in it.
  for (auto& thread : threads) EXPECT_EQ(thread.get(), alone);
}

}  // namespace
}  // namespace scan
