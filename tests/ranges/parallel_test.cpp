// The search in ranges on several threads, as its caller sees it: a stop or a throw at any
// record ends it with nothing more delivered and every thread joined; the sink hears
// everything on the calling thread, ticks included while the workers read; reads fail as in
// sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "directory/base/error.h"
#include "directory/search.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using Lines = std::vector<std::string>;
using testing::InRanges;
using testing::OracleSearch;

// Threads of this process.
int ThreadCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
    ::closedir(dir);
  }
  return count;
}

// The thread count once it is back to expected, or after a second: a joined thread may stay
// listed a moment, until the kernel has released it.
int ThreadCountSettled(int expected) {
  int count = ThreadCount();
  for (int i = 0; i < 1000 && count != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = ThreadCount();
  }
  return count;
}

Lines Entries() {
  Lines entries;
  for (int i = 0; i < 40; ++i)
    entries.push_back(std::to_string(500 + i) + (i % 4 ? " AB" : " CD") + std::string(i % 9, 'Q'));
  return entries;
}

// The threads of this process between searches, once a search in ranges has run: a
// sanitizer's runtime starts a thread of its own with the first thread, and joined workers may
// stay listed a moment, so the fewest seen over a while.
int ThreadsBetweenSearches(const std::string& bytes) {
  testing::ShapedSource warm(bytes);
  Lines lines;
  testing::SearchInto("ab", warm, lines, InRanges(3, 50, 4, 4));
  int count = ThreadCount();
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = std::min(count, ThreadCount());
  }
  return count;
}

// What the sink throws, so it cannot be taken for an error of the search.
struct SinkQuit : std::runtime_error {
  SinkQuit() : std::runtime_error("quit") {}
};

// Stops or throws at one record, and fails the test if it hears anything after that.
class EndingSink final : public ResultSink {
 public:
  EndingSink(std::size_t endAt, bool throws) : endAt_(endAt), throws_(throws) {}
  SinkReply Record(const FoundRecord& found) override {
    const std::string_view line = found.text;
    EXPECT_FALSE(ended_) << "a record after the end";
    EXPECT_EQ(std::this_thread::get_id(), caller_);
    lines.emplace_back(line);
    if (lines.size() < endAt_) return SinkReply::GoOn;
    ended_ = true;
    if (throws_) throw SinkQuit();
    return SinkReply::Stop;
  }
  SinkReply Progress() override {
    EXPECT_FALSE(ended_) << "a tick after the end";
    EXPECT_EQ(std::this_thread::get_id(), caller_);
    return SinkReply::GoOn;
  }
  Lines lines;

 private:
  const std::size_t endAt_;
  const bool throws_;
  bool ended_ = false;
  const std::thread::id caller_ = std::this_thread::get_id();
};

// A stop and a throw at every record of a small file, on several threads with tiny ranges:
// the records before it, in order, nothing after; every thread joined, the file closed.
TEST(Ranges, StopOrThrowAtEveryRecordEndsTheSearchThere) {
  testing::TempDir dir;
  const std::string path = dir / "velmorin.tel";
  const std::string bytes = testing::StoredFile(Entries());
  testing::WriteFile(path, bytes);
  const Lines all = OracleSearch("AB", bytes);
  ASSERT_EQ(all.size(), 30u);
  // One search first: a sanitizer's runtime starts a thread of its own with the first thread.
  EXPECT_EQ(testing::Collect("ab", path, InRanges(2, 9, 5, 11)), all);
  const int threads = ThreadCount(), descriptors = testing::OpenDescriptorCount();
  for (const unsigned t : {2u, 3u, 8u}) {
    for (const std::uint64_t range : {1u, 9u, 64u}) {
      const SearchOptions options = InRanges(t, range, 5, 11);
      for (std::size_t at = 1; at <= all.size(); ++at) {
        for (const bool throws : {false, true}) {
          EndingSink sink(at, throws);
          const std::string label = std::to_string(t) + " threads, range " + std::to_string(range) + ", at " +
                                    std::to_string(at) + (throws ? ", throws" : ", stops");
          if (throws) {
            EXPECT_THROW(SearchDirectory("ab", path, sink, options), SinkQuit) << label;
          } else {
            EXPECT_NO_THROW(SearchDirectory("ab", path, sink, options)) << label;
          }
          ASSERT_EQ(sink.lines, Lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at))) << label;
          ASSERT_EQ(ThreadCountSettled(threads), threads) << label;
          ASSERT_EQ(testing::OpenDescriptorCount(), descriptors) << label;
        }
      }
    }
  }
}

