#pragma once

#include <functional>
#include <vector>

#include "scan/FoundCode.h"

namespace scan {

// One way of looking for codes, and its place in the order they are tried:
// the codes of the lowest place that finds any are the ones found.
struct TSearchPass {
  int place = 0;
  std::function<std::vector<TFoundCode>()> run;
};

// The codes that the passes, tried one by one in the order of their places,
// would find first, or what that order would throw first. Each lane runs
// its passes in turn (in rising places), `beside` on a thread of its own
// when `side_by_side`; a lane stops once a pass of an earlier place has found
// a code, since nothing after it can count.
std::vector<TFoundCode> FirstFoundInTwoLanes(const std::vector<TSearchPass>& here,
                                             const std::vector<TSearchPass>& beside,
                                             bool side_by_side);

}  // namespace scan
