#pragma once
// The search over byte ranges of a file on several threads, with the records handed to the
// sink on the calling thread in file order. It knows nothing of what a range's scan matches.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "directory/io/byte_source.h"
#include "directory/base/hooks.h"
#include "directory/base/options.h"
#include "directory/base/sink.h"

namespace velmorin {

/// How one file is cut into ranges and how many threads scan them.
struct RangePlan {
  PositionalSource* source;
  std::uint64_t size;  // the size when planned; the last range reads on to the end
  unsigned threads;
  std::uint64_t rangeSize;  // the nominal length of every range but the last
  std::size_t ranges;
};

/// The plan for a source, or empty when it is scanned in sequence: it cannot read at an
/// offset or has no known size, it is smaller than options.parallelFrom, or (with
/// options.threads 0) the thread rule (SearchThreadsFor, ranges/thread_count.h) gives it no
/// workers on the cores this process may run on. callerHandsLines: as for the rule; false
/// when the sink counts from the start.
std::optional<RangePlan> PlanRanges(ByteSource& source, const SearchOptions& options, bool callerHandsLines = true);

/// One worker's scan, moved from range to range over the same source and sink objects (so
/// its buffers are made once): Scan reads the source (its first byte is file offset
/// windowStart) from the record that starts at recordStart, reporting into the sink, until the
/// source ends or the sink answers Stop. Runs on the worker's thread; may throw.
class RangeScanner {
 public:
  virtual ~RangeScanner() = default;
  virtual void Scan(std::uint64_t windowStart, std::uint64_t recordStart) = 0;
  /// Makes now the buffers its first scan would make, for a scanner on the calling thread once
  /// what scans wait for is there; raises std::bad_alloc when they cannot be had.
  virtual void Prepare() {}
};

/// Makes a worker's scanner over its source and sink; called on the worker's thread.
using MakeRangeScanner = std::function<std::unique_ptr<RangeScanner>(ByteSource& source, ResultSink& sink)>;

/// How a search in ranges ended, when it raised nothing.
struct RangesEnd {
  std::uint64_t delivered;  // records handed to the sink
  std::uint64_t counted;    // records counted once the sink answered Count (told by Counted)
  bool stopped;             // the sink answered Stop, to a record or to its progress
  // Where a read returned nothing before the size planned: the file became shorter, and the
  // records delivered are those before it. Empty when it ended at its size, or stopped.
  std::optional<std::uint64_t> cutAt;
  // Bytes the scans read (those read again after a worker gave its range back too).
  std::uint64_t bytesRead;
};

/// Where ScanRanges hands the lines from the threads: to its sink itself unless records is
/// given (a sink the caller's own wrapper passes on to, one call less a line); counts, if given,
/// is the wrapper's word that the sink counts: while it holds, no line goes to records, and it
/// is set when records answers Count.
struct RecordsTo {
  ResultSink* records = nullptr;
  bool* counts = nullptr;
};

/// Runs a scanner of makeScanner over every range of the plan on each thread and hands what they report to sink
/// on this thread, range after range, in file order; asks sink.Progress while it waits for
/// them and after each batch it hands over. The first range (in file order) that failed
/// raises its error once every record before it was delivered; a Stop or a throw from sink
/// ends it. Every thread is joined before it returns or raises. A worker's scan ends when its
/// own sink answers Stop, which it does once its range is not wanted: at its next read.
/// Fewer threads, not a failure: a thread that will not start, or cannot have the memory for
/// its buffers (std::bad_alloc: its scanner, its matcher, a chunk of lines), ends, and the
/// others scan on; a range such a thread was scanning, and every range when none is left, is
/// scanned on this thread, with the same answer.
/// meanwhile, when given, runs on this thread once the threads are started and before any
/// record is handed over, while they make their first reads: what their scans wait for is made
/// there. When it answers false, the search ends with nothing; when it throws, the error
/// goes on once every thread is joined, but for std::bad_alloc: then the threads are joined
/// (their memory freed), it runs once more, and this thread scans alone. Either way it must
/// first free any scan waiting on it. After it, sink.Progress is asked once, so a stop told
/// meanwhile ends the search there. hooks: the tests' seams for a thread or a buffer that
/// cannot be had. spans: what the records handed over from the threads find their spans with.
/// Counting: once sink answers Count to a record, the scans' sinks answer Count too, and a
/// scanner may count from its first record (its sink's Counted, not Record); each range's count
/// comes to sink's Counted once the range is done, in file order, as its lines would. to: where
/// the lines go (RecordsTo).
RangesEnd ScanRanges(const RangePlan& plan, const SearchOptions& options, ResultSink& sink,
                     const MakeRangeScanner& makeScanner, const std::function<bool()>& meanwhile = {},
                     const SearchHooks& hooks = {}, const RecordSpans* spans = nullptr, RecordsTo to = {});

}  // namespace velmorin
