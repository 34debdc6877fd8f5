#include "grid/GridArithmetic.h"

#include "platform/rtl/Extended.h"
#include "platform/rtl/StrToInt.h"

namespace grid {

using rtl::Extended;

std::int32_t ParseCellCount(std::string_view text) { return rtl::StrToInt(text); }

std::int32_t GridLinePosition(std::int32_t k, std::int32_t extent, std::int32_t count) {
  // The store to a double is part of the result: it must not be skipped.
  Extended pitch = (Extended::FromInt(extent) / Extended::FromInt(count)).RoundedToDouble();
  return rtl::Low32((Extended::FromInt(k) * pitch).Round());
}

std::int32_t CellSamplePoint(std::int32_t i, std::int32_t extent, std::int32_t count) {
  // i - 0.5 is exact in extended precision: (2i - 1) x 2^-1.
  Extended half_index = Extended::FromInt(2 * std::int64_t{i} - 1, -1);
  Extended centre = (Extended::FromInt(extent) * half_index) / Extended::FromInt(count);
  return rtl::Low32(centre.Round() - 1);
}

}  // namespace grid
