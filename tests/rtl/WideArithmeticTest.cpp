/*
 * Checks rtl::MultiplyWide and rtl::DivideWide against the compiler's native unsigned 128-bit type
 * over a million seeded random operand pairs. The test is skipped where no such type exists.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/WideArithmetic.h"

namespace {

#if defined(__SIZEOF_INT128__)
__extension__ using Native = unsigned __int128;

Native ToNative(rtl::UInt128 value) { return (Native{value.high} << 64) | value.low; }

// Operands from the edges of the range as well as uniform ones.
std::uint64_t Operand(std::mt19937_64& random) {
  switch (random() % 4) {
    case 0:
      return random();
    case 1:
      return random() >> (random() % 64);
    case 2:
      // Cases 2 and 3 give values at or next to all ones and each power of two, where carries and
      // borrows occur.
      return ~std::uint64_t{0} - (random() % 3);
    default:
      return (std::uint64_t{1} << (random() % 64)) + (random() % 3) - 1;
  }
}

TEST(WideArithmetic, MatchesNative128BitArithmetic) {
  std::mt19937_64 random(20261216);
  for (int n = 0; n < 1'000'000; ++n) {
    std::uint64_t a = Operand(random), b = Operand(random);
    ASSERT_EQ(ToNative(rtl::MultiplyWide(a, b)), Native{a} * b) << a << " x " << b;

    std::uint64_t divisor = b == 0 ? 1 : b;
    // Keeping the high word below the divisor makes the quotient fit 64 bits, as the comparison
    // with a uint64 quotient needs.
    rtl::UInt128 dividend{a % divisor, Operand(random)};
    Native native = ToNative(dividend);
    auto [quotient, remainder] = rtl::DivideWide(dividend, divisor);
    ASSERT_EQ(quotient, static_cast<std::uint64_t>(native / divisor))
        << dividend.high << ":" << dividend.low << " / " << divisor;
    ASSERT_EQ(remainder, static_cast<std::uint64_t>(native % divisor));
  }
}
#else
TEST(WideArithmetic, MatchesNative128BitArithmetic) {
  GTEST_SKIP() << "no native 128-bit integer on this compiler";
}
#endif

}  // namespace
