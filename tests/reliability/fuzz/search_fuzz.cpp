// libFuzzer entry: arbitrary bytes become a query, a directory file and faults; the search
// must agree with the oracle and fail only in the documented ways.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/reliability/fuzz/search_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      velmorin::testing::CheckSearchInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "search disagrees with the oracle: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
