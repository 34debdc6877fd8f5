#pragma once

#include <cstdint>
#include <span>

#include "scan/DecoderPanel.h"
#include "scan/FinderCount.h"

namespace scan {

// The most patterns kept of each polarity, the best matches first.
inline constexpr int kMostFindersAtPitch = 30;

// The finder patterns of codes whose modules are `pitch` px, found by their
// shape at that pitch: 7 x 7 modules, a dark ring, a light one and a dark
// 3 x 3 centre, matched (without its mean, so a plain area matches nothing)
// by box sums at every pixel. Blur does not move where that match peaks,
// where it breaks up the runs of 1:1:3:1:1 FindFinderPatterns looks for: in
// the camera's view of 國/一 text at line height 1.20 it finds one pattern of
// three. Peaks of at least half the best match, a pattern's width apart, of
// each polarity (dark on light first); `module` is the pitch's mean.
TFinderPatterns FindFinderPatternsAtPitch(std::span<const std::uint8_t> pixels, int width,
                                          int height, TModulePitch pitch);

}  // namespace scan
