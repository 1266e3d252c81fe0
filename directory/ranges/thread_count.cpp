#include "directory/ranges/thread_count.h"

#include <algorithm>
#include <sched.h>
#include <thread>

#include "directory/base/options.h"

namespace velmorin {

unsigned UsableCores() {
  unsigned cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Fewer than the machine's when the process is pinned (taskset, a container's share).
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const auto usable = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (usable > 0 && (cores == 0 || usable < cores)) cores = usable;
  }
  return std::max(cores, 1u);
}

unsigned SearchThreadsFor(std::uint64_t size, unsigned cores, bool callerHandsLines) {
  if (cores < 2 || size < (cores == 2 ? ParallelFromOnTwoCores : ParallelFrom)) return 0;
  // The cheapest count by cost: t workers cost t starts and scan size / t bytes each, least
  // where t * t = size / WorkerStartBytes.
  unsigned bySize = 2;
  while (bySize < MaxSearchThreads && std::uint64_t{bySize + 1} * (bySize + 1) * WorkerStartBytes <= size) ++bySize;
  const unsigned byCores = cores == 2 || !callerHandsLines ? cores : cores - 1;
  return std::min(bySize, byCores);
}

}  // namespace velmorin
