#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace rtl {

// The most the tool's large allocations (rasters, tables, texts, file
// contents) may take together: the smallest of a quarter of the machine's
// physical memory, half the memory limit of the process's control group and
// half its address-space or data limit, whichever are set. Large allocations
// are compared with it before they are made, because an allocator that
// overcommits may "succeed" and let the process be killed later when the
// pages are touched; half a limit leaves room for the rest of the program.
std::uint64_t MemoryBudget();

// The rule behind MemoryBudget, on given figures (nothing: no such limit).
std::uint64_t BudgetFrom(std::uint64_t physical_memory, std::optional<std::uint64_t> cgroup_limit,
                         std::optional<std::uint64_t> address_space_limit,
                         std::optional<std::uint64_t> data_limit);

// The memory limit of the control group named in `proc_self_cgroup` (the text
// of /proc/self/cgroup) under `cgroup_root` (normally /sys/fs/cgroup): the
// smallest memory.max of the group and its parents (cgroup v2), or the
// smaller of the group's memory.limit_in_bytes and the hierarchical limit
// its memory.stat gives (v1, where a parent's limit shows only there).
// Nothing when no limit is set.
std::optional<std::uint64_t> CgroupMemoryLimit(const std::string& proc_self_cgroup,
                                               const std::string& cgroup_root);

// The product of `factors` in bytes, saturating at UINT64_MAX instead of
// wrapping.
std::uint64_t SaturatingProduct(std::initializer_list<std::uint64_t> factors);

// Bytes held by live reservations (TMemoryReservation), all threads together.
std::uint64_t ReservedBytes();

// Throws EOutOfMemory when `bytes` more, on top of what live reservations
// hold, would exceed `budget`.
void RequireWithinBudget(std::uint64_t bytes, std::uint64_t budget);

// A share of the budget held by a large allocation for as long as it lives,
// so the allocations alive at once count together. Moving it moves the share.
class TMemoryReservation {
 public:
  TMemoryReservation() = default;
  // Holds `bytes`, or throws EOutOfMemory when that with what is held
  // already would exceed `budget`.
  TMemoryReservation(std::uint64_t bytes, std::uint64_t budget);
  ~TMemoryReservation();
  TMemoryReservation(TMemoryReservation&& other) noexcept;
  TMemoryReservation& operator=(TMemoryReservation&& other) noexcept;
  TMemoryReservation(const TMemoryReservation&) = delete;
  TMemoryReservation& operator=(const TMemoryReservation&) = delete;

  std::uint64_t Bytes() const { return bytes_; }

 private:
  std::uint64_t bytes_ = 0;
};

}  // namespace rtl
