#include "scan/PassLanes.h"

#include <atomic>
#include <exception>
#include <future>
#include <limits>
#include <optional>

namespace scan {
namespace {

// What a lane ended with: the place of its first pass that found codes or
// threw, if any.
struct TLaneEnd {
  int place = std::numeric_limits<int>::max();
  std::vector<TFoundCode> found;
  std::exception_ptr error;
};

TLaneEnd RunLane(const std::vector<TSearchPass>& passes, std::atomic<int>& earliest_found) {
  TLaneEnd end;
  for (const TSearchPass& pass : passes) {
    if (earliest_found.load() < pass.place) break;
    try {
      std::vector<TFoundCode> found = pass.run();
      if (found.empty()) continue;
      end.found = std::move(found);
    } catch (...) {
      end.error = std::current_exception();
    }
    end.place = pass.place;
    // Found or threw: either way the order ends here, if nothing earlier did.
    int seen = earliest_found.load();
    while (pass.place < seen && !earliest_found.compare_exchange_weak(seen, pass.place)) {
    }
    break;
  }
  return end;
}

}  // namespace

std::vector<TFoundCode> FirstFoundInTwoLanes(const std::vector<TSearchPass>& here,
                                             const std::vector<TSearchPass>& beside,
                                             bool side_by_side) {
  std::atomic<int> earliest_found{std::numeric_limits<int>::max()};
  std::future<TLaneEnd> other;
  if (side_by_side) {
    // Where no thread can be had, it runs when asked for, after this lane.
    other = std::async(std::launch::async | std::launch::deferred,
                       [&beside, &earliest_found] { return RunLane(beside, earliest_found); });
  }
  TLaneEnd first = RunLane(here, earliest_found);
  TLaneEnd second = side_by_side ? other.get() : RunLane(beside, earliest_found);
  TLaneEnd& earliest = second.place < first.place ? second : first;
  if (earliest.error) std::rethrow_exception(earliest.error);
  return std::move(earliest.found);
}

}  // namespace scan
