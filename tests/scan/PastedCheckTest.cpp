#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "QrencodeOracle.h"
#include "platform/rtl/MemoryBudget.h"
#include "render/TextRaster.h"
#include "scan/PastedCheck.h"

namespace scan {
namespace {

constexpr char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TEST(LargestReadingLineHeight, TheStretchFromTheLowestThatReadsWithoutAGap) {
  const struct {
    const char* name;
    std::function<bool(int)> reads;
    std::optional<int> largest;
  } cases[] = {
      {"up to 1.20", [](int h) { return h <= 120; }, 120},
      {"every height", [](int) { return true; }, 200},
      {"none", [](int) { return false; }, std::nullopt},
      {"1.00, then 1.30 and up", [](int h) { return h == 100 || h >= 130; }, 100},
      {"up to 1.50 but 1.25", [](int h) { return h <= 150 && h != 125; }, 120},
  };
  for (const auto& c : cases) {
    std::set<int> asked;
    const std::optional<int> largest = LargestReadingLineHeight([&](int h) {
      EXPECT_TRUE(asked.insert(h).second) << c.name << ": " << h << " asked twice";
      return c.reads(h);
    });
    EXPECT_EQ(largest, c.largest) << c.name;
  }
}

// Each height up to the answer must read, and one more fails: nothing above
// that is decoded.
TEST(LargestReadingLineHeight, AsksNoHeightPastTheFirstThatFails) {
  std::vector<int> asked;
  LargestReadingLineHeight([&](int h) {
    asked.push_back(h);
    return h <= 110;
  });
  EXPECT_EQ(asked, (std::vector<int>{100, 105, 110, 115}));
}

// In two parts: the lowest height alone (most texts that fail, fail there),
// then each height prepared before it is checked, the next while up to two
// are checked, in three pictures that take turns so that none is drawn
// while it is read. Past the first that fails, what is still being read
// goes unheeded.
TEST(LargestReadingLineHeight, PreparesEachHeightBeforeItIsChecked) {
  std::mutex lock;
  std::vector<std::string> events;
  std::array<bool, 3> in_use{};  // a picture being read
  int checking = 0;
  int most_at_once = 0;
  const std::optional<int> largest = LargestReadingLineHeight(
      [&](int h) {
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_FALSE(in_use[static_cast<std::size_t>(h / 5 % 3)]) << h << " drawn while read";
        events.push_back("prepare " + std::to_string(h));
      },
      [&](int h) {
        {
          std::lock_guard<std::mutex> hold(lock);
          in_use[static_cast<std::size_t>(h / 5 % 3)] = true;
          most_at_once = std::max(most_at_once, ++checking);
          events.push_back("check " + std::to_string(h));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard<std::mutex> hold(lock);
        in_use[static_cast<std::size_t>(h / 5 % 3)] = false;
        --checking;
        events.push_back("checked " + std::to_string(h));
        return h <= 110;
      },
      2);
  EXPECT_EQ(largest, 110);
  EXPECT_LE(most_at_once, 2);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            (std::vector<std::string>{"prepare 100", "check 100", "checked 100", "prepare 105"}));
  for (int h = 100; h <= 115; h += 5) {
    const auto prepared = std::find(events.begin(), events.end(), "prepare " + std::to_string(h));
    const auto checked = std::find(events.begin(), events.end(), "check " + std::to_string(h));
    EXPECT_LT(prepared, checked) << h;
  }
  for (const char* past : {"prepare 130", "check 125"}) {
    EXPECT_EQ(std::find(events.begin(), events.end(), past), events.end()) << past;
  }
}

class PastedSample : public ::testing::Test {
 protected:
  const render::TFont font = render::TFont::Open(kMicroHei);
  const TModuleGrid modules =
      testing::EncodeWithQrencode("TESSARIN", 1, TEcLevel::kM).WithBorder(2);
  const TExpectedCode expected{{'T', 'E', 'S', 'S', 'A', 'R', 'I', 'N'}, 21};

  TPasteTarget Target(render::TBackground background, double line_height = 1.0) const {
    return {&font,
            {.font_size = 16, .line_height = line_height, .background = background},
            U'\u570B',
            U'\u4E00'};
  }
};

// Which decoder reads at some distance.
std::array<bool, kPanelDecoders.size()> ByDecoder(const TReadings& readings) {
  std::array<bool, kPanelDecoders.size()> read{};
  for (std::size_t k = 0; k < read.size(); ++k) {
    read[k] = std::find(readings[k].begin(), readings[k].end(), true) != readings[k].end();
  }
  return read;
}

// On a dark ground the code's contrast turns round: zxing-cpp and zbar read
// it only with the glyphs swapped; WeChat's engine reads either.
TEST_F(PastedSample, ReadsOnLightAndOnDarkOnlyWhereTheDecodersDo) {
  using TRead = std::array<bool, kPanelDecoders.size()>;  // zxing-cpp, WeChat, zbar
  const TPastedVerdict light = CheckPasted(modules, Target(render::TBackground::kLight), expected);
  EXPECT_TRUE(light.reads);
  EXPECT_EQ(ByDecoder(light.readings), (TRead{true, true, true}));
  ASSERT_TRUE(light.largest_line_height);
  EXPECT_LT(*light.largest_line_height, kHighestTriedLineHeight);  // rows far apart never read

  const TPastedVerdict dark = CheckPasted(modules, Target(render::TBackground::kDark), expected);
  EXPECT_EQ(ByDecoder(dark.readings), (TRead{false, true, false}));

  TPasteTarget swapped = Target(render::TBackground::kDark);
  std::swap(swapped.dark_glyph, swapped.light_glyph);
  EXPECT_EQ(ByDecoder(CheckPasted(modules, swapped, expected).readings), (TRead{true, true, true}));
}

TEST_F(PastedSample, PastTheLargestHeightItDoesNotRead) {
  const TPastedVerdict verdict =
      CheckPasted(modules, Target(render::TBackground::kLight, 2.5), expected);
  EXPECT_FALSE(verdict.reads);
  EXPECT_TRUE(verdict.largest_line_height);
}

TEST_F(PastedSample, NeverReadsAsAnotherCodeOrSize) {
  const TPasteTarget target = Target(render::TBackground::kLight);
  EXPECT_FALSE(ReadsAsPasted(modules, target, {{'O', 'T', 'H', 'E', 'R'}, 21}));
  EXPECT_FALSE(ReadsAsPasted(modules, target, {expected.payload, 25}));
  EXPECT_TRUE(ReadsAsPasted(modules, target, expected));
}

}  // namespace
}  // namespace scan
