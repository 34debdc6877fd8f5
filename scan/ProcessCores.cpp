/*
 * Counts the cores allowed by the calling thread's affinity on Linux, and otherwise the standard
 * library's hardware count.
 */
#include "scan/ProcessCores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace scan {

unsigned CoresToRunOn() {
#if defined(__linux__)
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
  return std::thread::hardware_concurrency();
}

}  // namespace scan
