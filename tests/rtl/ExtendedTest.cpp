#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Extended.h"

namespace {

using rtl::Extended;

TEST(Extended, DivisionErrorsInsteadOfInfinitiesAndNaN) {
  EXPECT_THROW(Extended::FromInt(5) / Extended::FromInt(0), rtl::EZeroDivide);
  EXPECT_THROW(Extended::FromInt(-5) / Extended::FromInt(0), rtl::EZeroDivide);
  EXPECT_THROW(Extended::FromInt(0) / Extended::FromInt(0), rtl::EInvalidOp);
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
  EXPECT_EQ(three.RoundedToDouble().Round(), (std::int64_t{1} << 53) + 4);
  // 1/3: the extended quotient then the store, against the double 1/3.
  Extended third = (Extended::FromInt(1) / Extended::FromInt(3)).RoundedToDouble();
  EXPECT_EQ(third.ToDouble(), 1.0 / 3.0);
}

TEST(Extended, RoundRaisesWhenTheValueDoesNotFit64Bits) {
  Extended big = Extended::FromInt(std::int64_t{1} << 62) * Extended::FromInt(2);
  EXPECT_THROW(big.Round(), rtl::EInvalidOp);
  Extended lowest = Extended::FromInt(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(lowest.Round(), std::numeric_limits<std::int64_t>::min());
}

}  // namespace
