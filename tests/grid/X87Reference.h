#pragma once

// Where long double is the x87 extended format itself, the hardware's grid
// arithmetic: the reference the software model must match bit for bit.

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/rtl/Extended.h"

#if LDBL_MANT_DIG == 64
namespace x87 {

inline std::int32_t ReferenceGridLine(std::int32_t k, std::int32_t e, std::int32_t n) {
  volatile double pitch = static_cast<double>(static_cast<long double>(e) / n);
  long double p = static_cast<long double>(k) * static_cast<long double>(pitch);
  return rtl::Low32(std::llrintl(p));
}

inline std::int32_t ReferenceSamplePoint(std::int32_t i, std::int32_t e, std::int32_t n) {
  long double q = static_cast<long double>(e) * (static_cast<long double>(i) - 0.5f) / n;
  return rtl::Low32(std::llrintl(q) - 1);
}

}  // namespace x87
#endif
