// Every finder and separator kernel against the naive search: lengths, alignments and both
// ends of the buffer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "directory/scan/finder.h"
#include "directory/scan/finder_set.h"
#include "directory/scan/rolling_window.h"
#include "directory/scan/separators.h"
#include "tests/support/guarded.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::Guarded;
using testing::LastBytePos;
using testing::NaiveFind;
using namespace std::string_view_literals;

std::vector<FindKernel> Kernels() {
  std::vector<FindKernel> kernels{FindKernel::Portable};
  if (Avx2Supported()) kernels.push_back(FindKernel::Avx2);
  return kernels;
}

const char* Name(FindKernel kernel) { return kernel == FindKernel::Avx2 ? "avx2" : "portable"; }

// A small alphabet, so the filter's bytes match often and near misses abound.
std::string RandomBytes(std::mt19937& random, std::size_t size, std::string_view alphabet) {
  std::string bytes(size, ' ');
  for (char& c : bytes) c = alphabet[random() % alphabet.size()];
  return bytes;
}

TEST(LastBytePos, Table) {
  const struct {
    std::string text;
    char value;
    std::size_t pos;
  } cases[] = {
      {"", '\0', 0},
      {"abc", 'x', 0},
      {"abc", 'a', 1},
      {"abca", 'a', 4},
      {std::string("a\0b\0c", 5), '\0', 4},
      {std::string("\0", 1), '\0', 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LastBytePos(c.value, c.text), c.pos) << c.text;
}

TEST(Separators, KernelsAgreeWithTheNaiveSearch) {
  // Ranges of every length up to past the in-line steps, at every alignment, holding none, one
  // or two separators, with separators in the slack just outside them, which the kernels load
  // and must mask off. The slack is exactly SeparatorSlack bytes before a guard page, so a load
  // further out faults.
  std::mt19937 random(20261222);
  for (int round = 0; round < 6000; ++round) {
    const std::size_t size = random() % (round % 8 == 0 ? 300 : 90);
    std::string range = RandomBytes(random, size, "abcdefg");
    for (int k = round % 3; k > 0 && size > 0; --k) range[random() % size] = RecordSeparator;
    const std::string slack = round % 5 ? std::string(SeparatorSlack, RecordSeparator)
                                        : RandomBytes(random, SeparatorSlack, "ab\0"sv);
    const Guarded guarded(slack + range + slack, round % 2 ? Guarded::Edge::End : Guarded::Edge::Begin);
    const char* const begin = guarded.begin() + SeparatorSlack;
    const char* const end = begin + size;
    const std::size_t last = LastBytePos(RecordSeparator, range);
    ASSERT_EQ(LastSeparator(begin, end), last == 0 ? nullptr : begin + last - 1) << "round " << round;
    const std::size_t first = range.find(RecordSeparator);
    ASSERT_EQ(NextSeparator(begin, end), first == std::string::npos ? nullptr : begin + first) << "round " << round;
  }
}

TEST(Finder, KernelNamesWhatRuns) {
  EXPECT_EQ(Finder("x", FindKernel::Portable).kernel(), FindKernel::Portable);
  EXPECT_EQ(Finder("x", FindKernel::Avx2).kernel(), Avx2Supported() ? FindKernel::Avx2 : FindKernel::Portable);
  EXPECT_NE(Finder("x").kernel(), FindKernel::Best);
}

TEST(Finder, RandomCasesAgreeWithTheNaiveSearch) {
  const std::string_view alphabets[] = {"ab"sv, "ab\0\xBB"sv, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\x1B"sv};
  for (const FindKernel kernel : Kernels()) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 3000; ++round) {
      const std::string_view alphabet = alphabets[round % 3];
      const std::size_t size = random() % (round % 10 == 0 ? 1200 : 300);
      const std::string hay = RandomBytes(random, size, alphabet);
      std::string needle;
      const std::size_t length = 1 + random() % (round % 4 == 0 ? 70 : 12);
      if (random() % 3 != 0 && length <= size) {
        // Often a piece of the haystack, at its very start or end now and then.
        const std::size_t at = random() % 5 == 0 ? (random() % 2 ? 0 : size - length) : random() % (size - length + 1);
        needle = hay.substr(at, length);
      } else {
        needle = RandomBytes(random, length, alphabet);
      }
      const Finder finder(needle, kernel);
      const Guarded guarded(hay, round % 2 ? Guarded::Edge::End : Guarded::Edge::Begin);
      const std::size_t from = size == 0 ? 0 : random() % std::min<std::size_t>(size + 1, 80);
      const char* b = guarded.begin() + from;
      const char* e = guarded.end() - (random() % 4 == 0 ? std::min<std::size_t>(size - from, random() % 40) : 0);
      ASSERT_EQ(finder.Find(b, e), NaiveFind(needle, b, e))
          << Name(kernel) << " round " << round << " size " << size << " needle " << length << " from " << from;
    }
  }
}

