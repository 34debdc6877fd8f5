// Writes the x87 reference table (tests/samples/x87-reference.txt) on a
// machine whose long double is the x87 format: one line "k e n line sample"
// per case, half from the whole 32-bit range and half from picture-sized
// inputs, where ties are common. Platforms without x87 check against it.
// Run: tests/samples/make_x87_table.sh BUILD_DIR
#include <cfloat>
#include <cstdio>
#include <random>

#include "tests/grid/X87Reference.h"

int main() {
#if LDBL_MANT_DIG == 64
  std::mt19937 random(20261216);
  for (int n = 0; n < 3000; ++n) {
    std::int32_t k, e, count;
    if (n % 2 == 0) {
      k = static_cast<std::int32_t>(random());
      e = static_cast<std::int32_t>(random());
      count = static_cast<std::int32_t>(random());
    } else {
      e = std::uniform_int_distribution<std::int32_t>(0, 5000)(random);
      count = std::uniform_int_distribution<std::int32_t>(-300, 300)(random);
      if (count == 0) count = 7;
      k = std::uniform_int_distribution<std::int32_t>(-2, (count < 0 ? -count : count) + 2)(random);
    }
    if (count == 0) count = 1;
    std::printf("%d %d %d %d %d\n", k, e, count, x87::ReferenceGridLine(k, e, count),
                x87::ReferenceSamplePoint(k, e, count));
  }
  return 0;
#else
  std::fprintf(stderr, "long double is not the x87 format here: no table to write\n");
  return 1;
#endif
}
