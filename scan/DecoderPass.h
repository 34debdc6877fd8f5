#pragma once

#include <ZXing/DecodeHints.h>

#include <vector>

#include "scan/FoundCode.h"
#include "scan/Luminance.h"

namespace scan {

// The QR and Micro QR codes the decoder reads in `picture` with `binarizer`
// (trying harder, and turned), corners divided by `scale` (the factor the
// picture was enlarged by). A decoder failure is nothing found; running out
// of memory throws EOutOfMemory.
std::vector<TFoundCode> DecodeOnce(const TLuminancePicture& picture, ZXing::Binarizer binarizer,
                                   double scale, bool light_on_dark);

}  // namespace scan
