// Random directory files and queries against the obvious oracle, across block boundaries.
#include <gtest/gtest.h>

#include <random>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/search.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::TempDir;

// A small alphabet makes matches, repeats and near-misses common.
constexpr std::string_view Alphabet = "ABab 1-\xC0\xE0\x05\t";

std::string RandomText(std::mt19937& random, std::size_t maxLength, std::string_view alphabet = Alphabet) {
  std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
  for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
  return text;
}

// Stored bytes with a shift: mostly well-formed records, sometimes raw noise and an
// unterminated tail. An entry never holds the shift, but the alphabet does, so queries may.
std::string RandomFile(std::mt19937& random, unsigned char shift = CodecShift, std::string_view alphabet = Alphabet) {
  std::string bytes;
  const int records = std::uniform_int_distribution<int>(0, 40)(random);
  for (int i = 0; i < records; ++i) {
    if (random() % 8 == 0) {
      bytes += std::string(random() % 5, '\0');
    } else if (random() % 10 == 0) {
      for (std::size_t n = random() % 30; n > 0; --n) bytes += static_cast<char>(random());
    } else {
      std::string entry = RandomText(random, 30, alphabet);
      for (char& c : entry) {
        if (c == static_cast<char>(shift)) c = 'B';  // an entry never holds the shift
      }
      bytes += EncodeWord(entry, shift);
      bytes += RecordSeparator;
    }
  }
  if (random() % 3 == 0) bytes += EncodeWord(RandomText(random, 10, alphabet), shift);
  return bytes;
}

// The same sizes through ranges of the file: 1 to 8 threads, ranges of 1 to 50 bytes, and
// mostly a room ahead of 1 to 400 bytes (one chunk overfills it, so workers far ahead wait
// for the range being delivered to move on), else the default; from the round and query so
// the random stream stays as it is.
SearchOptions InRanges(SearchOptions options, int round, int q) {
  options.threads = 1 + static_cast<unsigned>(q) % 8;
  options.rangeSize = 1 + static_cast<unsigned>(round * 3 + q) % 50;
  options.parallelFrom = 0;
  options.aheadBytes = (round + q) % 4 == 0 ? 0 : 1 + static_cast<std::size_t>(round * 7 + q) % 400;
  return options;
}

// A sink that takes the first records' text and then counts (none, when taking is 0): it
// takes the oracle's first ones, and counts the rest exactly, so the summary's found is the
// oracle's number.
void ExpectCountOf(const std::vector<std::string>& expected, std::size_t taking, std::string_view query,
                   const std::string& path, const SearchOptions& options, const std::string& label) {
  const testing::Tally tally = testing::CountAfter(taking, query, path, options);
  const std::size_t taken = std::min(taking, expected.size());
  ASSERT_EQ(tally.lines, std::vector<std::string>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(taken)))
      << label << ", counting after " << taking;
  ASSERT_EQ(tally.counted, expected.size() - taken) << label << ", counting after " << taking;
  ASSERT_EQ(tally.found, expected.size()) << label << ", counting after " << taking;
  ASSERT_FALSE(tally.wrongCall) << label << ", counting after " << taking;
}

TEST(Differential, RandomFilesAndQueriesMatchTheOracle) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::mt19937 random(20261221);
  for (int round = 0; round < 400; ++round) {
    const std::string file = RandomFile(random);
    testing::WriteFile(path, file);
    for (int q = 0; q < 8; ++q) {
      const std::string query = RandomText(random, 6);
      const auto expected = testing::OracleSearch(query, file);
      // The oracle is told the shift, and so is the search: noise of this alphabet may read
      // as some other shift, and telling it is not what this test is about.
      const SearchOptions options{.blockSize = 1 + random() % 40,
                                  .readSize = 1 + random() % 50,
                                  .maxRecordSize = MaxRecordSize,
                                  .shift = CodecShift};
      const std::string label = "round " + std::to_string(round) + " query [" + query + "] block " +
                                std::to_string(options.blockSize) + " read " + std::to_string(options.readSize);
      ASSERT_EQ(testing::Collect(query, path, options), expected) << label;
      // The same through ranges of the file on 1 to 8 threads.
      const SearchOptions ranges = InRanges(options, round, q);
      const std::string rangesLabel = label + " threads " + std::to_string(ranges.threads) + " range " +
                                      std::to_string(ranges.rangeSize) + " ahead " + std::to_string(ranges.aheadBytes);
      ASSERT_EQ(testing::Collect(query, path, ranges), expected) << rangesLabel;
      // Counted from the start, and after some records taken, from the round and query.
      const std::size_t taking = static_cast<std::size_t>(round + q) % (expected.size() + 2);
      for (const std::size_t from : {std::size_t{0}, taking}) {
        ExpectCountOf(expected, from, query, path, options, label);
        ExpectCountOf(expected, from, query, path, ranges, rangesLabel);
      }
    }
  }
}

// Files written with a random shift (a control character, as a file from elsewhere may use),
// read with that shift forced through the options: the same agreement with the oracle.
TEST(Differential, FilesOfAnyShiftMatchTheOracleWithThatShift) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::mt19937 random(1221);
  for (int round = 0; round < 400; ++round) {
    const int pick = static_cast<int>(random() % 32);
    const auto shift = static_cast<unsigned char>(pick == 0 ? 0x7F : pick);
    // The default shift and the shift in use both in the alphabet: one is an ordinary byte
    // here, the other makes a word match nothing, as the mark of a character the code page
    // lacks does.
    const std::string alphabet = std::string(Alphabet) + static_cast<char>(shift) + UnmappableMark.front();
    const std::string file = RandomFile(random, shift, alphabet);
    testing::WriteFile(path, file);
    for (int q = 0; q < 8; ++q) {
      const std::string query = RandomText(random, 6, alphabet);
      const auto expected = testing::OracleSearch(query, file, shift);
      const SearchOptions options{.blockSize = 1 + random() % 40,
                                  .readSize = 1 + random() % 50,
                                  .maxRecordSize = MaxRecordSize,
                                  .shift = shift};
      ASSERT_EQ(testing::Collect(query, path, options), expected)
          << "round " << round << " shift " << int(shift) << " query [" << query << "] block " << options.blockSize
          << " read " << options.readSize;
      const SearchOptions ranges = InRanges(options, round, q);
      ASSERT_EQ(testing::Collect(query, path, ranges), expected)
          << "round " << round << " shift " << int(shift) << " query [" << query << "] block " << options.blockSize
          << " read " << options.readSize << " threads " << ranges.threads << " range " << ranges.rangeSize << " ahead "
          << ranges.aheadBytes;
    }
  }
}

}  // namespace
}  // namespace velmorin
