#pragma once

#include <vector>

#include "scan/FinderCount.h"
#include "scan/FoundCode.h"
#include "scan/Luminance.h"

namespace scan {

// Codes read through triples of the finder patterns found: each likely
// triple (about a right angle, legs of about one length, modules of about
// one size) turned square, front on and four pixels a module by the affine
// map of its three centres, lightened (a photo's ink spreads and blurs its
// light modules away), and decoded in that frame, then mirrored; corners
// mapped back to the picture. The decoder's own finder misses such codes
// when it takes a pattern's blurred ratio or its skew for another's. Only
// for pictures with few patterns: none is tried past kMostTriedPatterns.
std::vector<TFoundCode> ReadThroughFinderTriples(const TLuminancePicture& picture,
                                                 const TFinderPatterns& patterns);

inline constexpr int kMostTriedPatterns = 10;

}  // namespace scan
