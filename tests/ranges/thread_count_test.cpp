// How many threads scan a file: the rule by size and cores as the constants' comment states
// it (in figures worked out by hand, not by the rule's own arithmetic), and the plan taking
// its cores from the affinity of the calling thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sched.h>

#include "directory/base/hooks.h"
#include "directory/base/options.h"
#include "directory/ranges/parallel_search.h"
#include "directory/ranges/thread_count.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

constexpr std::uint64_t MiB = 1 << 20;
constexpr std::uint64_t Demo = 4'589'677;  // the 100,000-entry demo directory

TEST(ThreadCount, BySizeAndCores) {
  struct Case {
    std::uint64_t size;
    unsigned cores;
    unsigned threads;  // 0: in sequence
    bool callerHandsLines = true;
  };
  const Case cases[] = {
      // The demo and every file below 32 MiB: in sequence, whatever the cores.
      {Demo, 1, 0}, {Demo, 2, 0}, {Demo, 4, 0}, {Demo, 8, 0}, {Demo, 14, 0},
      {16 * MiB, 14, 0}, {32 * MiB - 1, 4, 0}, {32 * MiB - 1, 64, 0},
      // One core: in sequence, however large; a count of none is taken as one.
      {2048 * MiB, 1, 0}, {2048 * MiB, 0, 0},
      // Two cores: in sequence below 256 MiB, then both cores.
      {32 * MiB, 2, 0}, {64 * MiB, 2, 0}, {256 * MiB - 1, 2, 0}, {256 * MiB, 2, 2}, {2048 * MiB, 2, 2},
      // From 32 MiB on three cores or more: the largest t with t * t * 4 MiB <= size (at
      // least 2), at most the cores but one, at most 8.
      {32 * MiB, 3, 2}, {32 * MiB, 4, 2}, {32 * MiB, 14, 2},
      {36 * MiB - 1, 14, 2}, {36 * MiB, 14, 3}, {48 * MiB, 8, 3},
      {64 * MiB, 3, 2}, {64 * MiB, 4, 3}, {64 * MiB, 8, 4}, {64 * MiB, 14, 4},
      {100 * MiB - 1, 14, 4}, {100 * MiB, 14, 5}, {128 * MiB, 14, 5},
      {256 * MiB, 4, 3}, {256 * MiB, 8, 7}, {256 * MiB, 14, 8},
      {2048 * MiB, 4, 3}, {2048 * MiB, 8, 7}, {2048 * MiB, 9, 8}, {2048 * MiB, 14, 8}, {2048 * MiB, 64, 8},
      {UINT64_MAX, 256, 8},
      // A sink that counts from the start: every core, as the calling thread is idle; the rest
      // of the rule holds.
      {Demo, 4, 0, false}, {32 * MiB - 1, 14, 0, false}, {2048 * MiB, 1, 0, false},
      {64 * MiB, 2, 0, false}, {256 * MiB, 2, 2, false}, {32 * MiB, 3, 2, false},
      {64 * MiB, 3, 3, false}, {64 * MiB, 4, 4, false}, {64 * MiB, 8, 4, false},
      {256 * MiB, 4, 4, false}, {256 * MiB, 8, 8, false}, {2048 * MiB, 7, 7, false}, {2048 * MiB, 14, 8, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchThreadsFor(c.size, c.cores, c.callerHandsLines), c.threads)
        << c.size << " bytes on " << c.cores << " cores" << (c.callerHandsLines ? "" : ", counting");
  }
}

// The calling thread's affinity, restored however the test ends.
class PinnedTo {
 public:
  // Pinned to the first count cores it may run on now; false from pinned() when it has fewer.
  explicit PinnedTo(unsigned count) {
    CPU_ZERO(&before_);
    if (::sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    cpu_set_t some;
    CPU_ZERO(&some);
    unsigned taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) CPU_SET(cpu, &some), ++taken;
    }
    pinned_ = taken == count && ::sched_setaffinity(0, sizeof some, &some) == 0;
  }
  ~PinnedTo() {
    if (pinned_) ::sched_setaffinity(0, sizeof before_, &before_);
  }
  PinnedTo(const PinnedTo&) = delete;
  PinnedTo& operator=(const PinnedTo&) = delete;
  bool pinned() const { return pinned_; }

 private:
  cpu_set_t before_;
  bool pinned_ = false;
};

// The plan asks the rule with the cores the process may run on, not the machine's; a source
// that cannot read at offsets (a pipe) and a small file stay in sequence; a count given wins.
// Nothing is read: the plan takes only the size.
TEST(ThreadCount, PlanTakesTheCoresOfTheAffinity) {
  const std::uint64_t big = 2048 * MiB;
  testing::PatternSource large("AB", big);
  const SearchOptions automatic;
  for (const unsigned cores : {1u, 2u, 4u}) {
    const PinnedTo pin(cores);
    if (!pin.pinned()) continue;  // a machine with fewer cores has no such row
    EXPECT_EQ(UsableCores(), cores);
    const std::optional<RangePlan> plan = PlanRanges(large, automatic);
    ASSERT_EQ(plan.has_value(), cores > 1) << cores << " cores";
    if (plan) {
      EXPECT_EQ(plan->threads, SearchThreadsFor(big, cores)) << cores << " cores";
    }
  }

  // A sink that counts from the start leaves the calling thread idle: its core gets a worker.
  {
    const PinnedTo pin(4);
    if (pin.pinned()) {
      EXPECT_EQ(PlanRanges(large, automatic, false)->threads, 4u);
      // The search asks it so: records of 5 bytes over 64 MiB, a word in none.
      for (const std::size_t taking : {std::size_t{0}, std::size_t{1} << 30}) {
        testing::PatternSource file(std::string("WXYZ\0", 5), 64 * MiB);
        unsigned started = 0;
        SearchHooks hooks;
        hooks.threadStarting = [&](unsigned) { ++started; };
        testing::Tally tally;
        testing::CountInto(tally, taking, "НОРБОЕВ", file, automatic, hooks);
        EXPECT_EQ(started, taking == 0 ? SearchThreadsFor(64 * MiB, 4, false) : SearchThreadsFor(64 * MiB, 4))
            << (taking == 0 ? "counting" : "taking lines");
      }
    }
  }

  const std::string bytes(1000, 'A');
  testing::ShapedSource small(bytes);
  EXPECT_FALSE(PlanRanges(small, automatic));
  SearchOptions forced;
  forced.threads = 3;
  forced.parallelFrom = 0;
  const std::optional<RangePlan> given = PlanRanges(small, forced);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->threads, 3u);
  testing::ShapedSource pipe(bytes, {.positional = false});
  EXPECT_FALSE(PlanRanges(pipe, forced));
}

}  // namespace
}  // namespace velmorin
