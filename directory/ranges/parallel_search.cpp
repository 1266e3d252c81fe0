#include "directory/ranges/parallel_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "directory/ranges/thread_count.h"
#include "directory/text/codec.h"

namespace velmorin {
namespace {

// Lines go from a worker to the calling thread in chunks of about this many bytes, so the
// hand-over costs one lock per chunk, not per line.
constexpr std::size_t ChunkSize = 128 << 10;
// Bytes of chunks all ranges ahead of the one being delivered may hold ready together, unless
// the options say otherwise: the memory that lets workers scan ahead of a slow sink, whatever
// matches. A worker that finds it spent waits until the range being delivered moves on.
constexpr std::size_t AheadBytes = 16 << 20;
// Bytes of chunks the range being delivered may hold ready: its worker runs just ahead of the
// sink, and waits until half is taken, so the two do not wake each other for every chunk.
constexpr std::size_t HeadBytes = 4 * ChunkSize;
// Bytes of spare chunks kept for reuse (chunks grown for a long record among them); more are
// freed. As many as may be ready at once: a chunk freed and allocated again costs fresh pages,
// a fault each (the one-letter query faulted 8 000 times with 4 MiB here), and the spares never
// hold more than was ready before.
std::size_t SpareBytesFor(std::size_t ahead) { return ahead + HeadBytes; }
// Ranges of a file per thread, within these sizes: several, so a thread that finishes early
// takes another and a range's results mostly fit in the room ahead; not so small that the
// work of starting one (a lookup of its first record, a matcher) counts beside its scan.
constexpr std::uint64_t RangesPerThread = 64;
constexpr std::uint64_t MinRange = 1 << 20;
constexpr std::uint64_t MaxRange = 16 << 20;
// Ranges a worker may scan ahead of the one being delivered, per thread.
constexpr std::size_t LookaheadPerThread = 4;
// The range being delivered hands over its lines at least this often (far within the
// window's frame), not at every read: each hand-over wakes the calling thread.
constexpr std::chrono::milliseconds HandOverInterval{2};
// How long the calling thread waits for a worker before it ticks the sink.
constexpr std::chrono::milliseconds TickInterval{5};
// The first bytes read after a range's nominal end, looking for the separator that ends it,
// and at its nominal start, looking for the one before its first record: a few records. Each
// further read there doubles, up to the read size (at the start, up to StartBuffer).
constexpr std::size_t TailRead = 256;
constexpr std::size_t StartBuffer = 16 << 10;
// No end: the last range reads to the end of the file.
constexpr std::uint64_t NoEnd = UINT64_MAX;

// Bytes of each line's length in a chunk.
constexpr std::size_t LengthSize = sizeof(std::uint32_t);

// Lines of one range: their bytes from the front, their lengths from the back, so the calling
// thread finds each line from the lengths alone, not by reading the line before it (every line
// was written on another core, and a chain of such reads waited on each one in turn).
struct Chunk {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;  // a multiple of LengthSize, so the lengths are aligned
  std::size_t used = 0;      // bytes of lines
  std::size_t lines = 0;

