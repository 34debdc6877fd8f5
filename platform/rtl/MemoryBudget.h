#pragma once

#include <cstdint>
#include <initializer_list>

namespace rtl {

// The most one table, raster or text of the tool may take: a quarter of the
// machine's physical memory. Large allocations are compared with it before
// they are made, because an allocator that overcommits may "succeed" and let
// the process die later when the pages are touched.
std::uint64_t MemoryBudget();

// The product of `factors` in bytes, saturating at UINT64_MAX instead of
// wrapping.
std::uint64_t SaturatingProduct(std::initializer_list<std::uint64_t> factors);

// Throws EOutOfMemory when `bytes` exceeds `budget`.
void RequireWithinBudget(std::uint64_t bytes, std::uint64_t budget);

}  // namespace rtl
