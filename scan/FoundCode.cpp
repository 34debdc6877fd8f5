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
  return (micro ? "M" : "") + std::to_string(version) + "-" + EcLevelName(level);
}

}  // namespace scan
