#pragma once
// The search's limits and the tuning that tests vary.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmorin {

/// Bytes the search takes from the file per block; a found record reaches the sink
/// before the block after the one holding its closing separator is taken.
inline constexpr std::size_t BlockSize = 5000;
/// No directory entry is longer; a longer record ends the search at its start, wherever it lies.
inline constexpr std::size_t MaxRecordSize = 1 << 20;

// The thread rule (SearchThreadsFor, ranges/thread_count.h), by the file's size and the cores
// the process may run on (its affinity): in sequence on one core or below ParallelFrom (on two
// cores, below ParallelFromOnTwoCores); else t workers, the fewest of
//   - the count by cost: the largest t with t * t * WorkerStartBytes <= size, at least 2;
//   - the cores but one (the calling thread's, which hands the lines to the sink: on 8 cores,
//     8 workers took the one letter of 2 GiB 1.14 to 1.46 times as long as 7), and on two
//     cores both (one worker alone is slower than the sequence); every core when the sink
//     counts from the start, which leaves the calling thread idle (on 4 cores, 4 workers
//     counted the one letter of 2 GiB in 0.77 times the time of 3, of 256 MiB in 0.85, the
//     rare word of 2 GiB in 0.88; at 64 and 128 MiB the same time);
//   - MaxSearchThreads.
// Measured with bench/thread_crossover.py on 15 cores, pinned to 1 to 14 (bench/README.md,
// "The thread rule", has the table).

/// Below this many bytes a file is scanned in sequence: a worker's start and the hand-over of
/// its ranges cost more than they save there. Up to 16 MiB (the demo's 4.4 MiB among them)
/// any workers ran 0.2 to 0.6 ms slower than the sequence's 2 to 3.8 ms; at 24 MiB two tied
/// with it; at 32 MiB two took 0.91 to 1.00 times its time on 4 to 14 cores.
inline constexpr std::uint64_t ParallelFrom = 32 << 20;
/// On two cores the workers share them with the calling thread, which hands every line to the
/// sink: a narrow query on two workers ran 0.73 to 0.78 times the sequence's time from 64 MiB,
/// but one that finds every record (one letter) 1.06 times at 64 MiB, 1.20 at 96, 0.92 to 1.13
/// at 128, and 0.84 to 0.87 only at 256 MiB (2 GiB: 0.81).
inline constexpr std::uint64_t ParallelFromOnTwoCores = 256 << 20;
/// A worker's start (its thread, its buffers faulted in, its ranges' hand-over) in bytes one
/// thread scans meanwhile: about 0.3 ms at 13 GB/s. t workers cost t starts and scan size / t
/// bytes each, least at t = sqrt(size / WorkerStartBytes): 2 at 32 MiB, 3 at 48, 4 at 64, 5 at
/// 128, 8 from 256 MiB; the fastest counts measured were 2 to 3, 3, 4, 4 and 6 to 8.
inline constexpr std::uint64_t WorkerStartBytes = 4 << 20;
/// More workers than this stop helping: the reads share the memory bus. Plain preads of 2 GiB
/// took 29.8 ms on 8 threads, 31.6 on 14; the search on 14 cores 31 ms with 8 workers, 37
/// with 10, 42 with 14.
inline constexpr unsigned MaxSearchThreads = 8;

/// Tuning that tests vary; the defaults are the program's. The tests' failure seams are
/// apart, in SearchHooks (hooks.h).
struct SearchOptions {
  std::size_t blockSize = BlockSize;
  /// Bytes asked of the source per read, beneath the blocks.
  std::size_t readSize = 1 << 20;
  std::size_t maxRecordSize = MaxRecordSize;
  /// The shift to read the file with; empty: the one the file was written with.
  std::optional<unsigned char> shift = std::nullopt;
  /// Threads that scan ranges of a file of parallelFrom bytes or more at once; 0: the thread
  /// rule's (above) by the file's size and the cores this process may run on.
  unsigned threads = 0;
  /// Nominal bytes of each range; 0: chosen from the file's size and the threads.
  std::uint64_t rangeSize = 0;
  /// A file below this many bytes, or one that cannot be read at an offset, is scanned in
  /// sequence; at or above it, the threads decide (the rule's may still say sequence).
  std::uint64_t parallelFrom = ParallelFrom;
  /// Bytes of found lines a search in ranges may hold ready ahead of the sink, and as many
  /// again kept for reuse: what lets its threads scan on while the sink is slow. A caller that
  /// holds much memory of its own gives less; 0: 16 MiB.
  std::size_t aheadBytes = 0;
};

}  // namespace velmorin