  // Bytes free for one more line, with its length's place set aside.
  std::size_t Free() const {
    const std::size_t taken = used + (lines + 1) * LengthSize;
    return capacity > taken ? capacity - taken : 0;
  }
  // Where the next line goes.
  char* Next() const { return bytes.get() + used; }
  // The line of size bytes at Next() is written: its length goes in.
  void Add(std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size);
    std::memcpy(bytes.get() + capacity - (lines + 1) * LengthSize, &length, LengthSize);
    used += size;
    ++lines;
  }
  std::uint32_t Length(std::size_t i) const {
    std::uint32_t length;
    std::memcpy(&length, bytes.get() + capacity - (i + 1) * LengthSize, LengthSize);
    return length;
  }
  void Clear() { used = lines = 0; }
};

struct RangeState {
  std::deque<Chunk> ready;
  std::size_t readyBytes = 0;  // the capacity of the chunks in ready
  bool done = false;
  std::exception_ptr error;
};

// What the workers and the calling thread share; every field but the atomics under mutex.
struct Hub {
  Hub(std::size_t ranges, std::size_t lookahead, std::size_t workers, std::size_t ahead)
      : ranges(ranges), workers(workers), lookahead(lookahead), aheadBytes(ahead), spareBytesMax(SpareBytesFor(ahead)) {
  }
  std::mutex mutex;
  std::condition_variable toWorkers;  // the lookahead moved, a range failed, or cancelled
  std::size_t startWaiters = 0;       // workers waiting on toWorkers
  std::condition_variable toCaller;   // a chunk or an end in the range being delivered
  std::condition_variable room;       // the range being delivered moved
  std::condition_variable headRoom;   // the range being delivered has room again
  std::size_t roomWaiters = 0;        // workers waiting on either
  std::size_t queuedAhead = 0;        // bytes of chunks ready in the ranges after head
  std::vector<RangeState> ranges;
  std::vector<Chunk> spare;
  std::size_t spareBytes = 0;
  std::size_t next = 0;  // the next range to start
  // Threads that scan or may yet scan: started, less those that could not make their scanner
  // (each such one gave up before taking a range). None while next is 0: nobody will scan.
  std::size_t workers;
  std::atomic<std::size_t> head{0};  // the range being delivered
  bool callerWaits = false;          // the calling thread waits on range head
  // Ranges after the first that failed, or in which the file ended early, are not wanted.
  std::atomic<std::size_t> lastWanted{SIZE_MAX};
  std::atomic<bool> cancelled{false};
  const std::size_t lookahead;
  const std::size_t aheadBytes;
  const std::size_t spareBytesMax;

  bool Unwanted(std::size_t k) const {
    return cancelled.load(std::memory_order_relaxed) || k > lastWanted.load(std::memory_order_relaxed);
  }
  // Under mutex: wakes the calling thread if it waits on range k.
  void TellCaller(std::size_t k) {
    if (callerWaits && head.load(std::memory_order_relaxed) == k) toCaller.notify_one();
  }
  // Under mutex: whether range k may take one more chunk now.
  bool HasRoom(std::size_t k) const {
    const std::size_t h = head.load(std::memory_order_relaxed);
    return k == h ? ranges[k].readyBytes < HeadBytes : queuedAhead < aheadBytes;
  }
  // Under mutex: keeps a taken chunk for reuse, or frees it.
  void Recycle(Chunk&& chunk) {
    if (spareBytes + chunk.capacity <= spareBytesMax) {
      chunk.Clear();
      spareBytes += chunk.capacity;
      spare.push_back(std::move(chunk));
    }
    chunk = Chunk{};
  }
  // Under mutex: a spare chunk with room for a line of size bytes, or an empty one; the one kept last,
  // whose bytes are likeliest still in a cache.
  Chunk TakeSpare(std::size_t size) {
    for (auto it = spare.rbegin(); it != spare.rend(); ++it) {
      if (it->Free() >= size) {
        Chunk chunk = std::move(*it);
        spare.erase(std::next(it).base());
        spareBytes -= chunk.capacity;
        return chunk;
      }
    }
    return Chunk{};
  }
  // Takes the mutex: marks range k scanned, failed with error when there is one, or cut where
  // the file ended before its size said (fileEnded). Nothing after the first failed or cut
  // range is ever delivered: as in sequence, the search ends where the file does, so no
  // later range, read before the file shrank (or past a spurious empty read), leaves a gap.
  void Done(std::size_t k, std::exception_ptr error, bool fileEnded) {
    std::lock_guard lock(mutex);
    RangeState& range = ranges[k];
    range.done = true;
    range.error = error;
    if (error || fileEnded) {
      if (k < lastWanted.load()) lastWanted = k;
      WakeAll();
    }
    TellCaller(k);
  }
  // Takes the mutex: a thread could not make its scanner and takes no range.
  void GiveUp() {
    std::lock_guard lock(mutex);
    --workers;
    toCaller.notify_all();
  }
  // Under mutex: ends every wait of the workers.
  void WakeAll() {
    toWorkers.notify_all();
    room.notify_all();
    headRoom.notify_all();
  }
};

// The source of one range: the file from windowStart, to the first separator at or after the
// range's nominal end (so the record that crosses the end is the range's), or the file's end.
class RangeSource final : public ByteSource {
 public:
  RangeSource(PositionalSource& file, std::size_t readSize) : file_(file), readSize_(readSize) {}

  void Reset(std::uint64_t from, std::uint64_t end) {
    pos_ = from;
    end_ = end;
    tail_ = TailRead;
    ended_ = false;
    fileEnded_ = false;
  }

