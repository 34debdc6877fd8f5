#pragma once

#include <cstdint>

namespace rtl {

// A number in the x87 extended format: a 64-bit significand and a binary
// exponent, value = (-1)^negative x significand x 2^exponent. Every operation
// rounds to 64 significant bits, to nearest with ties to even, exactly as the
// hardware format does with extended precision control, so results are
// bit-identical whatever `long double` is on the compiler at hand.
//
// The exponent is unbounded in practice: the values this tool computes stay far
// inside the double range, so overflow, underflow and subnormals do not arise.
class Extended {
 public:
  constexpr Extended() = default;

  // Exactly value x 2^exponent2.
  static Extended FromInt(std::int64_t value, int exponent2 = 0);

  bool IsZero() const { return significand_ == 0; }
  bool IsNegative() const { return negative_; }

  // Rounded to 64 significant bits.
  friend Extended operator*(const Extended& a, const Extended& b);
  // Rounded to 64 significant bits. Throws EZeroDivide for x / 0 and
  // EInvalidOp for 0 / 0.
  friend Extended operator/(const Extended& a, const Extended& b);

  // The value after a store to an IEEE-754 double: rounded to 53 significant
  // bits, ties to even.
  Extended RoundedToDouble() const;

  // The nearest integer, ties to even, as the platform's Round yields it.
  // Throws EInvalidOp when that does not fit 64 bits.
  std::int64_t Round() const;

  // For tests: the value as a double (exact after RoundedToDouble()).
  double ToDouble() const;

 private:
  constexpr Extended(bool negative, std::uint64_t significand, std::int32_t exponent)
      : negative_(negative), significand_(significand), exponent_(exponent) {}

  // Rounds `significand` (normalised, top bit set) at `round_bit` given the
  // bits below it, and renormalises a carry out of the top.
  static Extended RoundedFrom(bool negative, std::uint64_t significand, std::int32_t exponent,
                              bool round_bit, bool sticky);

  bool negative_ = false;
  std::uint64_t significand_ = 0;  // top bit set unless the value is zero
  std::int32_t exponent_ = 0;
};

// The low 32 bits of a 64-bit result, as the tool keeps them.
std::int32_t Low32(std::int64_t value);

}  // namespace rtl
