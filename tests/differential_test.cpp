// Random directory files and queries against the obvious oracle, across block boundaries.
#include <gtest/gtest.h>

#include <random>

#include "directory/codec.h"
#include "directory/search.h"
#include "tests/support.h"

namespace velmorin {
namespace {

using testing::TempDir;

// A small alphabet makes matches, repeats and near-misses common.
constexpr std::string_view Alphabet = "ABab 1-\xC0\xE0\x05\t";

std::string RandomText(std::mt19937& random, std::size_t maxLength) {
  std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
  for (char& c : text) c = Alphabet[std::uniform_int_distribution<std::size_t>(0, Alphabet.size() - 1)(random)];
  return text;
}

// Stored bytes: mostly well-formed records, sometimes raw noise and an unterminated tail.
std::string RandomFile(std::mt19937& random) {
  std::string bytes;
  const int records = std::uniform_int_distribution<int>(0, 40)(random);
  for (int i = 0; i < records; ++i) {
    if (random() % 8 == 0) {
      bytes += std::string(random() % 5, '\0');
    } else if (random() % 10 == 0) {
      for (std::size_t n = random() % 30; n > 0; --n) bytes += static_cast<char>(random());
    } else {
      std::string entry = RandomText(random, 30);
      for (char& c : entry) {
        if (c == static_cast<char>(CodecShift)) c = 'B';  // an entry never holds the shift
      }
      bytes += EncodeWord(entry);
      bytes += RecordSeparator;
    }
  }
  if (random() % 3 == 0) bytes += EncodeWord(RandomText(random, 10));
  return bytes;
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
      const SearchOptions options{
          .blockSize = 1 + random() % 40, .readSize = 1 + random() % 50, .maxRecordSize = MaxRecordSize};
      ASSERT_EQ(testing::Collect(query, path, options), expected)
          << "round " << round << " query [" << query << "] block " << options.blockSize << " read "
          << options.readSize;
    }
  }
}

}  // namespace
}  // namespace velmorin
