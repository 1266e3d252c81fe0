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
#include <pthread.h>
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

// What a chunk keeps of each line beside its bytes: its length, and its offset as the gap
// from the end of the line before (from the chunk's start for the first), in one word of
// four bytes while the line is shorter than 2 MiB and the gap than 1 KiB, else in three (a
// mark and the length, the gap's two halves). A query that finds nearly every record so
// hands over little more than before the offsets (a whole offset and kind a line made
// counting one letter a quarter slower: the hand-over is the calling thread's memory traffic).
constexpr std::size_t WordSize = sizeof(std::uint32_t);
constexpr std::size_t MostEntry = 3 * WordSize;
constexpr unsigned LengthBits = 21;
constexpr unsigned GapBits = 10;
constexpr std::uint32_t LongEntry = 1u << 31;
static_assert(LengthBits + GapBits < 32);

// Lines of one range: their bytes from the front, their entries from the back, so the calling
// thread finds each line from the entries alone, not by reading the line before it (every
// line was written on another core, and a chain of such reads waited on each one in turn).
// Every line of a chunk is of one kind.
struct Chunk {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;  // a multiple of WordSize, so the entries are aligned
  std::size_t used = 0;      // bytes of lines
  std::size_t lines = 0;
  std::size_t words = 0;     // of entries, from the back
  std::uint64_t end = 0;     // one past the last line's bytes in the file (0 before the first)
  RecordKind kind = RecordKind::Exact;

  // Whether the record may join the lines held: of their kind.
  bool Joins(const FoundRecord& record) const { return lines == 0 || record.kind == kind; }
  // Bytes free for one more line, with room for its entry set aside.
  std::size_t Free() const {
    const std::size_t taken = used + words * WordSize + MostEntry;
    return capacity > taken ? capacity - taken : 0;
  }
  // Where the next line goes.
  char* Next() const { return bytes.get() + used; }
  // The record's text is at Next(): its entry goes in. Only when it Joins.
  void Add(const FoundRecord& record) {
    const std::uint64_t offset = record.offset;
    const std::uint64_t gap = offset - end;
    const auto length = static_cast<std::uint32_t>(record.text.size());
    if (length < (1u << LengthBits) && gap < (1u << GapBits)) [[likely]] {
      Put(static_cast<std::uint32_t>(gap) << LengthBits | length);
    } else {
      Put(LongEntry | length);
      Put(static_cast<std::uint32_t>(gap));
      Put(static_cast<std::uint32_t>(gap >> 32));
    }
    kind = record.kind;
    end = offset + length;
    used += length;
    ++lines;
  }
  // Reads the entry at word w on, moving w past it.
  void Entry(std::size_t& w, std::uint32_t& length, std::uint64_t& gap) const {
    const std::uint32_t first = Word(w++);
    if ((first & LongEntry) == 0) {
      length = first & ((1u << LengthBits) - 1);
      gap = first >> LengthBits;
      return;
    }
    length = first & ~LongEntry;
    gap = Word(w) | std::uint64_t{Word(w + 1)} << 32;
    w += 2;
  }
  void Clear() {
    used = lines = words = 0;
    end = 0;
  }

 private:
  void Put(std::uint32_t word) {
    std::memcpy(bytes.get() + capacity - (++words) * WordSize, &word, WordSize);
  }
  std::uint32_t Word(std::size_t w) const {
    std::uint32_t word;
    std::memcpy(&word, bytes.get() + capacity - (w + 1) * WordSize, WordSize);
    return word;
  }
};

struct RangeState {
  std::deque<Chunk> ready;
  std::size_t readyBytes = 0;  // the capacity of the chunks in ready
  bool done = false;
  std::exception_ptr error;
  // Where a read returned nothing: the file ended there (at its size, or before, cut).
  std::optional<std::uint64_t> endedAt;
  // Lines the calling thread took of it. A scan of the range gives the same lines in the same
  // order, so a range scanned again after its worker gave it back skips as many.
  std::uint64_t taken = 0;
  // Its worker could not have the memory to go on: the calling thread scans it.
  bool givenBack = false;
  // Records its scan counted once the sink answered Count, told with done: after its chunks'.
  std::uint64_t counted = 0;
};

