// The count of a query of one stored byte: the vector kernel against the byte-at-a-time one,
// and that one against a count made by splitting the records apart.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "directory/scan/dense_count.h"

namespace velmorin {
namespace {

// The plainest count: the records [recordStart, sep] ending in [from, end), from the text alone.
DenseRun Split(char byte, const std::string& text, std::size_t recordStart, std::size_t from, std::size_t maxRecord,
               bool holds) {
  DenseRun run;
  std::size_t start = recordStart;
  for (std::size_t sep = text.find('\0', from); sep != std::string::npos; sep = text.find('\0', sep + 1)) {
    if (sep - start > maxRecord) {
      run.overlong = true;
      break;
    }
    const bool inRecord = text.find(byte, start) < sep || (start == recordStart && holds);
    run.records += inRecord ? 1 : 0;
    start = sep + 1;
  }
  run.recordStart = text.data() + start;
  run.holds = !run.overlong && (text.find(byte, std::max(start, from)) != std::string::npos ||
                                (start == recordStart && holds));
  return run;
}

void ExpectSame(const DenseRun& got, const DenseRun& want, const std::string& label) {
  EXPECT_EQ(got.records, want.records) << label;
  EXPECT_EQ(got.recordStart, want.recordStart) << label;
  EXPECT_EQ(got.overlong, want.overlong) << label;
  if (!want.overlong) {
    EXPECT_EQ(got.holds, want.holds) << label;
  }
}

// Random texts of separators, the byte and others, dense and sparse, with every start within
// the first vectors and every end near a vector's edge; records too long among them.
TEST(DenseCount, KernelAndBytesMatchTheSplitRecords) {
  std::mt19937 random(2027);
  const char byte = '\x41';
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 300;
    const unsigned sepsIn = 1 + random() % 40, bytesIn = 1 + random() % 40;
    std::string text(size, 'z');
    for (char& c : text) {
      const unsigned r = random() % 100;
      c = r < sepsIn ? '\0' : r < sepsIn + bytesIn ? byte : static_cast<char>('a' + random() % 3);
    }
    // The record start's bytes before from hold no separator.
    const std::size_t from = size == 0 ? 0 : random() % (size + 1);
    std::size_t recordStart = from;
    while (recordStart > 0 && text[recordStart - 1] != '\0' && random() % 8 != 0) --recordStart;
    bool holds = random() % 2 == 0;
    if (text.substr(recordStart, from - recordStart).find(byte) != std::string::npos) holds = true;
    const std::size_t maxRecord = random() % 4 == 0 ? random() % 40 : 1 << 20;
    const std::string label = "round " + std::to_string(round) + ", size " + std::to_string(size) + ", from " +
                              std::to_string(from) + ", bound " + std::to_string(maxRecord);
    const DenseRun want = Split(byte, text, recordStart, from, maxRecord, holds);
    const char* const base = text.data();
    ExpectSame(CountHoldingByBytes(byte, base + recordStart, base + from, base + size, maxRecord, holds), want,
               label + ", by bytes");
    ExpectSame(CountHolding(byte, base + recordStart, base + from, base + size, maxRecord, holds), want, label);
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace velmorin