// A needle with one byte that may be any: the first place where every other byte agrees.
TEST(Finder, GappedAgreesWithTheNaiveSearch) {
  const std::string_view alphabets[] = {"ab"sv, "ab\0\xBB"sv, "\xC0\xC1\xC2\x1B"sv};
  for (const FindKernel kernel : Kernels()) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
      const std::string_view alphabet = alphabets[round % 3];
      const std::string hay = RandomBytes(random, random() % (round % 10 == 0 ? 1200 : 300), alphabet);
      const std::size_t length = 3 + random() % 14, gap = 1 + random() % (length - 2);
      std::string needle = RandomBytes(random, length, alphabet);
      if (random() % 3 != 0 && length <= hay.size()) needle = hay.substr(random() % (hay.size() - length + 1), length);
      needle[gap] = alphabet[random() % alphabet.size()];
      const Finder finder(needle, gap, kernel);
      const Guarded guarded(hay, round % 2 ? Guarded::Edge::End : Guarded::Edge::Begin);
      const std::size_t from = hay.empty() ? 0 : random() % std::min<std::size_t>(hay.size() + 1, 80);
      const char* b = guarded.begin() + from;
      const char* e = guarded.end();
      const char* expected = nullptr;
      for (const char* p = b; expected == nullptr && e - p >= static_cast<std::ptrdiff_t>(length); ++p) {
        std::string here(p, length);
        here[gap] = needle[gap];
        if (here == needle) expected = p;
      }
      ASSERT_EQ(finder.Find(b, e), expected)
          << Name(kernel) << " round " << round << " needle " << length << " gap " << gap;
      if (expected != nullptr) {
        EXPECT_TRUE(finder.At(expected));
      }
    }
  }
}

TEST(Finder, EveryOccurrenceInTurn) {
  // Stepping one byte past each hit visits overlapping occurrences as the naive search does.
  const std::string hay = std::string(100, 'a') + "ab" + std::string(70, 'a') + "b";
  for (const FindKernel kernel : Kernels()) {
    for (const std::string& needle :
         std::vector<std::string>{"a", "aa", "aaa", "ab", "aab", std::string(33, 'a'), std::string(70, 'a') + "b"}) {
      const Finder finder(needle, kernel);
      const Guarded guarded(hay, Guarded::Edge::End);
      const char* p = guarded.begin();
      const char* q = guarded.begin();
      while (true) {
        p = finder.Find(p, guarded.end());
        q = NaiveFind(needle, q, guarded.end());
        ASSERT_EQ(p, q) << Name(kernel) << " " << needle.size();
        if (p == nullptr) break;
        ++p, ++q;
      }
    }
  }
}

TEST(Finder, RepeatedLetterWhereEveryPositionPassesTheFilter) {
  // Long needles whose first, middle and last bytes match everywhere (the odd byte stands a
  // third of the way in): the search turns to the linear one part-way, at a point that depends
  // on the haystack's length; it must still find the first occurrence, planted at the start,
  // in the middle, at the end or nowhere.
  for (const FindKernel kernel : Kernels()) {
    for (const std::size_t length : {std::size_t{17}, std::size_t{40}, std::size_t{300}, std::size_t{3000}}) {
      const std::string needle = std::string(length / 3, 'a') + "b" + std::string(length - length / 3 - 1, 'a');
      const std::string plain = std::string(length, 'a');
      for (const std::size_t size : {length, length + 31, length + 200, std::max<std::size_t>(length, 5000),
                                     std::max<std::size_t>(length, 40000)}) {
        for (const std::size_t plant : {std::size_t{0}, size / 2, size - length, size}) {
          std::string hay(size, 'a');
          if (plant + length <= size) hay.replace(plant, length, needle);
          const Guarded guarded(hay, Guarded::Edge::End);
          for (const std::string& n : {needle, plain}) {
            const Finder finder(n, kernel);
            ASSERT_EQ(finder.Find(guarded.begin(), guarded.end()), NaiveFind(n, guarded.begin(), guarded.end()))
                << Name(kernel) << " needle " << n.size() << " hay " << size << " planted " << plant;
          }
        }
      }
    }
  }
}

