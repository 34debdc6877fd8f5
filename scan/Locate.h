#pragma once

#include <vector>

#include "platform/graphics/Bitmap.h"
#include "scan/FoundCode.h"
#include "scan/Luminance.h"

namespace scan {

// Every QR code in `picture`, the largest first. Dark-on-light codes are
// looked for first; only when none is found is the inverted picture tried,
// so a light-on-dark code is found too, and only when neither finds one is
// the picture mirrored left to right and searched again with the decoder's
// defaults (corners given as the picture shows them). When the decoder's
// defaults find nothing, a 2x upscale (pictures up to 1024 px), the global
// histogram binarizer and a 4x upscale (up to 256 px) are tried; after the
// mirror, the picture with its mid-tones darkened, and last, the finder
// patterns found are read through (ReadThroughFinderTriples). The fallbacks
// run two at a time where a second thread can be had, with the codes the
// first of them in that order finds. A decoder failure is "nothing found",
// but for want of memory: the decoder's working memory is held in the
// process budget while it searches, and EOutOfMemory is thrown where it does
// not fit or the decoder runs out. A picture with more finder-like patterns
// than the decoder can try in reasonable time (kMostFinderPatterns) throws
// ETooManyFinderPatterns before the decoder sees it. The colour picture is
// taken to luminance first, as ReadLuminancePicture reads a file.
std::vector<TFoundCode> LocateCodes(const graphics::TBitmap& picture);
std::vector<TFoundCode> LocateCodes(const TLuminancePicture& picture);

}  // namespace scan
