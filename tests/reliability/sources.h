#pragma once
// Byte sources and measurements the reliability suites share.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/byte_source.h"
#include "directory/search.h"
#include "tests/support.h"

namespace velmorin::testing {

/// Streams a head once, then a pattern repeated up to a total size, holding one copy of each.
class PatternSource final : public ByteSource {
 public:
  PatternSource(std::string pattern, std::size_t total, std::string head = {})
      : head_(std::move(head)), pattern_(std::move(pattern)), total_(total) {}
  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override { return served_ == total_; }
  /// Bytes handed out so far.
  std::size_t served() const { return served_; }

 private:
  std::string head_, pattern_;
  std::size_t total_;
  std::size_t served_ = 0;
};

/// How far the process's resident memory rose above its level before run, in bytes.
std::size_t PeakGrowth(const std::function<void()>& run);

}  // namespace velmorin::testing
