/*
 * Builds the English phrases of the paste check: where the text was put and which decoders read it
 * there. PastedWhere names the shape, destination, font, size, line height and background.
 * PastedOutcome names the camera distances and decoders that read. When the verdict was searched,
 * it also names the largest line height that reads. Hundredths and Pixels format the fixed-point
 * numbers both use.
 */
#include "cli/PastedReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace cli {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // {"a", "b", "c"} gives "a, b and c"; two names give "a and b"; one name stands alone.
    if (k > 0) text += k + 1 == names.size() ? " and " : ", ";
    text += names[k];
  }
  return text;
}

// The distances at which some decoder read: "held near to far", "only held
// far".
std::string Distances(const scan::TReadings& readings) {
  std::vector<std::size_t> read;
  // A distance counts when any decoder's row is true at index d.
  for (std::size_t d = 0; d < scan::kCameraDistances.size(); ++d) {
    if (std::any_of(readings.begin(), readings.end(),
                    [d](const auto& by_distance) { return by_distance[d]; })) {
      read.push_back(d);
    }
  }
  auto name = [](std::size_t d) { return std::string(scan::kCameraDistances[d].name); };
  if (read.size() == 1) {
    // A lone read at index 1 gets its own wording; any other lone index uses the table's name.
    return read[0] == 1 ? "only held at middle distance" : "only held " + name(read[0]);
  }
  // No gap between the first and last index read: {0, 1, 2} gives 2 - 0 + 1 == 3, so "to". {0, 2}
  // gives 3 != 2, so "and", naming only the two ends.
  const bool contiguous = read.back() - read.front() + 1 == read.size();
  return "held " + name(read.front()) + (contiguous ? " to " : " and ") + name(read.back());
}

std::vector<std::string> DecodersThatRead(const scan::TReadings& readings) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < scan::kPanelDecoders.size(); ++k) {
    // Row k of the readings belongs to kPanelDecoders[k]; names keep that table's order.
    if (std::find(readings[k].begin(), readings[k].end(), true) != readings[k].end()) {
      names.emplace_back(scan::PanelDecoderName(scan::kPanelDecoders[k]));
    }
  }
  return names;
}

std::string_view DestinationName(render::TDestination destination) {
  switch (destination) {
    case render::TDestination::kTextView:
      return "a text view";
    case render::TDestination::kWeb:
      return "a web page";
    case render::TDestination::kTerminal:
      return "a terminal";
    case render::TDestination::kRich:
      return "rich text";
  }
  return "";
}

}  // namespace

std::string Hundredths(int value) {
  char text[16];
  // 145 gives "1.45" and 5 gives "0.05".
  std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
  return text;
}

std::string Pixels(double size) {
  // 16.0 rounds to 1600, giving "16". 13.333 gives 1333, then "13.33". 13.5 gives 1350, "13.50",
  // trimmed to "13.5".
  const long hundredths = std::lround(size * 100);
  if (hundredths % 100 == 0) return std::to_string(hundredths / 100);
  std::string text = Hundredths(static_cast<int>(hundredths));
  if (text.back() == '0') text.pop_back();
  return text;
}

std::string PastedWhere(const scan::TPasteTarget& target, double line_height) {
  const render::TTextStyle& style = target.style;
  std::string where = "as ";
  if (target.shape == scan::TTextShape::kHalfBlocks) where += "half blocks ";
  where += "pasted into " + std::string(DestinationName(style.destination)) + " in " +
           target.font->Family() + " at " + Pixels(style.font_size) + " px";
  // The line height is named for every destination but a terminal. "(normal)" is added only where
  // a web page worked it out from the font.
  if (style.destination != render::TDestination::kTerminal) {
    where += ", line height " + Hundredths(static_cast<int>(std::lround(line_height * 100)));
    if (style.normal_line_height && style.destination == render::TDestination::kWeb) {
      where += " (normal)";
    }
  }
  where += style.background == render::TBackground::kDark ? ", on dark" : ", on light";
  return where;
}

std::string PastedOutcome(const scan::TPastedVerdict& verdict) {
  std::string outcome = verdict.reads ? "reads " + Distances(verdict.readings) + " (" +
                                            Joined(DecodersThatRead(verdict.readings)) + ")"
                                      : "does not read";
  // Unsearched verdicts end here. A searched one names either the whole tried range reading
  // nowhere, or the largest height that read, marked when it is the top of that range.
  if (!verdict.searched) return outcome;
  if (!verdict.largest_line_height) {
    return outcome + "; it reads at no line height from " +
           Hundredths(scan::kLowestTriedLineHeight) + " to " +
           Hundredths(scan::kHighestTriedLineHeight);
  }
  const int largest = *verdict.largest_line_height;
  return outcome + "; it reads up to line height " + Hundredths(largest) +
         (largest == scan::kHighestTriedLineHeight ? " (the most tried)" : "") + " (" +
         std::string(scan::PanelDecoderName(verdict.read_at_largest)) + " there)";
}

}  // namespace cli