// What the workers and the calling thread share; every field but the atomics under mutex.
struct Hub {
  Hub(std::size_t ranges, std::size_t lookahead, std::size_t workers, std::size_t ahead, const SearchHooks& hooks)
      : ranges(ranges), workers(workers), lookahead(lookahead), aheadBytes(ahead), spareBytesMax(SpareBytesFor(ahead)),
        hooks(hooks) {}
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
  // The sink answered Count: the scans count the records and hand none over.
  std::atomic<bool> counting{false};
  // By the scans, for the summary: on a line of its own, as each read adds to it while the
  // scans look at the fields above for every record.
  alignas(64) std::atomic<std::uint64_t> bytesRead{0};
  const std::size_t lookahead;
  const std::size_t aheadBytes;
  const std::size_t spareBytesMax;
  const SearchHooks& hooks;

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
  // Takes the mutex: marks range k scanned (its scan counted `counted` records, after its
  // chunks' lines), failed with error when there is one, or ended where
  // a read returned nothing (endedAt: the file's end, or before its size said, cut). Nothing
  // after the first failed or ended range is ever delivered: as in sequence, the search ends
  // where the file does, so no later range, read before the file shrank (or past a spurious
  // empty read), leaves a gap.
  void Done(std::size_t k, std::exception_ptr error, std::optional<std::uint64_t> endedAt, std::uint64_t counted) {
    std::lock_guard lock(mutex);
    RangeState& range = ranges[k];
    range.done = true;
    range.counted = counted;
    range.error = error;
    range.endedAt = endedAt;
    if (error || endedAt) {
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
  // Takes the mutex: a thread could not have the memory to scan range k on, and ends. What it
  // handed over and the calling thread did not take yet is dropped, and so are the spare
  // chunks (memory is short): the calling thread scans the range again, skipping the lines it
  // took. Called once the thread's own buffers are freed.
  void GiveBack(std::size_t k) {
    std::lock_guard lock(mutex);
    RangeState& range = ranges[k];
    if (k != head.load(std::memory_order_relaxed)) queuedAhead -= range.readyBytes;
    range.ready.clear();
    range.readyBytes = 0;
    range.givenBack = true;
    spare.clear();
    spareBytes = 0;
    --workers;
    toCaller.notify_all();
    WakeAll();  // room ahead may have come free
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
  // bytes: where the bytes it hands the scan are counted, for the summary.
  RangeSource(PositionalSource& file, std::size_t readSize, std::atomic<std::uint64_t>& bytes)
      : file_(file), readSize_(readSize), bytes_(bytes) {}

  void Reset(std::uint64_t from, std::uint64_t end) {
    pos_ = from;
    end_ = end;
    tail_ = TailRead;
    ended_ = false;
    fileEndedAt_.reset();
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
      ended_ = true;
      fileEndedAt_ = pos_;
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
    bytes_.fetch_add(got, std::memory_order_relaxed);
    // The last range ends where the file says it does, without a read that returns nothing.
    if (!ended_ && end_ == NoEnd && file_.EndsAt(pos_)) {
      ended_ = true;
      fileEndedAt_ = pos_;
    }
    return got;
  }
  bool AtEnd() const override { return ended_; }
  /// Where the file ended before the range did: a read there returned nothing (at the file's
  /// size, or before it, cut); empty when none did.
  std::optional<std::uint64_t> fileEndedAt() const { return fileEndedAt_; }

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
  std::atomic<std::uint64_t>& bytes_;
  std::uint64_t pos_ = 0;
  std::uint64_t end_ = 0;
  std::size_t tail_ = TailRead;
  bool ended_ = true;
  std::optional<std::uint64_t> fileEndedAt_;
};

// One past the first separator at or after offset: where the range starting there begins.
// Empty when none lies within a record's bound of it (the record across offset is too long, and
// the range before raises that) or before the end of the file (then endedAt is where a read
// returned nothing); empty too when the sink's Progress, asked before each read, answers Stop.
std::optional<std::uint64_t> RangeStart(PositionalSource& file, std::uint64_t offset, std::size_t maxRecordSize,
                                        ResultSink& sink, std::optional<std::uint64_t>& endedAt) {
  char buffer[StartBuffer];
  const std::uint64_t last = offset + maxRecordSize;  // a separator must come by here
  for (std::uint64_t pos = offset, size = TailRead; pos <= last; size = std::min(size * 2, StartBuffer)) {
    if (sink.Progress() == SinkReply::Stop) return std::nullopt;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, last - pos + 1));
    const std::size_t got = file.ReadAt(buffer, want, pos);
    if (got == 0) {
      endedAt = pos;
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
class RangeSink final : public ResultSink, public LineRoom {
 public:
  // taking: called before each chunk it allocates (SearchHooks::bufferTaking, bound to its worker).
  RangeSink(Hub& hub, std::function<void()> taking) : hub_(hub), taking_(std::move(taking)) {}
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
    counted_ = 0;
    OfferRoom();
  }
  // Records of the range its scan counted (Counted), not handed over.
  std::uint64_t counted() const { return counted_; }

  // Mostly the scan decodes the line in the room offered, the chunk's free bytes: it only
  // needs its entry. In line, with the rest apart, so this path saves no registers.
  SinkReply Record(const FoundRecord& record) override {
    if (InRoom(record.text) && chunk_.Joins(record)) [[likely]] {
      if (hub_.Unwanted(k_)) return SinkReply::Stop;
      chunk_.Add(record);
      OfferRoom();
      return Counting();
    }
    return Copy(record);
  }
  LineRoom* Room() override { return this; }
  void Counted(std::uint64_t records) override { counted_ += records; }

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
    return Counting();
  }

  // The range is scanned: its last lines go out, if they are still wanted.
  void Finish() { Publish(); }

 private:
  // A line too long for the room, copied into a chunk with room for it; or one of another
  // kind (never within one pass), which starts a chunk.
  [[gnu::noinline]] SinkReply Copy(const FoundRecord& record) {
    if (hub_.Unwanted(k_)) return SinkReply::Stop;
    if (!chunk_.Joins(record)) {
      const std::string line(record.text);  // its bytes may be the chunk's, which goes now
      if (!Publish()) return SinkReply::Stop;
      Take(line.size());
      std::memcpy(chunk_.Next(), line.data(), line.size());
    } else {
      const std::string_view line = record.text;
      if (chunk_.Free() < line.size()) {
        if (!Publish()) return SinkReply::Stop;
        Take(line.size());
      }
      std::memcpy(chunk_.Next(), line.data(), line.size());
    }
    chunk_.Add(record);
    OfferRoom();
    return Counting();
  }

  // Once the calling thread's sink counts, the scan counts on: its count goes with the range's end.
  SinkReply Counting() const {
    return hub_.counting.load(std::memory_order_relaxed) ? SinkReply::Count : SinkReply::GoOn;
  }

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
    Offer(free > 0 ? std::span<char>(chunk_.Next(), free) : std::span<char>());
  }

  // A chunk with room for a line of size bytes: a spare one when it is large enough.
  void Take(std::size_t size) {
    {
      std::lock_guard lock(hub_.mutex);
      chunk_ = hub_.TakeSpare(size);
      if (chunk_.bytes) return;
    }
    if (taking_) taking_();
    const std::size_t capacity = std::max(ChunkSize, (size + MostEntry + WordSize - 1) / WordSize * WordSize);
    chunk_.bytes = std::make_unique_for_overwrite<char[]>(capacity);
    chunk_.capacity = capacity;
    chunk_.Clear();
  }

  Hub& hub_;
  const std::function<void()> taking_;
  std::size_t k_ = 0;
  Chunk chunk_;
  std::uint64_t counted_ = 0;
  std::chrono::steady_clock::time_point handedOver_{};
};

// What a worker numbered worker calls before it takes a buffer of its own, if anything.
std::function<void()> TakingFor(const SearchHooks& hooks, unsigned worker) {
  if (!hooks.bufferTaking) return nullptr;
  return [&hooks, worker] { hooks.bufferTaking(worker); };
}

// One worker: its source, sink and scanner, moved from range to range.
class Worker {
 public:
  Worker(Hub& hub, unsigned number, const RangePlan& plan, const SearchOptions& options,
         const MakeRangeScanner& makeScanner)
      : hub_(hub), plan_(plan), options_(options), taking_(TakingFor(hub.hooks, number)),
        source_(*plan.source, options.readSize, hub.bytesRead), sink_(hub, taking_),
        scanner_(MakeScanner(makeScanner)) {}

