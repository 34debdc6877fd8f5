#pragma once

#include <cstdint>
#include <string_view>

namespace grid {

// The cell count N from the count field's text, by the platform's integer
// rules (rtl::StrToInt). Throws EConvertError naming the whole text.
std::int32_t ParseCellCount(std::string_view text);

// Position of grid line k along an axis of `extent` pixels split into `count`
// cells: Round(k x pitch), where pitch = extent / count is divided in extended
// precision and then stored as a double. The double pitch decides ties:
// GridLinePosition(3, 11, 6) = 5 although 5.5 would round to 6.
// Throws EZeroDivide for count 0 (EInvalidOp when extent is 0 too).
std::int32_t GridLinePosition(std::int32_t k, std::int32_t extent, std::int32_t count);

// The pixel sampled for cell i (from 1): Round(extent x (i - 0.5) / count) - 1,
// one pixel left of (or above) the rounded cell centre.
// Throws EZeroDivide for count 0 (EInvalidOp when extent is 0 too).
std::int32_t CellSamplePoint(std::int32_t i, std::int32_t extent, std::int32_t count);

}  // namespace grid
