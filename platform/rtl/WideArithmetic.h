#pragma once

#include <cstdint>

namespace rtl {

// Unsigned 128-bit helpers built from 64-bit operations only, so the
// floating-point model gives the same bits on every compiler, with or without
// a native 128-bit type.
struct UInt128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// The full product a x b.
UInt128 MultiplyWide(std::uint64_t a, std::uint64_t b);

struct QuotientRemainder {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
};

// (high x 2^64 + low) / divisor. Requires high < divisor, so the quotient fits
// 64 bits.
QuotientRemainder DivideWide(UInt128 dividend, std::uint64_t divisor);

}  // namespace rtl
