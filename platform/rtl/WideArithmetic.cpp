#include "platform/rtl/WideArithmetic.h"

#include <bit>
#include <cassert>

namespace rtl {

UInt128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t mask = 0xFFFFFFFFu;
  std::uint64_t a_lo = a & mask, a_hi = a >> 32;
  std::uint64_t b_lo = b & mask, b_hi = b >> 32;

  std::uint64_t lo_lo = a_lo * b_lo;
  std::uint64_t hi_lo = a_hi * b_lo;
  std::uint64_t lo_hi = a_lo * b_hi;
  std::uint64_t hi_hi = a_hi * b_hi;

  std::uint64_t middle = (lo_lo >> 32) + (hi_lo & mask) + lo_hi;
  UInt128 product;
  product.low = (middle << 32) | (lo_lo & mask);
  product.high = hi_hi + (hi_lo >> 32) + (middle >> 32);
  return product;
}

// Long division in base 2^32 (Knuth's algorithm D for a two-digit divisor).
QuotientRemainder DivideWide(UInt128 dividend, std::uint64_t divisor) {
  assert(dividend.high < divisor);
  const std::uint64_t base = std::uint64_t{1} << 32;

  // Normalise so the divisor's top bit is set; the quotient is unchanged.
  int shift = std::countl_zero(divisor);
  std::uint64_t v = divisor << shift;
  std::uint64_t u_high =
      shift == 0 ? dividend.high : (dividend.high << shift) | (dividend.low >> (64 - shift));
  std::uint64_t u_low = dividend.low << shift;

  std::uint64_t v1 = v >> 32, v0 = v & 0xFFFFFFFFu;
  std::uint64_t u1 = u_low >> 32, u0 = u_low & 0xFFFFFFFFu;

  // One quotient digit of (top x 2^32 + digit) / v, with top < v.
  auto divide_step = [&](std::uint64_t top, std::uint64_t digit, std::uint64_t& rest) {
    std::uint64_t q = top / v1;
    std::uint64_t r = top - q * v1;
    while (q >= base || q * v0 > ((r << 32) | digit)) {
      --q;
      r += v1;
      if (r >= base) break;
    }
    rest = ((top << 32) | digit) - q * v;
    return q;
  };

  std::uint64_t rest1 = 0, rest0 = 0;
  std::uint64_t q1 = divide_step(u_high, u1, rest1);
  std::uint64_t q0 = divide_step(rest1, u0, rest0);
  return {(q1 << 32) | q0, rest0 >> shift};
}

}  // namespace rtl
