// Replays the fuzz target's committed corpus, so every build checks what fuzzing found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/reliability/fuzz/search_check.h"

namespace velmorin {
namespace {

TEST(FuzzCorpus, EveryInputAgreesWithTheOracle) {
  std::size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORIN_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(testing::CheckSearchInput(bytes.str()), "") << entry.path().filename();
    ++inputs;
  }
  EXPECT_GE(inputs, 8u);
}

}  // namespace
}  // namespace velmorin
