/*
 * Tests rtl::Extended, whose division throws EZeroDivide or EInvalidOp where floating point would
 * give infinities or NaN. Its Round rounds half to even into an int64 or throws EInvalidOp, and
 * RoundedToDouble rounds to a double's 53 bits. As the cases use it, FromInt(n, -1) stands for
 * n/2.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Extended.h"

namespace {

using rtl::Extended;

TEST(Extended, DivisionErrorsInsteadOfInfinitiesAndNaN) {
  EXPECT_THROW(Extended::FromInt(5) / Extended::FromInt(0), rtl::EZeroDivide);
  EXPECT_THROW(Extended::FromInt(-5) / Extended::FromInt(0), rtl::EZeroDivide);
  EXPECT_THROW(Extended::FromInt(0) / Extended::FromInt(0), rtl::EInvalidOp);
  // Zero over a negative number is an ordinary zero, not an error.
  EXPECT_EQ((Extended::FromInt(0) / Extended::FromInt(-3)).Round(), 0);
}

TEST(Extended, RoundGoesToEvenOnTies) {
  const struct {
    std::int64_t doubled;  // the value is doubled / 2
    std::int64_t rounded;
  } cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {-1, 0}, {-3, -2}, {-5, -2}, {25, 12}, {75, 38}};
  for (const auto& c : cases) {
    EXPECT_EQ(Extended::FromInt(c.doubled, -1).Round(), c.rounded) << c.doubled << "/2";
  }
}

TEST(Extended, StoreToDoubleRoundsTo53Bits) {
  // 2^53 + 1 is not a double; the tie goes to the even 2^53.
  Extended odd = Extended::FromInt((std::int64_t{1} << 53) + 1);
  EXPECT_EQ(odd.RoundedToDouble().Round(), std::int64_t{1} << 53);
  Extended three = Extended::FromInt((std::int64_t{1} << 53) + 3);
  // Doubles above 2^53 are 2 apart, so 2^53 + 3 is a tie between 2^53 + 2 and 2^53 + 4. It goes to
  // 2^53 + 4, whose mantissa is even.
  EXPECT_EQ(three.RoundedToDouble().Round(), (std::int64_t{1} << 53) + 4);
  // 1/3: the extended quotient then the store, against the double 1/3.
  Extended third = (Extended::FromInt(1) / Extended::FromInt(3)).RoundedToDouble();
  EXPECT_EQ(third.ToDouble(), 1.0 / 3.0);
}

TEST(Extended, RoundRaisesWhenTheValueDoesNotFit64Bits) {
  // 2^63 is one past the largest int64, so it cannot be rounded.
  Extended big = Extended::FromInt(std::int64_t{1} << 62) * Extended::FromInt(2);
  EXPECT_THROW(big.Round(), rtl::EInvalidOp);
  Extended lowest = Extended::FromInt(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(lowest.Round(), std::numeric_limits<std::int64_t>::min());
}

TEST(Extended, RoundMeetsItsContractAtTheEdgesOfTheRange) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const Extended half = Extended::FromInt(1, -1);
  // 2^64 - 1, exactly: (2^32 - 1)(2^32 + 1).
  const Extended all_ones = Extended::FromInt((std::int64_t{1} << 32) - 1) *
                            Extended::FromInt((std::int64_t{1} << 32) + 1);
  const Extended just_below = all_ones * half;                              // 2^63 - 1/2
  // -(2^63 - 1/2) is a tie between -2^63 + 1 and the even -2^63, which fits and so is the result.
  // Its positive mirror would round to 2^63, which does not fit.
  const Extended just_above_lowest = all_ones * Extended::FromInt(-1, -1);  // -(2^63 - 1/2)

  const struct {
    const char* name;
    Extended value;
    std::optional<std::int64_t> rounded;  // nothing: EInvalidOp
  } cases[] = {
      {"2^63 - 1", Extended::FromInt(kMax), kMax},
      {"-(2^63 - 1)", Extended::FromInt(-kMax), -kMax},
      {"-2^63", Extended::FromInt(kMin), kMin},
      {"2^63 - 1/2 (a tie up to 2^63)", just_below, std::nullopt},
      {"-(2^63 - 1/2) (a tie down to -2^63)", just_above_lowest, kMin},
      {"2^63", Extended::FromInt(kMin) * Extended::FromInt(-1), std::nullopt},
      {"-2^64", Extended::FromInt(kMin) * Extended::FromInt(2), std::nullopt},
      {"2^62 - 1/2 (a tie up to the even 2^62)", Extended::FromInt(kMax, -1),
       std::int64_t{1} << 62},
  };
  for (const auto& c : cases) {
    if (c.rounded) {
      EXPECT_EQ(c.value.Round(), *c.rounded) << c.name;
    } else {
      EXPECT_THROW(c.value.Round(), rtl::EInvalidOp) << c.name;
    }
  }
}

}  // namespace
