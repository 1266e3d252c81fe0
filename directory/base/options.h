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

/// Below this many bytes a file is scanned in sequence: starting threads and merging their
/// results cost more than they save there (measured: bench/README.md).
inline constexpr std::uint64_t ParallelFrom = 96 << 20;
/// More threads than this stop helping: the reads share the memory bus (measured).
inline constexpr unsigned MaxSearchThreads = 4;

/// Tuning that tests vary; the defaults are the program's. The tests' failure seams are
/// apart, in SearchHooks (hooks.h).
struct SearchOptions {
  std::size_t blockSize = BlockSize;
  /// Bytes asked of the source per read, beneath the blocks.
  std::size_t readSize = 1 << 20;
  std::size_t maxRecordSize = MaxRecordSize;
  /// The shift to read the file with; empty: the one the file was written with.
  std::optional<unsigned char> shift = std::nullopt;
  /// Threads that scan ranges of a large file at once; 0: one per core this process may run
  /// on but one, up to MaxSearchThreads (on fewer than three cores, the sequential scan).
  unsigned threads = 0;
  /// Nominal bytes of each range; 0: chosen from the file's size and the threads.
  std::uint64_t rangeSize = 0;
  /// A file below this many bytes, or one that cannot be read at an offset, is scanned in sequence.
  std::uint64_t parallelFrom = ParallelFrom;
  /// Bytes of found lines a search in ranges may hold ready ahead of the sink, and as many
  /// again kept for reuse: what lets its threads scan on while the sink is slow. A caller that
  /// holds much memory of its own gives less; 0: 16 MiB.
  std::size_t aheadBytes = 0;
};

}  // namespace velmorin