// Reads slow enough that the calling thread waits on the workers: it still ticks the sink,
// on its own thread, and takes every record there, in order.
TEST(Ranges, TheCallingThreadTicksWhileTheWorkersRead) {
  // Every read of the workers waits until the calling thread has ticked twice: once before the
  // first read, and once while it waits for them (its own reads of the file's start go
  // through). So the test depends on no timing; without the tick while waiting, the workers
  // would wait out the ten seconds.
  std::atomic<int> ticks = 0;
  const std::thread::id caller = std::this_thread::get_id();
  const std::string bytes = testing::StoredFile(Entries());
  testing::ShapedSource source(bytes, {.beforeRead = [&](std::size_t) {
                                 if (std::this_thread::get_id() != caller) {
                                   const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                                   while (ticks.load() < 2 && std::chrono::steady_clock::now() < until) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                   }
                                 }
                               }});
  struct Watch final : ResultSink {
    explicit Watch(std::atomic<int>& ticks) : ticks(ticks) {}
    SinkReply Record(const FoundRecord& found) override {
      const std::string_view line = found.text;
      EXPECT_EQ(std::this_thread::get_id(), caller);
      lines.emplace_back(line);
      return SinkReply::GoOn;
    }
    SinkReply Progress() override {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      ticksBeforeFirst += lines.empty();
      ++ticks;
      return SinkReply::GoOn;
    }
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int>& ticks;
    Lines lines;
    int ticksBeforeFirst = 0;
  } sink(ticks);
  SearchSource("ab", source, "velmorin.tel", sink, InRanges(4, 200, 16, 16));
  EXPECT_EQ(sink.lines, OracleSearch("AB", bytes));
  EXPECT_GE(sink.ticksBeforeFirst, 2);  // the tick before the first read, and one while waiting
}

// A tick that answers Stop ends the search quietly, and one that throws fails it with that
// exception, as a record's answer does: while the workers still read, they stop at their next
// read (so few reads come after the end), every thread is joined, and nothing is delivered
// after the end.
TEST(Ranges, ATickThatStopsOrThrowsEndsTheSearch) {
  const std::string bytes = testing::StoredFile(Entries());
  const int before = ThreadsBetweenSearches(bytes);
  // Reads of one byte a millisecond keep the workers busy past the end.
  std::atomic<int> reads = 0;
  const testing::ReadShape slowReads{.chunk = 1, .beforeRead = [&reads](std::size_t) {
                                       ++reads;
                                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     }};
  const unsigned threads = 3;
  const std::uint64_t RangeSize = 150;  // one range each, far longer than the margin below
  ASSERT_LT(bytes.size(), threads * RangeSize);
  for (const bool throws : {false, true}) {
    for (int endAt = 1; endAt <= 3; ++endAt) {
      const std::string label = "tick " + std::to_string(endAt) + (throws ? " throws" : " stops");
      reads = 0;
      testing::ShapedSource slow(bytes, slowReads);
      struct Ticker final : ResultSink {
        Ticker(int at, bool throws, const std::atomic<int>& reads) : at(at), throws(throws), reads(reads) {}
        SinkReply Record(const FoundRecord& found) override {
          const std::string_view line = found.text;
          EXPECT_LT(ticks, at) << "a record after the end";
          lines.emplace_back(line);
          return SinkReply::GoOn;
        }
        SinkReply Progress() override {
          EXPECT_LT(ticks, at) << "a tick after the end";
          if (++ticks < at) return SinkReply::GoOn;
          readsAtEnd = reads.load();
          if (throws) throw SinkQuit();
          return SinkReply::Stop;
        }
        const int at;
        const bool throws;
        const std::atomic<int>& reads;
        int ticks = 0, readsAtEnd = 0;
        Lines lines;
      } sink(endAt, throws, reads);
      if (throws) {
        EXPECT_THROW(SearchSource("ab", slow, "velmorin.tel", sink, InRanges(threads, RangeSize, 4, 4)), SinkQuit)
            << label;
      } else {
        EXPECT_NO_THROW(SearchSource("ab", slow, "velmorin.tel", sink, InRanges(threads, RangeSize, 4, 4))) << label;
      }
      EXPECT_EQ(sink.ticks, endAt) << label;
      const Lines all = OracleSearch("AB", bytes);
      ASSERT_LE(sink.lines.size(), all.size()) << label;
      EXPECT_TRUE(std::equal(sink.lines.begin(), sink.lines.end(), all.begin())) << label;
      EXPECT_EQ(ThreadCountSettled(before), before) << label;
      // The first tick comes before any read. After a later one each worker finishes the read
      // it is in and stops at its next one, where reading on through its range (one each)
      // would read the rest of the file; the margin is for a calling thread held up.
      if (endAt == 1) {
        EXPECT_EQ(reads, 0) << label;
      }
      EXPECT_LE(reads - sink.readsAtEnd, 40) << label;
    }
  }
}

