/*
 * Works out, once per process, how many bytes the tool's large allocations may hold together, and
 * keeps a running count against that figure. MemoryBudget gathers physical memory (or a fallback),
 * the control-group limit found through /proc/self/cgroup and the limit files under
 * /sys/fs/cgroup, and the address-space and data rlimits, then passes them to BudgetFrom.
 * ProcessBudget wraps that figure in one shared TMemoryBudget. Each TMemoryReservation adds its
 * bytes to the budget's atomic count when built and subtracts them when destroyed, so only
 * reservations alive at the same time count together.
 */
#include "platform/rtl/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/rtl/Errors.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace rtl {
namespace {

constexpr std::uint64_t kFallbackPhysicalMemory = std::uint64_t{1} << 32;  // 4 GiB

// Total physical memory in bytes; the fallback is used when the system query fails or, on POSIX,
// reports a page count or page size that is not positive.
std::uint64_t PhysicalMemory() {
#if defined(_WIN32)
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (GlobalMemoryStatusEx(&status)) return status.ullTotalPhys;
#else
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) {
    // Saturating, so a huge page count times the page size cannot wrap around to a small figure.
    return SaturatingProduct(
        {static_cast<std::uint64_t>(pages), static_cast<std::uint64_t>(page_size)});
  }
#endif
  return kFallbackPhysicalMemory;
}

#if !defined(_WIN32)
std::optional<std::uint64_t> ResourceLimit(int resource) {
  rlimit limit{};
  // An unset (infinite) limit and a failed query both count as no limit.
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}
#endif

// The whole text of a small file. Plain stdio, not streams: this runs at
// every start, and streams would bring the locale machinery with them.
std::optional<std::string> FileText(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  // A zero from fread means either end of file or an error; ferror tells which, so a read error
  // gives nothing rather than a text cut short.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

// The decimal number at the start of `text`, after any blanks.
std::optional<std::uint64_t> LeadingNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  const char* begin = text.data() + first;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // from_chars fails on "max" and on a number past 64 bits, both giving no value; text after the
  // digits, such as the trailing newline, is ignored.
  if (error != std::errc() || end == begin) return std::nullopt;
  return value;
}

// A limit file's number; "max", an unreadable file or a value too large to
// be a real limit (v1 writes nearly 2^63 for none) is no limit.
std::optional<std::uint64_t> LimitIn(const std::string& path) {
  const std::optional<std::string> text = FileText(path);
  if (!text) return std::nullopt;
  const std::optional<std::uint64_t> value = LeadingNumber(*text);
  if (!value || *value >= (std::uint64_t{1} << 62)) return std::nullopt;
  return value;
}

