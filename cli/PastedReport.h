#pragma once

#include <string>

#include "scan/PastedCheck.h"

namespace cli {

// A number of hundredths as "1.45".
std::string Hundredths(int value);

// Pixels as "16" or "13.33".
std::string Pixels(double size);

// Where the target puts the text: "as pasted into a web page in F at 16 px,
// line height 1.45 (normal), on light", at the line height it was drawn at.
std::string PastedWhere(const scan::TPasteTarget& target, double line_height);

// What the verdict says of it: "reads held near to far (WeChat, zbar); it
// reads up to line height 1.50 in WeChat and zbar, 1.20 in zxing-cpp".
std::string PastedOutcome(const scan::TPastedVerdict& verdict);

}  // namespace cli
