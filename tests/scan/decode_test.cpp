// The vector decoder against DecodeRecord, for every length around its vector widths.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "directory/codec.h"
#include "directory/fast_decode.h"
#include "tests/scan/guarded.h"

namespace velmorin {
namespace {

TEST(DecodeRecordTo, MatchesDecodeRecordAtEveryLength) {
  std::mt19937 random(7);
  for (const bool simd : {false, true}) {
    for (std::size_t size = 0; size <= 200; ++size) {
      std::string stored(size, '\0');
      for (char& c : stored) c = static_cast<char>(random());  // every byte value, wrap-around too
      const testing::Guarded in(stored, size % 2 ? testing::Guarded::Edge::End : testing::Guarded::Edge::Begin);
      // One byte beyond the output on either side must stay as it was.
      std::string out(size + 2, '#');
      DecodeRecordTo(std::string_view(in.begin(), size), out.data() + 1, simd);
      EXPECT_EQ(out.substr(1, size), DecodeRecord(stored)) << "simd " << simd << " size " << size;
      EXPECT_EQ(out.front(), '#');
      EXPECT_EQ(out.back(), '#');
    }
  }
}

}  // namespace
}  // namespace velmorin