// A failing read in one range: every record before the failure's block, none after it, the
// same error, whichever threads and ranges; and an error of a later range never hides the
// records of an earlier one.
TEST(Ranges, AReadFailureEndsTheSearchAsInSequence) {
  const std::string bytes = testing::StoredFile(Entries());
  for (const unsigned t : {1u, 2u, 5u, 8u}) {
    for (std::size_t failAt = 0; failAt < bytes.size(); failAt += 3) {
      const SearchOptions options = InRanges(t, 1 + failAt % 23, 6, 10);
      testing::ShapedSource source(bytes, {.failAt = failAt, .code = EIO});
      Lines lines;
      try {
        testing::SearchInto("ab", source, lines, options);
        ADD_FAILURE() << "no error at " << failAt;
      } catch (const DirectoryError& e) {
        EXPECT_EQ(e.code(), EIO);
        EXPECT_STREQ(e.what(), "Read error");
      }
      const Lines surely = OracleSearch("AB", std::string_view(bytes).substr(0, failAt / 6 * 6));
      const Lines perhaps = OracleSearch("AB", std::string_view(bytes).substr(0, failAt));
      ASSERT_GE(lines.size(), surely.size()) << t << " threads, fail at " << failAt;
      ASSERT_LE(lines.size(), perhaps.size()) << t << " threads, fail at " << failAt;
      ASSERT_TRUE(std::equal(lines.begin(), lines.end(), perhaps.begin())) << t << " threads, fail at " << failAt;
    }
  }
}

// A record too long, and a read that fails after its first byte past the bound: a range may
// end inside the block holding that byte, yet it gives the error the scan in sequence gives
// (the read error while that block cannot be read whole), with every record before it.
TEST(Ranges, AnOverlongRecordBeforeAReadFailureEndsTheSearchAsInSequence) {
  const std::string head = testing::StoredFile({"AB 1", "AB 2", "CD 3"});
  // Bytes 15 to 28, its separator at 29: its byte past the bound (27) and its end in one block.
  const std::string bytes = head + testing::StoredFile({std::string(11, 'Q') + " AB", "AB 4", "AB 5", "AB 6"});
  const auto outcome = [&](std::size_t failAt, const SearchOptions& options) {
    testing::ShapedSource source(bytes, {.failAt = failAt, .code = EIO});
    Lines lines;
    try {
      testing::SearchInto("ab", source, lines, options);
    } catch (const DirectoryError& e) {
      return std::pair(lines, e.code());
    }
    return std::pair(lines, 0);
  };
  for (std::size_t failAt = head.size(); failAt <= bytes.size(); ++failAt) {
    SearchOptions sequential = InRanges(1, 1, 16, 16, 12);
    sequential.parallelFrom = UINT64_MAX;
    const auto [inSequence, code] = outcome(failAt, sequential);
    for (const unsigned t : {1u, 3u}) {
      for (const std::uint64_t rangeSize : {1u, 5u, 9u, 13u, 20u, 28u}) {
        const auto [lines, rangeCode] = outcome(failAt, InRanges(t, rangeSize, 16, 16, 12));
        const std::string label =
            std::to_string(t) + " threads, range " + std::to_string(rangeSize) + ", fail at " + std::to_string(failAt);
        EXPECT_EQ(rangeCode, code) << label;
        // Records of a block cut by the failure may come or not; those of whole blocks come.
        const Lines before = OracleSearch("AB", head);
        EXPECT_GE(lines.size(), inSequence.size()) << label;
        EXPECT_TRUE(lines.size() <= before.size() && std::equal(lines.begin(), lines.end(), before.begin())) << label;
      }
    }
  }
}