  std::size_t Read(char* dest, std::size_t size) override {
    if (ended_) return 0;
    std::size_t n = size;
    if (pos_ < end_) {
      n = static_cast<std::size_t>(std::min<std::uint64_t>(n, end_ - pos_));
    } else {
      n = std::min(n, tail_);
      tail_ = std::min(tail_ * 2, std::max(readSize_, TailRead));
    }
    std::size_t got = file_.ReadAt(dest, n, pos_);
    if (got == 0) {
      ended_ = fileEnded_ = true;
      return 0;
    }
    if (pos_ + got > end_) {
      const std::size_t from = pos_ >= end_ ? 0 : static_cast<std::size_t>(end_ - pos_);
      if (const auto* sep = static_cast<const char*>(std::memchr(dest + from, RecordSeparator, got - from))) {
        got = static_cast<std::size_t>(sep - dest) + 1;
        ended_ = true;
      }
    }
    pos_ += got;
    if (!ended_ && end_ == NoEnd && file_.EndsAt(pos_)) ended_ = true;
    return got;
  }
  bool AtEnd() const override { return ended_; }
  /// Whether the file ended before the range did: a read there returned nothing.
  bool fileEnded() const { return fileEnded_; }

  void ReadOn(std::uint64_t end) override {
    char scratch[StartBuffer];
    for (std::uint64_t pos = pos_; pos < end;) {
      const std::size_t got =
          file_.ReadAt(scratch, static_cast<std::size_t>(std::min<std::uint64_t>(end - pos, sizeof scratch)), pos);
      if (got == 0) break;
      pos += got;
    }
  }

 private:
  PositionalSource& file_;
  const std::size_t readSize_;
  std::uint64_t pos_ = 0;
  std::uint64_t end_ = 0;
  std::size_t tail_ = TailRead;
  bool ended_ = true;
  bool fileEnded_ = false;
};

// One past the first separator at or after offset: where the range starting there begins.
// Empty when none lies within a record's bound of it (the record across offset is too long, and
// the range before raises that) or before the end of the file (then fileEnded is set); empty
// too when the sink's Progress, asked before each read, answers Stop.
std::optional<std::uint64_t> RangeStart(PositionalSource& file, std::uint64_t offset, std::size_t maxRecordSize,
                                        ResultSink& sink, bool& fileEnded) {
  char buffer[StartBuffer];
  const std::uint64_t last = offset + maxRecordSize;  // a separator must come by here
  for (std::uint64_t pos = offset, size = TailRead; pos <= last; size = std::min(size * 2, StartBuffer)) {
    if (sink.Progress() == SinkReply::Stop) return std::nullopt;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, last - pos + 1));
    const std::size_t got = file.ReadAt(buffer, want, pos);
    if (got == 0) {
      fileEnded = true;
      return std::nullopt;
    }
    if (const auto* sep = static_cast<const char*>(std::memchr(buffer, RecordSeparator, got))) {
      return pos + static_cast<std::uint64_t>(sep - buffer) + 1;
    }
    pos += got;
  }
  return std::nullopt;
}

// What a worker's scan reports into: the lines go into chunks of the range it scans, for the
// calling thread. Once the range is not wanted (the search was cancelled, or an earlier range
// failed) it answers Stop to every call, so the scan ends at its next record or read.
class RangeSink final : public ResultSink {
 public:
  explicit RangeSink(Hub& hub) : hub_(hub) {}
  ~RangeSink() override {
    if (chunk_.bytes) {
      std::lock_guard lock(hub_.mutex);
      hub_.Recycle(std::move(chunk_));
    }
  }
  RangeSink(const RangeSink&) = delete;
  RangeSink& operator=(const RangeSink&) = delete;

  void Begin(std::size_t k) {
    k_ = k;
    chunk_.Clear();
    OfferRoom();
  }

  // Mostly the scan decodes the line in the room offered, the chunk's free bytes: it only
  // needs its length.
  SinkReply RecordInRoom(std::size_t size) override {
    if (hub_.Unwanted(k_)) return SinkReply::Stop;
    chunk_.Add(size);
    OfferRoom();
    return SinkReply::GoOn;
  }

