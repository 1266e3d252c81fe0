// The scan against the oracle at real and random block and read sizes, through a source that
// returns short reads: what it finds, when the sink sees it, and where an overlong record stops it.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "directory/text/codec.h"
#include "directory/base/error.h"
#include "directory/scan/record_matcher.h"
#include "directory/search.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using Lines = std::vector<std::string>;
using testing::OverlongStart;

// Reads of random length up to what is asked, one in three short; before each read the test
// may look at what the sink has seen so far.
testing::ReadShape Choppy(std::uint32_t seed, std::function<void(std::size_t taken)> beforeRead = {}) {
  return {.shortReads = testing::ReadShape::Short::Random, .seed = seed, .beforeRead = std::move(beforeRead)};
}

// Display texts from a few letters, so words recur; now and then a long or empty one.
std::string RandomFile(std::mt19937& random, std::size_t records, std::size_t longLength) {
  static constexpr std::string_view Letters = "ABC 12";
  std::string bytes;
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t kind = random() % 40;
    const std::size_t length = kind == 0 ? random() % longLength : kind == 1 ? 0 : 10 + random() % 50;
    std::string entry(length, ' ');
    for (char& c : entry) c = Letters[random() % Letters.size()];
    bytes += EncodeWord(entry);
    bytes += RecordSeparator;
  }
  if (random() % 2) bytes += EncodeWord("AB C");  // an unterminated tail
  return bytes;
}

std::string RandomQuery(std::mt19937& random) {
  static const char* const Words[] = {"A", "AB", "ABC", "C1", "2 1", "BB", "CAB1", "1A2B", "ABCABC", "Z"};
  std::string query;
  for (std::size_t n = 1 + random() % 3; n > 0; --n) query += std::string(Words[random() % 10]) + " ";
  return query;
}

// Separator positions of the oracle's records, matching or not, in file order.
std::vector<std::size_t> SeparatorsOfMatches(std::string_view query, std::string_view bytes) {
  const Lines expected = testing::OracleSearch(query, bytes);
  std::vector<std::size_t> ends;
  std::size_t start = 0, next = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string_view::npos; start = end + 1) {
    if (next < expected.size() && DecodeRecord(bytes.substr(start, end - start)) == expected[next]) {
      // The oracle lists matches in order; a record equal to the next one is that match.
      if (testing::OracleSearch(query, bytes.substr(start, end - start + 1)).size() == 1) {
        ends.push_back(end);
        ++next;
      }
    }
  }
  return ends;
}

TEST(Scan, FindsWhatTheOracleFindsAndDeliversEachRecordOnceItsBlockIsTaken) {
  std::mt19937 random(5000);
  for (int round = 0; round < 60; ++round) {
    const std::string file = RandomFile(random, 200 + random() % 6000, round % 3 ? 300 : 12000);
    SearchOptions options = round % 5 == 0 ? SearchOptions{}
                                           : SearchOptions{.blockSize = 1 + random() % 6000,
                                                           .readSize = 1 + random() % 70000,
                                                           .maxRecordSize = MaxRecordSize};
    // The shift given, as the oracle has it: telling it would read pieces of a file over a
    // megabyte at offsets before the scan, which the watch below would take for the scan's.
    options.shift = CodecShift;
    for (int q = 0; q < 4; ++q) {
      const std::string query = RandomQuery(random);
      const Lines expected = testing::OracleSearch(query, file);
      const std::vector<std::size_t> ends = SeparatorsOfMatches(query, file);
      ASSERT_EQ(ends.size(), expected.size());
      Lines lines;
      testing::ShapedSource source(
          file, Choppy(random(), [&](std::size_t taken) {
            // Every match closed in a whole block taken so far has been seen, and nothing later.
            const std::size_t whole = taken / options.blockSize * options.blockSize;
            const auto due = static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), whole) - ends.begin());
            ASSERT_EQ(lines.size(), due) << "round " << round << " query [" << query << "] at byte " << taken;
          }));
      testing::SearchInto(query, source, lines, options);
      ASSERT_EQ(lines, expected) << "round " << round << " query [" << query << "] block " << options.blockSize
                                 << " read " << options.readSize;
    }
  }
}

