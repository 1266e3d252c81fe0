// Every record decoder kernel against the rule written plainly, for every length around its
// vector widths and for several shifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "directory/text/codec.h"
#include "directory/text/record_decoder.h"
#include "directory/base/avx2.h"
#include "tests/support/guarded.h"

namespace velmorin {
namespace {

// Reversed, every byte raised by the shift.
std::string Reference(std::string stored, unsigned char shift) {
  std::reverse(stored.begin(), stored.end());
  for (char& c : stored) c = static_cast<char>(static_cast<unsigned char>(c) + shift);
  return stored;
}

TEST(RecordDecoder, EveryKernelMatchesTheRuleAtEveryLength) {
  std::mt19937 random(7);
  for (const DecodeKernel kernel : {DecodeKernel::Portable, DecodeKernel::Avx2}) {
    for (const unsigned char shift : {CodecShift, static_cast<unsigned char>(0x01), static_cast<unsigned char>(0x7F)}) {
      const RecordDecoder decode(shift, kernel);
      ASSERT_EQ(decode.kernel(),
                kernel == DecodeKernel::Avx2 && !simd::Avx2Supported() ? DecodeKernel::Portable : kernel);
      for (std::size_t size = 0; size <= 200; ++size) {
        std::string stored(size, '\0');
        for (char& c : stored) c = static_cast<char>(random());  // every byte value, wrap-around too
        const testing::Guarded in(stored, size % 2 ? testing::Guarded::Edge::End : testing::Guarded::Edge::Begin);
        // One byte beyond the output on either side must stay as it was.
        std::string out(size + 2, '#');
        decode(in.begin(), size, out.data() + 1);
        const std::string label = "kernel " + std::to_string(static_cast<int>(decode.kernel())) + " shift " +
                                  std::to_string(shift) + " size " + std::to_string(size);
        EXPECT_EQ(out.substr(1, size), Reference(stored, shift)) << label;
        EXPECT_EQ(out.front(), '#') << label;
        EXPECT_EQ(out.back(), '#') << label;
      }
    }
  }
  EXPECT_NE(RecordDecoder(CodecShift).kernel(), DecodeKernel::Best);
}

}  // namespace
}  // namespace velmorin
