/*
 * Checks GridLinePosition and CellSamplePoint bit for bit against the x87 reference functions from
 * X87Reference.h. Where long double has a 64-bit mantissa, it compares a million random inputs
 * from each of two ranges and every triple of edge values; otherwise that comparison is reported
 * as skipped. A reference table written on an x86 machine is checked on every platform, so the
 * results stay the same where no x87 format is available.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>

#include "grid/GridArithmetic.h"
#include "platform/rtl/Extended.h"
#include "tests/grid/X87Reference.h"

namespace {

#if LDBL_MANT_DIG == 64
using x87::ReferenceGridLine;
using x87::ReferenceSamplePoint;

// Inputs from the whole signed 32-bit range, and from the small range of real
// pictures where ties are common.
struct Inputs {
  std::int32_t index, extent, count;
};

Inputs Draw(std::mt19937& random, bool full_range) {
  if (full_range) {
    auto any = [&] { return static_cast<std::int32_t>(random()); };
    Inputs in{any(), any(), any()};
    // A zero count raises instead of returning a value, so it cannot be compared here.
    if (in.count == 0) in.count = 1;
    return in;
  }
  std::uniform_int_distribution<std::int32_t> extent(0, 5000), count(-300, 300);
  Inputs in{0, extent(random), count(random)};
  if (in.count == 0) in.count = 7;
  std::uniform_int_distribution<std::int32_t> index(-2, std::abs(in.count) + 2);
  in.index = index(random);
  return in;
}

TEST(GridArithmeticAgainstX87, MatchesX87OnAMillionInputsPerRange) {
  // A fixed seed makes any failing input reproducible from its message.
  std::mt19937 random(12345);
  for (bool full_range : {true, false}) {
    for (int n = 0; n < 1'000'000; ++n) {
      Inputs in = Draw(random, full_range);
      ASSERT_EQ(grid::GridLinePosition(in.index, in.extent, in.count),
                ReferenceGridLine(in.index, in.extent, in.count))
          << "grid line k=" << in.index << " E=" << in.extent << " N=" << in.count;
      ASSERT_EQ(grid::CellSamplePoint(in.index, in.extent, in.count),
                ReferenceSamplePoint(in.index, in.extent, in.count))
          << "sample point i=" << in.index << " E=" << in.extent << " N=" << in.count;
    }
  }
}

TEST(GridArithmeticAgainstX87, MatchesX87AtTheRangeEdges) {
  // The edges include both 32-bit limits and their neighbours, ±65536, and the small values 6, 11,
  // 17 and 26 from the worked tie and table cases. That gives 17 values, so 17 × 17 × 17 triples,
  // less those with a zero count.
  const std::int32_t edges[] = {std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::min() + 1,
                                -65536,
                                -3,
                                -2,
                                -1,
                                0,
                                1,
                                2,
                                3,
                                6,
                                11,
                                17,
                                26,
                                65536,
                                std::numeric_limits<std::int32_t>::max() - 1,
                                std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t k : edges) {
    for (std::int32_t e : edges) {
      for (std::int32_t n : edges) {
        // Zero counts raise errors; GridArithmeticTest covers them.
        if (n == 0) continue;
        ASSERT_EQ(grid::GridLinePosition(k, e, n), ReferenceGridLine(k, e, n))
            << "k=" << k << " E=" << e << " N=" << n;
        ASSERT_EQ(grid::CellSamplePoint(k, e, n), ReferenceSamplePoint(k, e, n))
            << "i=" << k << " E=" << e << " N=" << n;
      }
    }
  }
}
#else
// Keeps the same test name, so the run reports it as skipped rather than absent.
TEST(GridArithmeticAgainstX87, MatchesX87OnAMillionInputsPerRange) {
  GTEST_SKIP() << "long double is not the x87 format on this compiler: see the table test";
}
#endif

// On every platform: the table the hardware's x87 arithmetic wrote on an x86
// machine (tests/samples/make_x87_table.sh).
TEST(GridArithmeticAgainstX87, MatchesTheTableAnX87MachineWrote) {
  // Each row holds five whitespace-separated integers: k, E, N, the expected line and the expected
  // sample point. Reading stops at the first row that does not parse.
  std::ifstream table(TESSARIN_SAMPLES_DIR "/x87-reference.txt");
  std::int32_t k = 0, e = 0, n = 0, line = 0, sample = 0;
  int rows = 0;
  while (table >> k >> e >> n >> line >> sample) {
    ++rows;
    ASSERT_EQ(grid::GridLinePosition(k, e, n), line) << "k=" << k << " E=" << e << " N=" << n;
    ASSERT_EQ(grid::CellSamplePoint(k, e, n), sample) << "i=" << k << " E=" << e << " N=" << n;
  }
  // A missing or unreadable file yields zero rows without any failed assertion, so only this count
  // makes a missing or truncated table fail.
  EXPECT_EQ(rows, 3000) << "the table is missing or short";
}

}  // namespace
