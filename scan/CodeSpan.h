#pragma once

#include <array>

#include "scan/DecoderPanel.h"
#include "scan/FoundCode.h"

namespace scan {

// How far a found code's side may lie from the modules expected: under half
// the 4 modules between one version's size and the next (2 between Micro QR
// versions), so the corners tell the size as the version would, while a code
// at twice the pitch or of half the modules lies far outside it.
inline constexpr double kSpanTolerance = 1.5;

// The modules the line from `from` to `to` spans at `pitch`.
double ModulesSpanned(TPoint from, TPoint to, TModulePitch pitch);

// Whether each side of the quadrilateral `corners` (in order around it)
// spans `size` modules at `pitch`, within kSpanTolerance.
bool SpansModules(const std::array<TPoint, 4>& corners, int size, TModulePitch pitch);

}  // namespace scan
