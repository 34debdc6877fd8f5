// libFuzzer entry for the webp reader checks (fuzz/FuzzChecks.h): the replay of
// saved inputs in the test suite runs the very same checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    fuzzing::CheckWebpReader(std::span(data, size));
  } catch (const fuzzing::CheckFailed&) {
    std::abort();
  }
  return 0;
}