// Lines about as long as the 128 KiB in which the workers hand lines over, and longer, among
// short ones: each arrives whole, in order, wherever the hand-over's room runs out.
TEST(Ranges, LinesAroundAndBeyondAHandOverChunkArriveWhole) {
  Lines entries;
  for (const std::size_t size : {131'064u, 131'068u, 131'072u, 131'073u, 300'000u, 5u, 131'000u, 131'070u}) {
    entries.push_back("AB" + std::string(size - 2, static_cast<char>('a' + entries.size())));
    for (int i = 0; i < 50; ++i) entries.push_back("AB " + std::to_string(i) + std::string(i * 97 % 3000, 'x'));
  }
  const std::string bytes = testing::StoredFile(entries);
  for (const unsigned t : {1u, 3u}) {
    testing::ShapedSource source(bytes);
    Lines lines;
    testing::SearchInto("ab", source, lines, InRanges(t, 100'000, 5000, 1 << 16));
    EXPECT_EQ(lines, OracleSearch("AB", bytes)) << t << " threads";
  }
}

// What decides the way: a small file, or a source that cannot read at offsets, goes in
// sequence whatever the threads; a large one in ranges.
TEST(Ranges, SmallFilesAndPipesGoInSequence) {
  const std::string bytes = testing::StoredFile(Entries());
  SearchOptions options = InRanges(4, 16, 8, 8);
  options.shift = CodecShift;  // so nothing is read at offsets to tell it
  options.parallelFrom = bytes.size() + 1;
  testing::ShapedSource small(bytes);
  Lines lines;
  testing::SearchInto("ab", small, lines, options);
  EXPECT_EQ(small.readsAt(), 0u);
  EXPECT_EQ(lines, OracleSearch("AB", bytes));
  options.parallelFrom = bytes.size();
  testing::ShapedSource large(bytes);
  lines.clear();
  testing::SearchInto("ab", large, lines, options);
  EXPECT_GT(large.readsAt(), 0u);
  EXPECT_EQ(lines, OracleSearch("AB", bytes));
}

// Threads the system will not start: at the first (none starts, so the calling thread scans in
// sequence), a middle or the last one (those that started scan every range). The answer is the
// scan in sequence's, nothing aborts, and every thread that started is joined.
TEST(Ranges, ThreadsThatCannotStartLeaveTheAnswerWhole) {
  const std::string bytes = testing::StoredFile(Entries());
  testing::ShapedSource plain(bytes);
  Lines inSequence;
  testing::SearchInto("ab", plain, inSequence, testing::InSequence());
  ASSERT_EQ(inSequence, OracleSearch("AB", bytes));
  const int before = ThreadsBetweenSearches(bytes);
  for (const unsigned threads : {1u, 4u, 8u}) {
    for (const std::uint64_t range : {1u, 9u, 64u}) {
      // No more threads than ranges are started.
      const auto count = static_cast<unsigned>(std::min<std::size_t>(threads, (bytes.size() + range - 1) / range));
      for (const unsigned failAt : {0u, count / 2, count - 1}) {
        const std::string label = std::to_string(count) + " threads, thread " + std::to_string(failAt) +
                                  " fails, range " + std::to_string(range);
        const SearchOptions options = InRanges(count, range, 5, 11);
        unsigned asked = 0;
        SearchHooks hooks;
        hooks.threadStarting = [&](unsigned thread) {
          EXPECT_EQ(thread, asked++) << label;
          if (thread == failAt) throw std::system_error(EAGAIN, std::generic_category(), "thread");
        };
        testing::ShapedSource source(bytes);
        Lines lines;
        ASSERT_NO_THROW(testing::SearchInto("ab", source, lines, options, hooks)) << label;
        EXPECT_EQ(lines, inSequence) << label;
        EXPECT_EQ(asked, failAt + 1) << label;     // no thread is tried after one failed
        EXPECT_GT(source.readsAt(), 0u) << label;  // still read at offsets, as in ranges
        ASSERT_EQ(ThreadCountSettled(before), before) << label;
      }
    }
  }
  // A sink that stops, in the scan on the calling thread: quietly, at that record.
  const SearchOptions options = InRanges(4, 9, 5, 11);
  SearchHooks hooks;
  hooks.threadStarting = [](unsigned) { throw std::system_error(EAGAIN, std::generic_category(), "thread"); };
  for (std::size_t at = 1; at <= inSequence.size(); at += 7) {
    EndingSink sink(at, false);
    testing::ShapedSource source(bytes);
    EXPECT_NO_THROW(SearchSource("ab", source, "velmorin.tel", sink, options, hooks));
    EXPECT_EQ(sink.lines, Lines(inSequence.begin(), inSequence.begin() + static_cast<std::ptrdiff_t>(at)));
  }
}

// The same through the system's own limit on a user's threads, in a child process: the limit
// makes every thread fail to start. Root is not held to that limit.
TEST(Ranges, AThreadLimitLeavesTheAnswerWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "as root the limit on a user's threads (RLIMIT_NPROC) is not enforced";
  const std::string bytes = testing::StoredFile(Entries());
  const Lines expected = OracleSearch("AB", bytes);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit one{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(3);
    try {
      std::thread probe([] {});
      probe.join();
      ::_exit(77);  // threads still start: the limit does not hold for this user
    } catch (const std::system_error&) {
    }
    try {
      testing::ShapedSource source(bytes);
      Lines lines;
      testing::SearchInto("ab", source, lines, InRanges(4, 9, 5, 11));
      ::_exit(lines == expected ? 0 : 1);
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "threads start whatever the limit (a capability holds)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a wrong answer, 2: an error, 3: no limit set";
}

// Where each range's first record starts: one past the first separator at or after its nominal start.
std::vector<std::size_t> RangeStarts(std::string_view bytes, std::size_t rangeSize) {
  std::vector<std::size_t> starts{0};
  for (std::size_t nominal = rangeSize; nominal < bytes.size(); nominal += rangeSize) {
    const std::size_t sep = bytes.find('\0', nominal);
    starts.push_back(sep == bytes.npos ? bytes.size() : sep + 1);
  }
  return starts;
}

Lines ManyEntries() {
  Lines entries;
  for (int i = 0; i < 150; ++i) entries.push_back(std::to_string(100 + i) + (i % 3 ? " AB" : " CD"));
  return entries;
}

// The file shrinks to end while the search reads: the ranges after the one it ends in were read
// before (so their records are held), the one it ends in after. The search gives what the scan
// in sequence gives over the bytes left: every record before the end, none after it, no gap.
// The reads are ordered by offset, so the test waits on no timing: reads of the range the end
// falls in wait until a read halfway into the next range has shrunk the file.
TEST(Ranges, AFileThatShrinksDuringTheSearchEndsWhereTheScanInSequenceEnds) {
  const std::string bytes = testing::StoredFile(ManyEntries());
  constexpr std::size_t RangeSize = 64;
  const std::vector<std::size_t> starts = RangeStarts(bytes, RangeSize);
  std::vector<std::size_t> ends;  // at every range edge, nominal and real, and a byte either side
  for (std::size_t k = 1; k < starts.size(); ++k) {
    for (const std::size_t edge : {k * RangeSize, starts[k]}) {
      for (const std::size_t end : {edge - 1, edge, edge + 1}) ends.push_back(end);
    }
  }
  for (const unsigned threads : {3u, 8u}) {
    for (const std::size_t end : ends) {
      const std::size_t in = end / RangeSize;  // the range the end falls in
      if (in == 0 || in + 2 >= starts.size()) continue;
      const std::string label = std::to_string(threads) + " threads, the file ends at " + std::to_string(end);
      testing::ShapedSource sequential(bytes, {.endsAt = [&](std::size_t) { return end; }});
      Lines inSequence;
      testing::SearchInto("ab", sequential, inSequence, testing::InSequence());
      ASSERT_EQ(inSequence, OracleSearch("AB", std::string_view(bytes).substr(0, end))) << label;

      const std::size_t from = in * RangeSize, to = from + RangeSize, shrinkAt = to + RangeSize / 2;
      std::atomic<bool> shrunk = false;
      testing::ShapedSource shrinking(bytes, {
                                                 .beforeRead =
                                                     [&](std::size_t offset) {
                                                       if (offset >= shrinkAt) shrunk = true;
                                                       if (offset < from || offset >= to) return;
                                                       const auto until =
                                                           std::chrono::steady_clock::now() + std::chrono::seconds(10);
                                                       while (!shrunk && std::chrono::steady_clock::now() < until) {
                                                         std::this_thread::sleep_for(std::chrono::microseconds(100));
                                                       }
                                                     },
                                                 .endsAt = [&](std::size_t) { return shrunk ? end : bytes.size(); },
                                             });
      Lines lines;
      testing::SearchInto("ab", shrinking, lines, InRanges(threads, RangeSize, 4, 8));
      EXPECT_TRUE(shrunk) << label;
      EXPECT_EQ(lines, inSequence) << label;
    }
  }
}

// One read that returns nothing too early, anywhere: the search ends there, as in sequence, with
// every record before it and none after it. On one thread the reads come in file order, so the
// answer is exact; on several, the range before may have read the record across that place
// whole, and it may come too. From 0, it is the first read, of the file's head, before any
// range: nothing is found.
TEST(Ranges, AnEmptyReadTooEarlyEndsTheSearchAsInSequence) {
  const std::string bytes = testing::StoredFile(ManyEntries());
  const Lines all = OracleSearch("AB", bytes);
  for (std::size_t from = 0; from < bytes.size(); ++from) {
    testing::ShapedSource sequential(bytes, {.emptyReadFrom = from});
    SearchOptions options = testing::InSequence();
    options.blockSize = 4;
    options.readSize = 8;
    Lines inSequence;
    testing::SearchInto("ab", sequential, inSequence, options);
    // No read may begin there before the end: then nothing is emptied.
    ASSERT_EQ(inSequence,
              OracleSearch("AB", std::string_view(bytes).substr(0, sequential.emptiedAt().value_or(SIZE_MAX))));
    for (const unsigned threads : {1u, 3u}) {
      for (const std::uint64_t range : {7u, 64u}) {
        const std::string label = std::to_string(threads) + " threads, range " + std::to_string(range) +
                                  ", empty from " + std::to_string(from);
        testing::ShapedSource source(bytes, {.emptyReadFrom = from});
        Lines lines;
        testing::SearchInto("ab", source, lines, InRanges(threads, range, 4, 8));
        const std::size_t at = source.emptiedAt().value_or(bytes.size());
        const Lines before = OracleSearch("AB", std::string_view(bytes).substr(0, at));
        if (threads == 1) {
          ASSERT_EQ(lines, before) << label;
          continue;
        }
        const std::size_t sep = bytes.find('\0', at);
        const std::size_t recordEnd = sep == bytes.npos ? bytes.size() : sep + 1;
        const Lines across = OracleSearch("AB", std::string_view(bytes).substr(0, recordEnd));
        ASSERT_TRUE(lines.size() >= before.size() && lines.size() <= across.size()) << label;
        ASSERT_TRUE(std::equal(lines.begin(), lines.end(), all.begin())) << label;
      }
    }
  }
}

}  // namespace
}  // namespace velmorin

namespace velmorin {
namespace {

// A thread that cannot have the memory for one of its buffers (its window, its matcher, a
// chunk of lines: SearchHooks::bufferTaking throws for it) ends, and the search goes on with
// the threads that can, down to the calling thread alone: the answer is the oracle's, whichever
// worker fails at whichever buffer, mid-range too (a range's lines fill several chunks, so
// some of them were delivered before the chunk that failed), and when every worker fails.
TEST(Ranges, ABufferThatCannotBeHadLeavesFewerThreadsAndTheAnswerWhole) {
  const std::string bytes = testing::StoredFile(testing::Demo(30000));
  const Lines expected = OracleSearch("4", bytes);
  constexpr unsigned Threads = 3;
  const unsigned all = Threads;  // fails every worker
  // The sink takes every line, none (it counts from the start), or a third and counts the rest:
  // a range scanned again on the calling thread neither delivers nor counts twice what its
  // worker handed over.
  for (const std::size_t taking : {SIZE_MAX, std::size_t{0}, expected.size() / 3})
    for (const unsigned failing : {0u, 1u, 2u, all}) {
      for (const int at : {0, 1, 2, 3, 6}) {
        const std::string label = (failing == all ? std::string("every worker") : "worker " + std::to_string(failing)) +
                                  ", buffer " + std::to_string(at) + ", taking " + std::to_string(taking);
        std::atomic<int> calls[Threads] = {};
        std::atomic<int> thrown = 0;
        const SearchOptions options = InRanges(Threads, 128 << 10, BlockSize, 64 << 10);
        SearchHooks hooks;
        hooks.bufferTaking = [&](unsigned worker) {
          ASSERT_LT(worker, Threads);
          if ((failing == all || worker == failing) && calls[worker]++ == at) {
            ++thrown;
            throw std::bad_alloc();
          }
        };
        testing::ShapedSource source(bytes);
        testing::Tally tally;
        if (taking == SIZE_MAX) {
          ASSERT_NO_THROW(testing::SearchInto("4", source, tally.lines, options, hooks)) << label;
        } else {
          ASSERT_NO_THROW(testing::CountInto(tally, taking, "4", source, options, hooks)) << label;
        }
        // Every worker that started takes its window: that one is always asked for.
        if (at == 0) {
          EXPECT_GE(thrown.load(), 1) << label;
        }
        const std::size_t taken = std::min(taking, expected.size());
        ASSERT_EQ(tally.lines.size(), taken) << label;
        EXPECT_TRUE(std::equal(tally.lines.begin(), tally.lines.end(), expected.begin())) << label;
        EXPECT_EQ(tally.counted, expected.size() - taken) << label;
        EXPECT_FALSE(tally.wrongCall) << label;
      }
    }
}

// A range given back after the calling thread took some of its lines and the sink switched to
// counting: the calling thread's scan of it counts from its start, and what it had taken is
// not counted again. The worker's second chunk of lines cannot be had, and it asks for it only
// once the sink has counted. Whether it asks at all depends on timing (a chunk handed over
// half full at a progress comes back as a spare before the worker needs another), so the
// search runs until it did, and every run must count right.
TEST(Ranges, ARangeGivenBackAfterTheSinkBeganCountingIsCountedOnce) {
  const std::string bytes = testing::StoredFile(testing::Demo(30000));
  const Lines expected = OracleSearch("4", bytes);
  struct TakesOne final : ResultSink {
    SinkReply Record(const FoundRecord& record) override {
      lines.emplace_back(record.text);
      counting = true;
      return SinkReply::Count;
    }
    void Counted(std::uint64_t records) override { counted += records; }
    std::atomic<bool> counting = false;
    Lines lines;
    std::uint64_t counted = 0;
  };
  bool givenBack = false;
  for (int run = 0; run < 100 && !givenBack; ++run) {
    TakesOne sink;
    int calls = 0;  // of the one worker: its window, its matcher, its first chunk, its second
    SearchHooks hooks;
    hooks.bufferTaking = [&](unsigned) {
      if (++calls < 4) return;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!sink.counting && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      throw std::bad_alloc();
    };
    testing::ShapedSource source(bytes);
    ASSERT_NO_THROW(SearchSource("4", source, "velmorin.tel", sink, InRanges(1, bytes.size(), BlockSize, 1 << 20), hooks));
    givenBack = calls == 4;
    ASSERT_EQ(sink.lines.size(), 1u) << "run " << run;
    EXPECT_EQ(sink.lines.front(), expected.front()) << "run " << run;
    ASSERT_EQ(sink.counted, expected.size() - 1) << "run " << run << (givenBack ? ", given back" : "");
  }
  EXPECT_TRUE(givenBack);
}

// Counts the reads that begin after a stop, which comes with one read: the sink answers Stop
// to the progress and to every record from then on. Each read takes a few milliseconds, more
// than the calling thread's tick, so a worker begins at most one read before it hears.
class StopAfter final : public ResultSink {
 public:
  explicit StopAfter(std::atomic<bool>& stop) : stop_(stop) {}
  SinkReply Record(const FoundRecord&) override { return Reply(); }
  SinkReply Progress() override { return Reply(); }

 private:
  SinkReply Reply() const { return stop_ ? SinkReply::Stop : SinkReply::GoOn; }
  std::atomic<bool>& stop_;
};

// Every read of the search sees a stop, the scan's and those of the file's start that its shift
// is told from (a file of a few MiB, so pieces past its head are read too): in sequence none
// begins after the read that brought it.
// In ranges a worker hears it from the calling thread, which may itself be in a read of the
// file's start then: so the calling thread begins at most that read, and each worker at most
// two (one while the calling thread reads, one before it hears), wherever the stop comes, and
// the search returns normally.
TEST(Ranges, AStopIsSeenBeforeEachRead) {
  const std::string small = testing::StoredFile(ManyEntries()), large = testing::StoredFile(testing::Demo(60000));
  ASSERT_GT(large.size(), 2u << 20);
  for (const bool sample : {false, true})
    for (const unsigned threads : {0u, 1u, 3u}) {
      for (const int stopAt : {1, 3, 8, 20}) {
        const std::string& bytes = sample ? large : small;
        const std::string label = std::to_string(threads) + " threads, stop at read " + std::to_string(stopAt) +
                                  (sample ? ", the shift told" : ", the shift given");
        std::atomic<bool> stop = false;
        std::atomic<int> reads = 0, after = 0;
        testing::ShapedSource source(bytes, {.beforeRead = [&](std::size_t) {
                                       if (stop) ++after;
                                       if (++reads == stopAt) stop = true;
                                       std::this_thread::sleep_for(std::chrono::milliseconds(15));
                                     }});
        SearchOptions options = sample ? InRanges(threads, 256 << 10, BlockSize, 64 << 10)
                                       : InRanges(threads, 64, 4, 16);
        if (threads == 0) options.parallelFrom = UINT64_MAX;
        if (!sample) options.shift = CodecShift;
        StopAfter sink(stop);
        ASSERT_NO_THROW(SearchSource("ab", source, "velmorin.tel", sink, options)) << label;
        EXPECT_TRUE(stop) << label;
        EXPECT_LE(after.load(), threads == 0 ? 0 : 2 * static_cast<int>(threads) + 1) << label;
      }
    }
}

}  // namespace
}  // namespace velmorin

namespace velmorin {
namespace {

// The offsets the threads hand over, where each line's entry is long (a record of over 2 MiB,
// a gap of over 1 KiB from the line before) as well as short, against the records' own
// places, on several threads and range sizes.
TEST(Ranges, OffsetsComeOverWhateverTheGapsAndLengths) {
  std::vector<std::string> entries;
  std::mt19937 random(30);
  for (int i = 0; i < 400; ++i) {
    const std::size_t kind = random() % 10;
    if (kind == 0) entries.push_back("AB " + std::string(random() % 3 == 0 ? (5 << 19) : 10, 'Q'));  // long ones
    else if (kind < 4) entries.push_back("AB " + std::to_string(i));                                  // near ones
    else entries.push_back(std::string(50 + random() % 2000, 'Z'));                                  // gaps
  }
  const std::string bytes = testing::StoredFile(entries);
  std::vector<std::uint64_t> expected;
  for (std::size_t start = 0, i = 0; i < entries.size(); start += entries[i].size() + 1, ++i) {
    if (entries[i].starts_with("AB")) expected.push_back(start);
  }
  for (const unsigned threads : {1u, 3u}) {
    for (const std::uint64_t range : {std::uint64_t{4096}, std::uint64_t{1} << 20}) {
      struct Offsets final : ResultSink {
        std::vector<std::uint64_t> offsets;
        SinkReply Record(const FoundRecord& record) override {
          offsets.push_back(record.offset);
          return SinkReply::GoOn;
        }
      } sink;
      testing::ShapedSource source(bytes);
      SearchSource("ab", source, "velmorin.tel", sink, InRanges(threads, range, BlockSize, 64 << 10, 3 << 20));
      EXPECT_EQ(sink.offsets, expected) << threads << " threads, range " << range;
      EXPECT_GT(source.readsAt(), 0u);
    }
  }
}

}  // namespace
}  // namespace velmorin