  // Scans range k; its state is done at the end whatever happened, but for memory that could
  // not be had on the way: then false, and the range is the calling thread's to scan (Hub::
  // GiveBack, once this worker is gone). The scan ends early, and quietly, when the sink answers
  // Stop: the range is not wanted.
  bool ScanOne(std::size_t k) {
    std::exception_ptr error;
    std::optional<std::uint64_t> endedAt;
    try {
      sink_.Begin(k);
      const std::uint64_t nominal = k * plan_.rangeSize;
      const std::uint64_t end = k + 1 < plan_.ranges ? nominal + plan_.rangeSize : NoEnd;
      const std::optional<std::uint64_t> start =
          k == 0 ? std::optional<std::uint64_t>(0)
                 : RangeStart(*plan_.source, nominal, options_.maxRecordSize, sink_, endedAt);
      // A range whose first record starts after its end has none of its own.
      if (start && *start <= end) {
        source_.Reset(*start, end);
        // The scanner's first scan makes its matcher, a record's bound of memory.
        if (!scanned_ && taking_) taking_();
        scanned_ = true;
        scanner_->Scan(*start, *start);
        endedAt = source_.fileEndedAt();
      }
    } catch (const std::bad_alloc&) {
      return false;
    } catch (...) {
      error = std::current_exception();  // what was found before the failure still goes out
    }
    try {
      sink_.Finish();
    } catch (const std::bad_alloc&) {
      if (!error) return false;
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    hub_.Done(k, error, endedAt, sink_.counted());
    return true;
  }

 private:
  std::unique_ptr<RangeScanner> MakeScanner(const MakeRangeScanner& makeScanner) {
    if (taking_) taking_();  // its window
    return makeScanner(source_, sink_);
  }

  Hub& hub_;
  const RangePlan& plan_;
  const SearchOptions& options_;
  const std::function<void()> taking_;
  RangeSource source_;
  RangeSink sink_;
  std::unique_ptr<RangeScanner> scanner_;
  bool scanned_ = false;
};

void Work(Hub& hub, unsigned number, const RangePlan& plan, const SearchOptions& options,
          const MakeRangeScanner& makeScanner) {
  std::optional<Worker> worker;
  try {
    worker.emplace(hub, number, plan, options, makeScanner);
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
    if (!worker->ScanOne(k)) {
      // Out of memory in the range: this thread ends, as one that could not start, and its
      // memory goes before the calling thread scans the range in its place.
      worker.reset();
      hub.GiveBack(k);
      return;
    }
  }
}

// Each worker's stack. A worker's frames are few and hold little (the largest, StartBuffer
// bytes); the system's default (8 MiB a thread) is what a memory limit on the process (ulimit
// -v) runs out of first, and a thread's stack stays mapped after it ends, kept for the next.
// The sanitizers' frames are far larger: they keep the default.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t WorkerStack = 0;
#else
constexpr std::size_t WorkerStack = 1 << 20;
#endif

// What a worker thread is started with.
struct WorkStart {
  Hub& hub;
  unsigned number;
  const RangePlan& plan;
  const SearchOptions& options;
  const MakeRangeScanner& makeScanner;
};

void* RunWork(void* start) {
  const WorkStart& s = *static_cast<const WorkStart*>(start);
  Work(s.hub, s.number, s.plan, s.options, s.makeScanner);
  return nullptr;
}

// The worker threads of one search: every one is joined when this goes, however it goes.
class Workers {
 public:
  // Starts up to count threads; a thread the system will not start (too many threads for the
  // user, no memory for its stack) ends the starting, and those that started scan every range.
  Workers(Hub& hub, unsigned count, const RangePlan& plan, const SearchOptions& options,
          const MakeRangeScanner& makeScanner)
      : hub_(hub) {
    starts_.reserve(count);
    threads_.reserve(count);
    pthread_attr_t attributes;
    const bool sized = WorkerStack != 0 && ::pthread_attr_init(&attributes) == 0;
    if (sized) ::pthread_attr_setstacksize(&attributes, WorkerStack);
    for (unsigned i = 0; i < count; ++i) {
      try {
        if (hub.hooks.threadStarting) hub.hooks.threadStarting(i);
        starts_.push_back(WorkStart{hub, i, plan, options, makeScanner});
        pthread_t thread;
        if (::pthread_create(&thread, sized ? &attributes : nullptr, RunWork, &starts_.back()) != 0) {
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        threads_.push_back(thread);
      } catch (const std::system_error&) {
        NotStarted(count - i);
        break;
      } catch (const std::bad_alloc&) {
        NotStarted(count - i);
        break;
      }
    }
    if (sized) ::pthread_attr_destroy(&attributes);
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
    for (const pthread_t thread : threads_) ::pthread_join(thread, nullptr);
    threads_.clear();
  }
  Hub& hub_;
  std::vector<WorkStart> starts_;  // reserved: never moves while a thread reads its own
  std::vector<pthread_t> threads_;
};

// Hands a chunk's lines to the sink, counting them in delivered; the answer it ended at, Stop or
// Count (the lines after that one are the sink's to count), else GoOn.
SinkReply Deliver(const Chunk& chunk, ResultSink& sink, const RecordSpans* spans, std::uint64_t& delivered) {
  const char* line = chunk.bytes.get();
  std::uint64_t end = 0;
  std::size_t w = 0;
  // One record, its text and offset set for each line: the kind and the spans are the chunk's.
  FoundRecord record{{}, 0, chunk.kind, spans};
  const std::size_t lines = chunk.lines;
  std::uint64_t count = delivered;
  for (std::size_t i = 0; i < lines; ++i) {
    std::uint32_t length;
    std::uint64_t gap;
    chunk.Entry(w, length, gap);
    record.text = std::string_view(line, length);
    record.offset = end + gap;
    end = record.offset + length;
    ++count;
    if (const SinkReply reply = sink.Record(record); reply != SinkReply::GoOn) {
      delivered = count;
      return reply;
    }
    line += length;
  }
  delivered = count;
  return SinkReply::GoOn;
}

// Passes a scan's events on to the sink, counting its records and noting a Stop, after
// skipping the records already delivered of a range scanned again; the sink's line room is
// offered as this one's, but while it skips, so records are still decoded in place.
class CallerSink final : public ResultSink, public LineRoom {
 public:
  explicit CallerSink(ResultSink& sink) : sink_(sink), room_(sink.Room()) { Offer(); }
  void Skip(std::uint64_t records) {
    skip_ = records;
    Offer();
  }
  // Offered no room while it skips, so a record in the room is the sink's to take.
  SinkReply Record(const FoundRecord& record) override {
    if (skip_ > 0) {
      --skip_;
      Offer();
      return SinkReply::GoOn;
    }
    return Count(sink_.Record(record));
  }
  SinkReply Progress() override { return Note(sink_.Progress()); }
  LineRoom* Room() override { return this; }
  // Records counted by the scan: those it already delivered of the range are skipped here too.
  void Counted(std::uint64_t records) override {
    const std::uint64_t skipped = std::min(records, skip_);
    skip_ -= skipped;
    Offer();
    if (records == skipped) return;
    counted_ += records - skipped;
    sink_.Counted(records - skipped);
  }
  std::uint64_t delivered() const { return delivered_; }
  std::uint64_t counted() const { return counted_; }
  bool stopped() const { return stopped_; }

