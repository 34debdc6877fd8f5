#pragma once

#include <vector>

#include "scan/FinderCount.h"
#include "scan/FoundCode.h"
#include "scan/Luminance.h"

namespace scan {

// Codes read through triples of the finder patterns found, for the codes
// whose patterns the decoder's own finder misses (blurred, or seen at a
// slant). Each likely triple (about a right angle, legs of about one length,
// modules of about one size) gives the module grid's projective map: its
// three centres, and the fourth corner's from how the patterns' sizes shrink
// with distance. The grid is sampled through it at the sizes the centres'
// distance allows, drawn clean, and decoded as it is and with rows for
// columns (a code seen in a mirror); corners map back to the picture. Only
// for pictures with few patterns: none is tried past kMostTriedPatterns.
std::vector<TFoundCode> ReadThroughFinderTriples(const TLuminancePicture& picture,
                                                 const TFinderPatterns& patterns);

inline constexpr int kMostTriedPatterns = 10;

}  // namespace scan
