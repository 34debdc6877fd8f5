#pragma once

#include <array>
#include <vector>

#include "scan/DecoderPanel.h"
#include "scan/FinderCount.h"
#include "scan/FoundCode.h"

namespace scan {

// Where the finder patterns `patterns` put a QR code of `size` modules at
// `pitch`: each triple of one polarity with a corner pattern whose two
// neighbours lie size - 7 modules from it (within kSpanTolerance), at about a
// right angle. The code's outer corners, in order around it, the corner
// pattern's first; the likeliest (legs nearest the size) first, at most
// `most` of them, none where a polarity has over kMostFinderPatterns.
std::vector<std::array<TPoint, 4>> PlacesOfCode(const TFinderPatterns& patterns, int size,
                                                TModulePitch pitch, int most);

}  // namespace scan