 private:
  void Offer() { LineRoom::Offer(skip_ > 0 || room_ == nullptr ? std::span<char>() : room_->room()); }
  SinkReply Count(SinkReply reply) {
    ++delivered_;
    return Note(reply);
  }
  SinkReply Note(SinkReply reply) {
    Offer();
    stopped_ = stopped_ || reply == SinkReply::Stop;
    return reply;
  }
  ResultSink& sink_;
  LineRoom* const room_;  // the sink's own, if it offers one
  std::uint64_t skip_ = 0;
  std::uint64_t delivered_ = 0;
  std::uint64_t counted_ = 0;
  bool stopped_ = false;
};

// The calling thread's own scan of what no worker scans: the whole file when no thread could
// scan, else a range whose worker gave it back, or every range from one no worker took; it
// reports straight to the sink. Its buffers are made at its first scan.
class CallerScan {
 public:
  CallerScan(const RangePlan& plan, const SearchOptions& options, ResultSink& sink, const MakeRangeScanner& makeScanner,
             std::atomic<std::uint64_t>& bytes)
      : plan_(plan), options_(options), makeScanner_(makeScanner), source_(*plan.source, options.readSize, bytes),
        sink_(sink) {}

  // Scans range k, skipping its first skip records, to its end, or to the file's when toEnd;
  // raises what the scan raises. Where a read returned nothing, if one did. Once Ready.
  std::optional<std::uint64_t> Scan(std::size_t k, std::uint64_t skip, bool toEnd) {
    sink_.Skip(skip);
    std::optional<std::uint64_t> endedAt;
    const std::uint64_t nominal = k * plan_.rangeSize;
    const std::uint64_t end = !toEnd && k + 1 < plan_.ranges ? nominal + plan_.rangeSize : NoEnd;
    const std::optional<std::uint64_t> start =
        k == 0 ? std::optional<std::uint64_t>(0)
               : RangeStart(*plan_.source, nominal, options_.maxRecordSize, sink_, endedAt);
    if (!start || *start > end) return endedAt;
    source_.Reset(*start, end);
    scanner_->Scan(*start, *start);
    return source_.fileEndedAt();
  }
  // Makes its buffers, before its first scan; false when they cannot be had (and then none
  // is kept).
  bool Ready() {
    if (scanner_) return true;
    try {
      scanner_ = makeScanner_(source_, sink_);
      scanner_->Prepare();
      return true;
    } catch (const std::bad_alloc&) {
      scanner_.reset();
      return false;
    }
  }
  std::uint64_t delivered() const { return sink_.delivered(); }
  std::uint64_t counted() const { return sink_.counted(); }
  bool stopped() const { return sink_.stopped(); }