// v1's memory.stat names the limit in force through the group's parents as
// "hierarchical_memory_limit N", a line of its own.
std::optional<std::uint64_t> HierarchicalLimitIn(const std::string& path) {
  const std::optional<std::string> text = FileText(path);
  if (!text) return std::nullopt;
  constexpr std::string_view kKey = "hierarchical_memory_limit ";
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t line_end = rest.find('\n');
    const std::string_view line = rest.substr(0, line_end);
    // Only a line that starts with the key matches, and the first such line decides.
    if (line.starts_with(kKey)) {
      const std::optional<std::uint64_t> value = LeadingNumber(line.substr(kKey.size()));
      if (!value || *value >= (std::uint64_t{1} << 62)) return std::nullopt;
      return value;
    }
    // The last line may have no newline, so the loop stops after it.
    if (line_end == std::string_view::npos) break;
    rest.remove_prefix(line_end + 1);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Smaller(std::optional<std::uint64_t> a,
                                     std::optional<std::uint64_t> b) {
  // An absent value means no limit, so the other one wins; two absent values give nothing.
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

std::uint64_t BudgetFrom(std::uint64_t physical_memory, std::optional<std::uint64_t> cgroup_limit,
                         std::optional<std::uint64_t> address_space_limit,
                         std::optional<std::uint64_t> data_limit) {
  // Example: 16 GiB of memory gives 4 GiB; a cgroup limit of 6 GiB lowers that to 3 GiB; an absent
  // rlimit changes nothing.
  std::uint64_t budget = physical_memory / 4;
  for (std::optional<std::uint64_t> limit : {cgroup_limit, address_space_limit, data_limit}) {
    if (limit) budget = std::min(budget, *limit / 2);
  }
  return budget;
}

std::optional<std::uint64_t> CgroupMemoryLimit(const std::string& proc_self_cgroup,
                                               const std::string& cgroup_root) {
  std::optional<std::uint64_t> limit;
  std::string_view rest = proc_self_cgroup;
  while (!rest.empty()) {
    const std::size_t line_end = rest.find('\n');
    const std::string line(rest.substr(0, line_end));
    // A last line without a newline consumes the rest, which ends the loop.
    rest.remove_prefix(line_end == std::string_view::npos ? rest.size() : line_end + 1);
    // "hierarchy-id:controllers:path"; v2's one line reads "0::/path".
    const std::size_t first = line.find(':');
    // A line with fewer than two colons is skipped; only the first two colons split, so the path
    // keeps any colons of its own.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    // An empty controllers field is the cgroup v2 line.
    if (controllers.empty()) {
      // v2: the group's own limit and every parent's.
      while (true) {
        // Example: path "/a/b" reads root/a/b/memory.max, then root/a/memory.max, then
        // root/memory.max ("/" adds no second slash), keeping the smallest limit that is set.
        limit =
            Smaller(limit, LimitIn(cgroup_root + path + (path == "/" ? "" : "/") + "memory.max"));
        if (path.empty() || path == "/") break;
        const std::size_t slash = path.rfind('/');
        // A slash at index 0 means the parent is the root itself.
        path = slash == 0 ? "/" : path.substr(0, slash);
      }
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      const std::string group = cgroup_root + "/memory" + path;
      limit = Smaller(limit, LimitIn(group + "/memory.limit_in_bytes"));
      // A limit set on a parent group holds too, and only memory.stat says it.
      limit = Smaller(limit, HierarchicalLimitIn(group + "/memory.stat"));
    }
  }
  // Limits from every matching line are combined into the smallest.
  return limit;
}

std::uint64_t MemoryBudget() {
  // Computed on the first call only, with thread-safe static initialisation; later calls return
  // the same figure even if the limits have changed since.
  static const std::uint64_t budget = [] {
#if defined(_WIN32)
    return BudgetFrom(PhysicalMemory(), std::nullopt, std::nullopt, std::nullopt);
#else
    const std::optional<std::string> cgroup = FileText("/proc/self/cgroup");
    return BudgetFrom(PhysicalMemory(),
                      cgroup ? CgroupMemoryLimit(*cgroup, "/sys/fs/cgroup") : std::nullopt,
                      ResourceLimit(RLIMIT_AS), ResourceLimit(RLIMIT_DATA));
#endif
  }();
  return budget;
}

std::uint64_t SaturatingProduct(std::initializer_list<std::uint64_t> factors) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (std::uint64_t factor : factors) {
    // Zero is checked first: the product is then 0 whatever the other factors are, and the loop
    // below never divides by zero.
    if (factor == 0) return 0;
  }
  std::uint64_t product = 1;
  for (std::uint64_t factor : factors) {
    // Checked before multiplying so nothing wraps: for {2^32, 2^32}, product 2^32 exceeds kMax /
    // 2^32 = 2^32 - 1, so the result is kMax.
    if (product > kMax / factor) return kMax;
    product *= factor;
  }
  return product;
}

TMemoryBudget& ProcessBudget() {
  // One budget for the whole process, built on first use.
  static TMemoryBudget budget(MemoryBudget());
  return budget;
}

bool TMemoryBudget::Fits(std::uint64_t bytes) const {
  const std::uint64_t held = held_.load();
  // bytes <= limit_ is tested first so that limit_ - bytes cannot wrap and no sum can overflow:
  // limit 100, held 70, bytes 40 gives 70 > 60, so it does not fit.
  return bytes <= limit_ && held <= limit_ - bytes;
}

void TMemoryBudget::Require(std::uint64_t bytes) const {
  if (!Fits(bytes)) throw EOutOfMemory();
}

TMemoryReservation TMemoryBudget::Reserve(std::uint64_t bytes) { return {bytes, *this}; }

TMemoryReservation::TMemoryReservation(std::uint64_t bytes, TMemoryBudget& budget) {
  std::uint64_t held = budget.held_.load();
  do {
    // On failure compare_exchange_weak reloads held, so the check repeats against the latest count
    // and two racing reservations cannot together pass the limit; a throw leaves nothing held.
    if (bytes > budget.limit_ || held > budget.limit_ - bytes) throw EOutOfMemory();
  } while (!budget.held_.compare_exchange_weak(held, held + bytes));
  // Members are set only after the count was raised, so a throwing constructor leaves nothing to
  // release.
  budget_ = &budget;
  bytes_ = bytes;
}

TMemoryReservation::~TMemoryReservation() {
  // A zero count marks an empty or moved-from reservation, which releases nothing.
  if (bytes_ != 0) budget_->Release(bytes_);
}

TMemoryReservation::TMemoryReservation(TMemoryReservation&& other) noexcept
    : budget_(other.budget_), bytes_(other.bytes_) {
  // The source keeps its budget pointer but holds zero bytes, so only the new owner releases the
  // share.
  other.bytes_ = 0;
}

TMemoryReservation& TMemoryReservation::operator=(TMemoryReservation&& other) noexcept {
  if (this != &other) {
    // The share already held goes back to its budget before the other's is taken over.
    if (bytes_ != 0) budget_->Release(bytes_);
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

}  // namespace rtl