TEST(Scan, AnOverlongRecordStopsTheSearchAtItsStartWhereverItLies) {
  std::mt19937 random(1 << 20);
  for (int round = 0; round < 3000; ++round) {
    const SearchOptions options{
        .blockSize = 1 + random() % 60, .readSize = 1 + random() % 200, .maxRecordSize = 1 + random() % 80};
    // Record lengths around the bound plus a block, where the rule's edges lie.
    std::string file;
    for (std::size_t n = random() % 12; n > 0; --n) {
      const std::size_t length = random() % (options.maxRecordSize + options.blockSize + 10);
      file += EncodeWord(std::string(length, random() % 2 ? 'A' : 'B'));
      file += RecordSeparator;
    }
    if (random() % 2) file += EncodeWord(std::string(random() % (options.maxRecordSize + options.blockSize + 10), 'A'));
    const std::optional<std::size_t> overlong = OverlongStart(file, options.maxRecordSize);
    const Lines expected = testing::OracleSearch("A", std::string_view(file).substr(0, overlong.value_or(file.size())));
    Lines lines;
    std::optional<std::string> message;
    testing::ShapedSource source(file, Choppy(random()));
    try {
      testing::SearchInto("A", source, lines, options);
    } catch (const DirectoryError& e) {
      message = e.what();
    }
    const std::string label = "round " + std::to_string(round) + " block " + std::to_string(options.blockSize) +
                              " max " + std::to_string(options.maxRecordSize);
    ASSERT_EQ(lines, expected) << label;
    if (overlong) {
      ASSERT_EQ(message, testing::OverlongMessage(*overlong, options.maxRecordSize)) << label;
    } else {
      ASSERT_EQ(message, std::nullopt) << label;
    }

    // The same through ranges on 1 to 8 threads: a range ends with the record across its end,
    // so the overlong one may be any range's, or cross several.
    const SearchOptions ranges =
        testing::InRanges(1 + round % 8, 1 + round % 97, options.blockSize, options.readSize, options.maxRecordSize);
    // Short reads decided by where each read begins, the same from every thread.
    testing::ShapedSource atOffsets(file, {.shortReads = testing::ReadShape::Short::ByOffset});
    lines.clear();
    message.reset();
    try {
      testing::SearchInto("A", atOffsets, lines, ranges);
    } catch (const DirectoryError& e) {
      message = e.what();
    }
    const std::string rangeLabel =
        label + " threads " + std::to_string(ranges.threads) + " range " + std::to_string(ranges.rangeSize);
    ASSERT_EQ(lines, expected) << rangeLabel;
    if (overlong) {
      ASSERT_EQ(message, testing::OverlongMessage(*overlong, options.maxRecordSize)) << rangeLabel;
    } else {
      ASSERT_EQ(message, std::nullopt) << rangeLabel;
    }
  }
}

TEST(Scan, TheRarestWordLeadsWithoutChangingWhatIsFound) {
  // The common word is the longer one, so leading with the rarer must not lose or add records.
  std::vector<std::string> entries;
  for (int i = 0; i < 3000; ++i) entries.push_back(i % 97 == 0 ? "ZQ COMMONWORD" : "COMMONWORD " + std::to_string(i));
  entries.push_back("ZQ");
  const std::string file = testing::StoredFile(entries);
  const auto lead = [&](std::string_view query) -> std::optional<std::string> {
    const std::vector<std::string> words = SearchWords(query);
    const auto index = ChooseLead(words, file);
    if (!index) return std::nullopt;
    return DecodeRecord(words[*index]);
  };
  const struct {
    const char* query;
    std::optional<std::string> lead;
  } cases[] = {
      {"commonword zq", "ZQ"},
      {"zq commonword", "ZQ"},
      {"zq zq commonword commonword", "ZQ"},
      {"commonword", "COMMONWORD"},
      // clang-format off
      {"commonword 12", "12"},     // COMMONWORD 12, 112, 120, ...: rarer than the longer word
      {"common word", "COMMON"},   // as often as WORD, and longer
      {"zq absent", "ABSENT"},     // absent from the sample: the fewest of all
      {"zq a\x05" "b", std::nullopt},  // a word holding the shift matches nothing, so none leads
      // clang-format on
  };
  testing::TempDir dir;
  testing::WriteFile(dir / "velmorin.tel", file);
  for (const auto& c : cases) {
    EXPECT_EQ(lead(c.query), c.lead) << c.query;
    EXPECT_EQ(testing::Collect(c.query, dir / "velmorin.tel"), testing::OracleSearch(c.query, file)) << c.query;
  }
}

}  // namespace
}  // namespace velmorin
