#pragma once

#include <atomic>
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

class TMemoryReservation;

// A limit on the large allocations alive at once, and what they hold of it.
// Whatever makes a large buffer is handed one and reserves the buffer's
// bytes in it first; the program has one (ProcessBudget), a test its own.
// Safe to share between threads.
class TMemoryBudget {
 public:
  explicit TMemoryBudget(std::uint64_t limit) : limit_(limit) {}
  TMemoryBudget(const TMemoryBudget&) = delete;
  TMemoryBudget& operator=(const TMemoryBudget&) = delete;

  std::uint64_t Limit() const { return limit_; }
  // Bytes live reservations hold.
  std::uint64_t Held() const { return held_.load(); }
  // Whether `bytes` more would fit beside what is held.
  bool Fits(std::uint64_t bytes) const;
  // Throws EOutOfMemory unless they would: for a check before work that
  // allocates later, or through another owner.
  void Require(std::uint64_t bytes) const;
  // Holds `bytes` for as long as the reservation lives, or throws
  // EOutOfMemory when they would not fit.
  TMemoryReservation Reserve(std::uint64_t bytes);

 private:
  friend class TMemoryReservation;
  void Release(std::uint64_t bytes) { held_.fetch_sub(bytes); }

  const std::uint64_t limit_;
  std::atomic<std::uint64_t> held_{0};
};

// The program's budget: MemoryBudget()'s figure.
TMemoryBudget& ProcessBudget();

// A share of a budget held by a large allocation for as long as it lives, so
// the allocations alive at once count together. Moving it moves the share.
class TMemoryReservation {
 public:
  TMemoryReservation() = default;
  // budget.Reserve(bytes).
  TMemoryReservation(std::uint64_t bytes, TMemoryBudget& budget);
  ~TMemoryReservation();
  TMemoryReservation(TMemoryReservation&& other) noexcept;
  TMemoryReservation& operator=(TMemoryReservation&& other) noexcept;
  TMemoryReservation(const TMemoryReservation&) = delete;
  TMemoryReservation& operator=(const TMemoryReservation&) = delete;

  std::uint64_t Bytes() const { return bytes_; }
  // The budget the share is held in; nothing for an empty reservation.
  TMemoryBudget* Budget() const { return budget_; }

 private:
  TMemoryBudget* budget_ = nullptr;
  std::uint64_t bytes_ = 0;
};

}  // namespace rtl