TEST(Finder, EmptyAndTooShortRanges) {
  for (const FindKernel kernel : Kernels()) {
    const Finder finder("abc", kernel);
    const Guarded guarded("ab", Guarded::Edge::End);
    EXPECT_EQ(finder.Find(guarded.begin(), guarded.begin()), nullptr) << Name(kernel);
    EXPECT_EQ(finder.Find(guarded.begin(), guarded.end()), nullptr) << Name(kernel);
    EXPECT_FALSE(finder.In("")) << Name(kernel);
    EXPECT_TRUE(finder.In("xxabc")) << Name(kernel);
  }
}

}  // namespace
}  // namespace velmorin

namespace velmorin {
namespace {

// The one pass over all needles against each needle on its own: the same hits, lengths and
// needles, in turn, over ranges that move forward as a scan moves them. Needles of one to 12
// bytes, some with a gap, one to 16 of them, from a small alphabet (or cut from the bytes, so
// they are found): buckets shared, many places passing the tables, hits near the range's end;
// each needle tested at its own bytes, or (too many offsets) all at the shortest one's.
TEST(FinderSet, OnePassAgreesWithEachNeedleOnItsOwn) {
  if (!Avx2Supported()) GTEST_SKIP() << "the one pass needs AVX2";
  const std::string_view alphabets[] = {"ab"sv, "abc\0\xBB"sv, "\xC0\xC1\xC2\xD0\xE1\x1B"sv};
  std::mt19937 random(20261223);
  std::size_t hits = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string_view alphabet = alphabets[round % 3];
    const std::string hay = RandomBytes(random, 1 + random() % (round % 10 == 0 ? 4000 : 400), alphabet);
    std::vector<Finder> needles;
    for (std::size_t n = 1 + random() % 16; needles.size() < n;) {
      const std::size_t length = 1 + random() % (random() % 4 == 0 ? 12 : 6);
      std::string needle = RandomBytes(random, length, alphabet);
      if (random() % 2 == 0 && length <= hay.size()) needle = hay.substr(random() % (hay.size() - length + 1), length);
      Finder f = length >= 3 && random() % 3 == 0 ? Finder(needle, 1 + random() % (length - 2)) : Finder(needle);
      if (std::find(needles.begin(), needles.end(), f) == needles.end()) needles.push_back(std::move(f));
    }
    FinderSet each(needles, FinderSet::Way::EachOnItsOwn), once(needles, FinderSet::Way::AllAtOnce);
    ASSERT_FALSE(each.allAtOnce());
    testing::ShapedSource source(hay);
    RollingWindow window(source, {.blockSize = hay.size(), .readSize = hay.size(), .maxRecordSize = hay.size()});
    window.Fill(0);
    ASSERT_TRUE(once.allAtOnce());
    const char* const begin = window.At(0);
    const char* const end = begin + hay.size();
    const char* from = begin;
    const char* to = begin + random() % (hay.size() + 1);
    while (true) {
      const std::string label = "round " + std::to_string(round) + " from " + std::to_string(from - begin) + " to " +
                                std::to_string(to - begin);
      const char* const expected = each.Find(window, from, to);
      ASSERT_EQ(once.Find(window, from, to), expected) << label;
      if (expected != nullptr) {
        ++hits;
        ASSERT_EQ(once.hitSize(), each.hitSize()) << label;
        ASSERT_EQ(once.hitIndex(), each.hitIndex()) << label;
        from = std::min(end, expected + 1 + random() % 3);
      } else {
        if (to == end) break;
        from = std::max(from, to - std::min<std::ptrdiff_t>(to - from, random() % 12));
        to += std::min<std::ptrdiff_t>(end - to, 1 + random() % 100);
      }
      if (from > to) to = from;
    }
  }
  EXPECT_GT(hits, 10000U);
}

}  // namespace
}  // namespace velmorin
