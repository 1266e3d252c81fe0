// The rolling window alone, through tiny blocks and reads: whatever the caller keeps, every
// byte from there on is where the window says, at its file offset, and taken ends whole blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "directory/scan/rolling_window.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

TEST(RollingWindow, EveryKeptByteStaysAtItsOffset) {
  std::mt19937 random(64);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const SearchOptions options{
        .blockSize = 1 + random() % 50, .readSize = 1 + random() % 300, .maxRecordSize = 1 + random() % 200};
    // Now and then the source is a range of the file that starts past its first byte.
    const std::size_t start = round % 3 == 0 ? random() % (bytes.size() + 1) : 0;
    // Reads of random length up to what is asked, one in two short.
    testing::ShapedSource source(std::string_view(bytes).substr(start),
                                 {.shortReads = testing::ReadShape::Short::Random, .seed = random(), .oneIn = 2});
    RollingWindow window(source, options, start);
    std::uint64_t keep = start;
    std::size_t fills = 0;
    do {
      window.Fill(keep);
      ++fills;
      const std::uint64_t end = window.dataEnd();
      const std::string label = "round " + std::to_string(round) + " at " + std::to_string(end);
      ASSERT_LE(window.origin(), keep) << label;
      ASSERT_EQ(window.taken(),
                window.ended() ? end : std::max<std::uint64_t>(start, end / options.blockSize * options.blockSize))
          << label;
      ASSERT_EQ(std::string_view(window.At(keep), end - keep), std::string_view(bytes).substr(keep, end - keep))
          << label;
      ASSERT_EQ(window.OffsetOf(window.At(keep)), keep) << label;
      // What a caller may keep: from at most the bound before taken up to taken.
      const std::uint64_t taken = window.taken();
      const std::uint64_t lowest =
          std::max<std::uint64_t>(keep, taken > start + options.maxRecordSize ? taken - options.maxRecordSize : start);
      keep = lowest + random() % (taken - lowest + 1);
    } while (!window.ended());
    ASSERT_EQ(window.dataEnd(), bytes.size());
    ASSERT_EQ(fills, source.reads());  // one read a Fill, which the scan's Progress comes before
  }
}

}  // namespace
}  // namespace velmorin
