#include "platform/rtl/Extended.h"

#include <bit>
#include <cmath>

#include "platform/rtl/Errors.h"
#include "platform/rtl/WideArithmetic.h"

namespace rtl {
namespace {
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
}

Extended Extended::FromInt(std::int64_t value, int exponent2) {
  if (value == 0) return Extended{};
  bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  int shift = std::countl_zero(magnitude);
  return Extended(negative, magnitude << shift, exponent2 - shift);
}

Extended Extended::RoundedFrom(bool negative, std::uint64_t significand, std::int32_t exponent,
                               bool round_bit, bool sticky) {
  if (round_bit && (sticky || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the top: 1.111...1 + ulp = 10.000...0
      significand = kTopBit;
      ++exponent;
    }
  }
  return Extended(negative, significand, exponent);
}

Extended operator*(const Extended& a, const Extended& b) {
  bool negative = a.negative_ != b.negative_;
  if (a.IsZero() || b.IsZero()) return Extended(negative, 0, 0);

  // Both significands have their top bit set, so the product has 127 or 128 bits.
  UInt128 product = MultiplyWide(a.significand_, b.significand_);
  std::int32_t exponent = a.exponent_ + b.exponent_ + 64;
  if ((product.high & kTopBit) == 0) {
    product.high = (product.high << 1) | (product.low >> 63);
    product.low <<= 1;
    --exponent;
  }
  bool round_bit = (product.low & kTopBit) != 0;
  bool sticky = (product.low << 1) != 0;
  return Extended::RoundedFrom(negative, product.high, exponent, round_bit, sticky);
}

Extended operator/(const Extended& a, const Extended& b) {
  if (b.IsZero()) {
    if (a.IsZero()) throw EInvalidOp();
    throw EZeroDivide();
  }
  bool negative = a.negative_ != b.negative_;
  if (a.IsZero()) return Extended(negative, 0, 0);

  // Scale the dividend so the 64-bit quotient has its top bit set:
  // a x 2^64 / b when a < b, a x 2^63 / b otherwise.
  UInt128 dividend;
  std::int32_t exponent = a.exponent_ - b.exponent_;
  if (a.significand_ < b.significand_) {
    dividend = {a.significand_, 0};
    exponent -= 64;
  } else {
    dividend = {a.significand_ >> 1, a.significand_ << 63};
    exponent -= 63;
  }
  QuotientRemainder division = DivideWide(dividend, b.significand_);

  // The discarded fraction is remainder / divisor: compare it with one half.
  std::uint64_t remainder = division.remainder;
  std::uint64_t rest_of_divisor = b.significand_ - remainder;  // > 0
  bool round_bit = remainder >= rest_of_divisor;               // fraction >= 1/2
  bool sticky = remainder != rest_of_divisor;                  // fraction != 1/2
  return Extended::RoundedFrom(negative, division.quotient, exponent, round_bit, sticky);
}

Extended Extended::RoundedToDouble() const {
  if (IsZero()) return *this;
  constexpr int kDropped = 64 - 53;
  constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDropped) - 1;
  std::uint64_t kept = significand_ & ~kDroppedMask;
  std::uint64_t dropped = significand_ & kDroppedMask;
  std::uint64_t half = std::uint64_t{1} << (kDropped - 1);
  bool round_up = dropped > half || (dropped == half && (kept & (kDroppedMask + 1)) != 0);
  if (!round_up) return Extended(negative_, kept, exponent_);
  kept += kDroppedMask + 1;
  if (kept == 0) return Extended(negative_, kTopBit, exponent_ + 1);
  return Extended(negative_, kept, exponent_);
}

std::int64_t Extended::Round() const {
  if (IsZero()) return 0;
  if (exponent_ >= 0) {
    // |value| >= 2^63: only -2^63 fits; the rest is the conversion's invalid operation.
    if (negative_ && exponent_ == 0 && significand_ == kTopBit) return INT64_MIN;
    throw EInvalidOp();
  }
  std::uint64_t magnitude = 0;
  if (exponent_ > -64) {
    int shift = -exponent_;
    std::uint64_t whole = significand_ >> shift;
    std::uint64_t fraction = significand_ & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (fraction > half || (fraction == half && (whole & 1) != 0)) ++whole;
    magnitude = whole;
  } else if (exponent_ == -64) {
    // Value in [1/2, 1): exactly one half goes to the even 0.
    magnitude = significand_ > kTopBit ? 1 : 0;
  }
  // Rounding can carry up to 2^63 (from 2^63 - 1/2): that fits only as
  // -2^63, and is negated in unsigned arithmetic to get there.
  if (magnitude > kTopBit || (magnitude == kTopBit && !negative_)) throw EInvalidOp();
  if (negative_) return static_cast<std::int64_t>(~magnitude + 1);
  return static_cast<std::int64_t>(magnitude);
}

double Extended::ToDouble() const {
  double value = std::ldexp(static_cast<double>(significand_), exponent_);
  return negative_ ? -value : value;
}

std::int32_t Low32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace rtl
