#pragma once
// How many threads scan a file in ranges: the rule by the file's size and the cores this
// process may run on, apart from the scan so that it is tested as a table.

#include <cstdint>

namespace velmorin {

/// Cores this process may run on: its affinity mask's, else the machine's; at least 1.
unsigned UsableCores();

/// Workers for a search in ranges of a file of size bytes on cores cores, by the rule beside
/// the constants in options.h; 0: the file is scanned in sequence. callerHandsLines: the calling
/// thread hands lines to the sink; false for a sink that counts from the start, which leaves it
/// idle, so a worker takes its core.
unsigned SearchThreadsFor(std::uint64_t size, unsigned cores, bool callerHandsLines = true);

}  // namespace velmorin
