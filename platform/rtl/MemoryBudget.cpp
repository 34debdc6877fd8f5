#include "platform/rtl/MemoryBudget.h"

#include <limits>

#include "platform/rtl/Errors.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace rtl {
namespace {

constexpr std::uint64_t kFallbackPhysicalMemory = std::uint64_t{1} << 32;  // 4 GiB

std::uint64_t PhysicalMemory() {
#if defined(_WIN32)
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (GlobalMemoryStatusEx(&status)) return status.ullTotalPhys;
#else
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) {
    return SaturatingProduct(
        {static_cast<std::uint64_t>(pages), static_cast<std::uint64_t>(page_size)});
  }
#endif
  return kFallbackPhysicalMemory;
}

}  // namespace

std::uint64_t MemoryBudget() {
  static const std::uint64_t budget = PhysicalMemory() / 4;
  return budget;
}

std::uint64_t SaturatingProduct(std::initializer_list<std::uint64_t> factors) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (std::uint64_t factor : factors) {
    if (factor == 0) return 0;
  }
  std::uint64_t product = 1;
  for (std::uint64_t factor : factors) {
    if (product > kMax / factor) return kMax;
    product *= factor;
  }
  return product;
}

void RequireWithinBudget(std::uint64_t bytes, std::uint64_t budget) {
  if (bytes > budget) throw EOutOfMemory();
}

}  // namespace rtl
