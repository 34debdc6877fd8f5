// Passes tried in two lanes find what they would find one after another.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "scan/PassLanes.h"

namespace scan {
namespace {

// Only the text is set, because every check reads just the text of the first code found.
std::vector<TFoundCode> Codes(const std::string& text) {
  TFoundCode code;
  code.text = text;
  return {code};
}

// A pass at `place` that takes `milliseconds`, then finds a code named
// after its place ("found"), nothing ("none") or throws ("throws").
TSearchPass Pass(int place, const std::string& outcome, int milliseconds = 0) {
  // The lambda captures by copy, so it stays valid after Pass returns. The sleep runs first, so a
  // delay also postpones a throw. Any outcome other than "throws" or "found" yields no codes.
  return {place, [=]() -> std::vector<TFoundCode> {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            if (outcome == "throws") throw std::runtime_error("place " + std::to_string(place));
            if (outcome == "found") return Codes("place " + std::to_string(place));
            return {};
          }};
}

// What the passes give, or what they throw.
std::string Outcome(const std::vector<TSearchPass>& here, const std::vector<TSearchPass>& beside,
                    bool side_by_side) {
  // Only std::runtime_error is caught, and a thrown pass comes back as "threw at place N". An
  // empty result reads "nothing".
  try {
    const std::vector<TFoundCode> found = FirstFoundInTwoLanes(here, beside, side_by_side);
    return found.empty() ? "nothing" : found.front().text;
  } catch (const std::runtime_error& error) {
    return std::string("threw at ") + error.what();
  }
}

TEST(FirstFoundInTwoLanes, GivesWhatTheOrderOfPlacesWouldGiveFirst) {
  struct Case {
    const char* name;
    std::vector<TSearchPass> here, beside;
    std::string expected;
  };
  // Places alternate between the lanes, and the delays make an earlier place finish later. For
  // example, place 1 takes 40 ms while place 2 finds at once, yet place 1 must win. Likewise a
  // throw at place 2 is ignored once place 1 has found, but a throw at place 0 comes through.
  const std::vector<Case> cases = {
      {"nothing anywhere", {Pass(0, "none"), Pass(2, "none")}, {Pass(1, "none")}, "nothing"},
      {"the other lane's earlier place",
       {Pass(0, "none"), Pass(2, "found")},
       {Pass(1, "found", 30)},
       "place 1"},
      {"an earlier place that takes longer",
       {Pass(0, "none"), Pass(1, "found", 40)},
       {Pass(2, "found")},
       "place 1"},
      {"a throw after a find does not count",
       {Pass(0, "none"), Pass(2, "throws")},
       {Pass(1, "found", 20)},
       "place 1"},
      {"a throw before a find does",
       {Pass(0, "throws", 20)},
       {Pass(1, "found")},
       "threw at place 0"},
      {"the first find of a lane",
       {Pass(0, "none")},
       {Pass(1, "found"), Pass(2, "found")},
       "place 1"},
  };
  for (const Case& c : cases) {
    // Each case must give the same answer whether the lanes run side by side or one after the
    // other.
    for (const bool side_by_side : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (side_by_side ? ", side by side" : ""));
      EXPECT_EQ(Outcome(c.here, c.beside, side_by_side), c.expected);
    }
  }
}

// Once an earlier place has found a code, a lane starts no later pass.
TEST(FirstFoundInTwoLanes, ALaneStopsOnceAnEarlierPlaceFound) {
  std::atomic<bool> earlier_found{false};
  std::atomic<int> later_runs{0};
  const std::vector<TSearchPass> here = {{0, [&] {
                                            earlier_found = true;
                                            return Codes("place 0");
                                          }}};
  const std::vector<TSearchPass> beside = {
      {1,
       [&] {
         // Still running when place 0 finds its code.
         for (int wait = 0; !earlier_found && wait < 2000; ++wait) {
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         // The extra 5 ms keeps place 1 running after place 0's find, so the lane has to notice
         // the find before it starts place 2.
         std::this_thread::sleep_for(std::chrono::milliseconds(5));
         return std::vector<TFoundCode>();
       }},
      {2, [&] {
         ++later_runs;
         return std::vector<TFoundCode>();
       }}};
  // Both counters are reset for each mode, so the second run does not inherit the first run's
  // state.
  for (const bool side_by_side : {true, false}) {
    later_runs = 0;
    earlier_found = false;
    EXPECT_EQ(FirstFoundInTwoLanes(here, beside, side_by_side).front().text, "place 0");
    // Place 2 comes after place 0, so it must never run once place 0 has found a code.
    EXPECT_EQ(later_runs, 0) << (side_by_side ? "side by side" : "in turn");
  }
}

}  // namespace
}  // namespace scan
