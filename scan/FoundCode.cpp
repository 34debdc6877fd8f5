#include "scan/FoundCode.h"

#include <cmath>

namespace scan {

double TFoundCode::ModuleSize() const {
  if (size <= 0) return 0;
  double perimeter = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const TPoint& a = corners[i];
    const TPoint& b = corners[(i + 1) % corners.size()];
    perimeter += std::hypot(b.x - a.x, b.y - a.y);
  }
  return perimeter / 4 / size;
}

double TFoundCode::Area() const {
  double twice = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const TPoint& a = corners[i];
    const TPoint& b = corners[(i + 1) % corners.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

std::string TFoundCode::VersionName() const {
  if (micro && version == 1) return "M1";
  // Appended, not prefixed to a temporary: GCC 12 at -O3 warns wrongly of an
  // overlapping copy in that insertion.
  std::string name = micro ? "M" : "";
  name += std::to_string(version);
  name += '-';
  name += EcLevelName(level);
  return name;
}

}  // namespace scan