  // A line too long for the room: copied into a chunk with room for it.
  SinkReply Record(std::string_view line) override {
    if (hub_.Unwanted(k_)) return SinkReply::Stop;
    if (chunk_.Free() < line.size()) {
      if (!Publish()) return SinkReply::Stop;
      Take(line.size());
    }
    std::memcpy(chunk_.Next(), line.data(), line.size());
    chunk_.Add(line.size());
    OfferRoom();
    return SinkReply::GoOn;
  }

  // Between reads: the scan ends here once its results are not wanted, and the range being
  // delivered hands over what it has, so a line waits for no more than HandOverInterval.
  SinkReply Progress() override {
    if (hub_.Unwanted(k_)) return SinkReply::Stop;
    if (chunk_.lines > 0 && hub_.head.load(std::memory_order_relaxed) == k_) {
      const auto now = std::chrono::steady_clock::now();
      if (now - handedOver_ >= HandOverInterval) {
        handedOver_ = now;
        if (!Publish()) return SinkReply::Stop;
      }
    }
    return SinkReply::GoOn;
  }

  // The range is scanned: its last lines go out, if they are still wanted.
  void Finish() { Publish(); }

 private:
  // Hands the chunk's lines to the calling thread, waiting for room; false, with nothing
  // handed over, when the range is not wanted (or becomes so while it waits).
  bool Publish() {
    if (chunk_.lines == 0) return true;
    std::unique_lock lock(hub_.mutex);
    RangeState& range = hub_.ranges[k_];
    if (!hub_.HasRoom(k_)) {
      ++hub_.roomWaiters;
      // The range may become the one delivered while it waits: then it waits for that room.
      while (!hub_.HasRoom(k_) && !hub_.Unwanted(k_)) {
        (k_ == hub_.head.load(std::memory_order_relaxed) ? hub_.headRoom : hub_.room).wait(lock);
      }
      --hub_.roomWaiters;
    }
    if (hub_.Unwanted(k_)) return false;
    if (k_ != hub_.head.load(std::memory_order_relaxed)) hub_.queuedAhead += chunk_.capacity;
    range.readyBytes += chunk_.capacity;
    range.ready.push_back(std::move(chunk_));
    chunk_ = Chunk{};
    OfferRoom();
    hub_.TellCaller(k_);
    return true;
  }

  // What the chunk has free, for the scan to decode the next line into.
  void OfferRoom() {
    const std::size_t free = chunk_.Free();
    OfferLineRoom(free > 0 ? std::span<char>(chunk_.Next(), free) : std::span<char>());
  }

  // A chunk with room for a line of size bytes: a spare one when it is large enough.
  void Take(std::size_t size) {
    {
      std::lock_guard lock(hub_.mutex);
      chunk_ = hub_.TakeSpare(size);
      if (chunk_.bytes) return;
    }
    chunk_.capacity = std::max(ChunkSize, (size + 2 * LengthSize - 1) / LengthSize * LengthSize);
    chunk_.bytes = std::make_unique_for_overwrite<char[]>(chunk_.capacity);
    chunk_.Clear();
  }

  Hub& hub_;
  std::size_t k_ = 0;
  Chunk chunk_;
  std::chrono::steady_clock::time_point handedOver_{};
};

// One worker: its source, sink and scanner, moved from range to range.
class Worker {
 public:
  Worker(Hub& hub, const RangePlan& plan, const SearchOptions& options, const MakeRangeScanner& makeScanner)
      : hub_(hub), plan_(plan), options_(options), source_(*plan.source, options.readSize), sink_(hub),
        scanner_(makeScanner(source_, sink_)) {}