 private:
  const RangePlan& plan_;
  const SearchOptions& options_;
  const MakeRangeScanner& makeScanner_;
  RangeSource source_;
  CallerSink sink_;
  std::unique_ptr<RangeScanner> scanner_;
};

// Where a search that read to endedAt ended, told as its end: cut when that lies before the size.
std::optional<std::uint64_t> CutAt(const RangePlan& plan, std::optional<std::uint64_t> endedAt) {
  return endedAt && *endedAt < plan.size ? endedAt : std::nullopt;
}

}  // namespace

std::optional<RangePlan> PlanRanges(ByteSource& source, const SearchOptions& options, bool callerHandsLines) {
  PositionalSource* const file = source.Positional();
  if (file == nullptr) return std::nullopt;
  const std::uint64_t size = file->SizeHint();
  if (size < options.parallelFrom) return std::nullopt;
  const unsigned threads = options.threads != 0 ? options.threads : SearchThreadsFor(size, UsableCores(), callerHandsLines);
  if (threads == 0) return std::nullopt;
  const std::uint64_t rangeSize =
      options.rangeSize != 0
          ? options.rangeSize
          : std::clamp<std::uint64_t>(size / (std::uint64_t{threads} * RangesPerThread), MinRange, MaxRange);
  const auto ranges = static_cast<std::size_t>(std::max<std::uint64_t>(1, (size + rangeSize - 1) / rangeSize));
  return RangePlan{file, size, threads, rangeSize, ranges};
}

RangesEnd ScanRanges(const RangePlan& plan, const SearchOptions& options, ResultSink& sink,
                     const MakeRangeScanner& makeScanner, const std::function<bool()>& meanwhile,
                     const SearchHooks& hooks, const RecordSpans* spans, RecordsTo to) {
  ResultSink& records = to.records != nullptr ? *to.records : sink;
  const auto threads = static_cast<unsigned>(std::min<std::size_t>(plan.threads, plan.ranges));
  // On the heap: its byte count sits on a cache line of its own, and an over-aligned local is
  // not aligned where a stack frame may not be (the sanitizers' frames that outlive a return).
  const auto owned = std::make_unique<Hub>(plan.ranges, std::max<std::size_t>(1, plan.threads * LookaheadPerThread),
                                           threads, options.aheadBytes != 0 ? options.aheadBytes : AheadBytes, hooks);
  Hub& hub = *owned;
  std::uint64_t delivered = 0, counted = 0;
  CallerScan caller(plan, options, sink, makeScanner, hub.bytesRead);
  const auto end = [&](bool stopped, std::optional<std::uint64_t> cutAt) {
    return RangesEnd{delivered + caller.delivered(), counted + caller.counted(), stopped, cutAt, hub.bytesRead.load()};
  };
  // Records counted, not delivered, go to the sink as a number, in file order.
  const auto tell = [&](std::uint64_t records) {
    if (records == 0) return;
    counted += records;
    sink.Counted(records);
  };
  // Declared after the hub, so the threads are joined before it goes.
  std::optional<Workers> workers(std::in_place, hub, threads, plan, options, makeScanner);
  if (meanwhile) {
    bool alone = false;
    try {
      if (!meanwhile()) return end(false, std::nullopt);
    } catch (const std::bad_alloc&) {
      // The workers' buffers took the memory this thread needed for what they wait on: they
      // go, and their memory with them, and this thread scans alone.
      workers.reset();
      if (!meanwhile()) return end(false, std::nullopt);
      alone = true;
    }
    // A stop told meanwhile ends the search before the scan waits on any read.
    if (sink.Progress() == SinkReply::Stop) return end(true, std::nullopt);
    if (alone) {
      if (!caller.Ready()) throw std::bad_alloc();
      const std::optional<std::uint64_t> endedAt = caller.Scan(0, 0, true);
      return end(caller.stopped(), caller.stopped() ? std::nullopt : CutAt(plan, endedAt));
    }
  }
  for (std::size_t k = 0; k < plan.ranges; ++k) {
    RangeState& range = hub.ranges[k];
    while (true) {
      std::unique_lock lock(hub.mutex);
      // No thread scans this range: its worker gave it back, or none is left to take it (none
      // started, none could make its scanner, or every one gave up). This thread scans it, and
      // every range after it when none of those was taken either.
      if (range.givenBack || (hub.workers == 0 && hub.next <= k)) {
        bool toEnd = hub.workers == 0 && hub.next <= k + 1;
        const std::uint64_t skip = range.taken;
        lock.unlock();
        if (!caller.Ready()) {
          // No memory for it beside the threads left: they go, and their memory with them,
          // and this thread scans on alone to the end.
          workers.reset();
          if (!caller.Ready()) throw std::bad_alloc();
          toEnd = true;
        }
        const std::optional<std::uint64_t> endedAt = caller.Scan(k, skip, toEnd);
        if (caller.stopped()) return end(true, std::nullopt);
        if (toEnd || endedAt) return end(false, CutAt(plan, endedAt));  // the end, or the file ended in range k
        break;
      }
      if (range.ready.empty() && !range.done) {
        hub.callerWaits = true;
        const bool woken = hub.toCaller.wait_for(lock, TickInterval, [&] {
          return !range.ready.empty() || range.done || range.givenBack || hub.workers == 0;
        });
        hub.callerWaits = false;
        if (!woken) {
          lock.unlock();
          // The caller's progress, while the workers read.
          if (sink.Progress() == SinkReply::Stop) return end(true, std::nullopt);
          continue;
        }
        if (range.ready.empty() && !range.done) continue;  // given back, or no worker left: see above
      }
      if (range.ready.empty()) {
        const std::exception_ptr error = range.error;
        const std::uint64_t rangeCounted = range.counted;
        lock.unlock();
        tell(rangeCounted);  // the records of its blocks before an error too, as delivered ones
        if (error) std::rethrow_exception(error);
        break;
      }
      Chunk chunk = std::move(range.ready.front());
      range.ready.pop_front();
      range.readyBytes -= chunk.capacity;
      range.taken += chunk.lines;
      // Room for the worker of this range, once half its room is free.
      if (hub.roomWaiters > 0 && range.readyBytes <= HeadBytes / 2) hub.headRoom.notify_one();
      lock.unlock();
      // Once the sink counts, a chunk's lines (handed over before the workers heard) are counted.
      const std::uint64_t before = delivered;
      if (to.counts != nullptr && *to.counts) hub.counting = true;  // the sink counts: no line goes to it
      const SinkReply reply = hub.counting.load() ? SinkReply::Count : Deliver(chunk, records, spans, delivered);
      if (reply == SinkReply::Stop) return end(true, std::nullopt);
      if (reply == SinkReply::Count) {
        hub.counting = true;
        if (to.counts != nullptr) *to.counts = true;  // and the wrapper counts what still comes
        tell(chunk.lines - (delivered - before));
      }
      if (sink.Progress() == SinkReply::Stop) return end(true, std::nullopt);
      lock.lock();
      hub.Recycle(std::move(chunk));
    }
    {
      std::lock_guard lock(hub.mutex);
      // The file ended in range k: at its end, or before it (cut).
      if (k >= hub.lastWanted.load()) return end(false, CutAt(plan, range.endedAt));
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
    if (sink.Progress() == SinkReply::Stop) return end(true, std::nullopt);
  }
  return end(false, std::nullopt);
}

}  // namespace velmorin
