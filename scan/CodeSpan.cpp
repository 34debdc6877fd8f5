/*
 * Measures each side of a quadrilateral in modules, scaling each axis by its own pitch, and checks
 * every side against the expected size.
 */
#include "scan/CodeSpan.h"

#include <cmath>

namespace scan {

double ModulesSpanned(TPoint from, TPoint to, TModulePitch pitch) {
  return std::hypot((to.x - from.x) / pitch.across, (to.y - from.y) / pitch.down);
}

bool SpansModules(const std::array<TPoint, 4>& corners, int size, TModulePitch pitch) {
  if (!(pitch.across > 0 && pitch.down > 0)) return false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const double modules = ModulesSpanned(corners[i], corners[(i + 1) % corners.size()], pitch);
    // Negated so that a NaN span fails.
    if (!(std::abs(modules - size) <= kSpanTolerance)) return false;
  }
  return true;
}

}  // namespace scan