  // Scans range k; its state is done at the end whatever happened. The scan ends early, and
  // quietly, when the sink answers Stop: the range is not wanted.
  void ScanOne(std::size_t k) {
    std::exception_ptr error;
    bool fileEnded = false;
    try {
      sink_.Begin(k);
      const std::uint64_t nominal = k * plan_.rangeSize;
      const std::uint64_t end = k + 1 < plan_.ranges ? nominal + plan_.rangeSize : NoEnd;
      const std::optional<std::uint64_t> start =
          k == 0 ? std::optional<std::uint64_t>(0)
                 : RangeStart(*plan_.source, nominal, options_.maxRecordSize, sink_, fileEnded);
      // A range whose first record starts after its end has none of its own.
      if (start && *start <= end) {
        source_.Reset(*start, end);
        scanner_->Scan(*start, *start);
        fileEnded = source_.fileEnded();
      }
    } catch (...) {
      error = std::current_exception();  // what was found before the failure still goes out
    }
    try {
      sink_.Finish();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    hub_.Done(k, error, fileEnded);
  }

 private:
  Hub& hub_;
  const RangePlan& plan_;
  const SearchOptions& options_;
  RangeSource source_;
  RangeSink sink_;
  std::unique_ptr<RangeScanner> scanner_;
};

void Work(Hub& hub, const RangePlan& plan, const SearchOptions& options, const MakeRangeScanner& makeScanner) {
  std::optional<Worker> worker;
  try {
    worker.emplace(hub, plan, options, makeScanner);
  } catch (...) {
    // No scanner (out of memory): this thread takes no range, as if it had not started; the
    // others scan them all, or, when none could, the calling thread scans in sequence.
    hub.GiveUp();
    return;
  }
  while (true) {
    std::size_t k;
    {
      std::unique_lock lock(hub.mutex);
      const auto mayStart = [&] {
        return hub.Unwanted(hub.next) || hub.next >= plan.ranges || hub.next < hub.head.load() + hub.lookahead;
      };
      if (!mayStart()) {
        ++hub.startWaiters;
        hub.toWorkers.wait(lock, mayStart);
        --hub.startWaiters;
      }
      if (hub.Unwanted(hub.next) || hub.next >= plan.ranges) return;
      k = hub.next++;
    }
    worker->ScanOne(k);
  }
}

// The worker threads of one search: every one is joined when this goes, however it goes.
class Workers {
 public:
  // Starts up to count threads; a thread the system will not start (too many threads for the
  // user, no memory for its stack) ends the starting, and those that started scan every range.
  Workers(Hub& hub, unsigned count, const RangePlan& plan, const SearchOptions& options,
          const MakeRangeScanner& makeScanner)
      : hub_(hub) {
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      try {
        if (options.threadStarting) options.threadStarting(i);
        threads_.emplace_back(Work, std::ref(hub), std::cref(plan), std::cref(options), std::cref(makeScanner));
      } catch (const std::system_error&) {
        NotStarted(count - i);
        break;
      } catch (const std::bad_alloc&) {
        NotStarted(count - i);
        break;
      }
    }
  }
  ~Workers() { Join(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

 private:
  void NotStarted(unsigned threads) {
    std::lock_guard lock(hub_.mutex);
    hub_.workers -= threads;
  }
  void Join() {
    {
      std::lock_guard lock(hub_.mutex);
      hub_.cancelled = true;
      hub_.WakeAll();
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  Hub& hub_;
  std::vector<std::thread> threads_;
};

// Hands a chunk's lines to the sink; false when it answered Stop.
bool Deliver(const Chunk& chunk, ResultSink& sink, std::uint64_t& delivered) {
  const char* line = chunk.bytes.get();
  for (std::size_t i = 0; i < chunk.lines; ++i) {
    const std::uint32_t length = chunk.Length(i);
    ++delivered;
    if (sink.Record(std::string_view(line, length)) == SinkReply::Stop) return false;
    line += length;
  }
  return true;
}

// Passes a scan's events on to the sink, counting its records and noting a Stop; the sink's
// line room is offered as this one's, so records are still decoded in place.
class CountingSink final : public ResultSink {
 public:
  explicit CountingSink(ResultSink& sink) : sink_(sink) { OfferLineRoom(sink_.LineRoom()); }
  SinkReply Record(std::string_view line) override { return Count(sink_.Record(line)); }
  SinkReply RecordInRoom(std::size_t size) override { return Count(sink_.RecordInRoom(size)); }
  SinkReply Progress() override { return Note(sink_.Progress()); }
  RangesEnd end() const { return {delivered_, stopped_}; }

 private:
  SinkReply Count(SinkReply reply) {
    ++delivered_;
    return Note(reply);
  }
  SinkReply Note(SinkReply reply) {
    OfferLineRoom(sink_.LineRoom());
    stopped_ = stopped_ || reply == SinkReply::Stop;
    return reply;
  }
  ResultSink& sink_;
  std::uint64_t delivered_ = 0;
  bool stopped_ = false;
};

// The whole file scanned on the calling thread, as in sequence, when no thread could scan:
// one range from the start to the end, reporting straight to the sink.
RangesEnd ScanAlone(const RangePlan& plan, const SearchOptions& options, ResultSink& sink,
                    const MakeRangeScanner& makeScanner) {
  RangeSource source(*plan.source, options.readSize);
  source.Reset(0, NoEnd);
  CountingSink counting(sink);
  makeScanner(source, counting)->Scan(0, 0);
  return counting.end();
}

}  // namespace

std::optional<RangePlan> PlanRanges(ByteSource& source, const SearchOptions& options) {
  PositionalSource* const file = source.Positional();
  if (file == nullptr) return std::nullopt;
  const std::uint64_t size = file->SizeHint();
  if (size < options.parallelFrom) return std::nullopt;
  const unsigned threads = options.threads != 0 ? options.threads : SearchThreadsFor(size, UsableCores());
  if (threads == 0) return std::nullopt;
  const std::uint64_t rangeSize =
      options.rangeSize != 0
          ? options.rangeSize
          : std::clamp<std::uint64_t>(size / (std::uint64_t{threads} * RangesPerThread), MinRange, MaxRange);
  const auto ranges = static_cast<std::size_t>(std::max<std::uint64_t>(1, (size + rangeSize - 1) / rangeSize));
  return RangePlan{file, size, threads, rangeSize, ranges};
}

RangesEnd ScanRanges(const RangePlan& plan, const SearchOptions& options, ResultSink& sink,
                     const MakeRangeScanner& makeScanner, const std::function<bool()>& meanwhile) {
  const auto threads = static_cast<unsigned>(std::min<std::size_t>(plan.threads, plan.ranges));
  Hub hub(plan.ranges, std::max<std::size_t>(1, plan.threads * LookaheadPerThread), threads,
          options.aheadBytes != 0 ? options.aheadBytes : AheadBytes);
  std::uint64_t delivered = 0;
  // Declared after the hub, so the threads are joined before it goes.
  Workers workers(hub, threads, plan, options, makeScanner);
  if (meanwhile && !meanwhile()) return {0, false};
  for (std::size_t k = 0; k < plan.ranges; ++k) {
    RangeState& range = hub.ranges[k];
    while (true) {
      std::unique_lock lock(hub.mutex);
      // No thread scans (none started, or none could make its scanner), so none took a range.
      if (hub.workers == 0 && hub.next == 0) {
        lock.unlock();
        return ScanAlone(plan, options, sink, makeScanner);
      }
      if (range.ready.empty() && !range.done) {
        hub.callerWaits = true;
        const bool woken = hub.toCaller.wait_for(
            lock, TickInterval, [&] { return !range.ready.empty() || range.done || hub.workers == 0; });
        hub.callerWaits = false;
        if (!woken) {
          lock.unlock();
          // The caller's progress, while the workers read.
          if (sink.Progress() == SinkReply::Stop) return {delivered, true};
          continue;
        }
        if (range.ready.empty() && !range.done) continue;  // no worker left: see above
      }
      if (range.ready.empty()) {
        if (range.error) std::rethrow_exception(range.error);
        break;
      }
      Chunk chunk = std::move(range.ready.front());
      range.ready.pop_front();
      range.readyBytes -= chunk.capacity;
      // Room for the worker of this range, once half its room is free.
      if (hub.roomWaiters > 0 && range.readyBytes <= HeadBytes / 2) hub.headRoom.notify_one();
      lock.unlock();
      if (!Deliver(chunk, sink, delivered) || sink.Progress() == SinkReply::Stop) return {delivered, true};
      lock.lock();
      hub.Recycle(std::move(chunk));
    }
    {
      std::lock_guard lock(hub.mutex);
      if (k >= hub.lastWanted.load()) return {delivered, false};  // the file ended in range k
      hub.head = k + 1;
      // The next range's chunks are no longer ahead.
      if (k + 1 < plan.ranges) hub.queuedAhead -= hub.ranges[k + 1].readyBytes;
      if (hub.startWaiters > 0) hub.toWorkers.notify_one();  // one more range may start
      if (hub.roomWaiters > 0) {
        hub.room.notify_all();
        hub.headRoom.notify_all();
      }
    }
    // The caller's progress at each range's end too: where the workers finish ranges faster
    // than a tick and find nothing, the caller never waits, and a Stop would wait for the end.
    if (sink.Progress() == SinkReply::Stop) return {delivered, true};
  }
  return {delivered, false};
}

}  // namespace velmorin
