#pragma once
// Byte sources and measurements the reliability suites share.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/io/byte_source.h"
#include "directory/search.h"
#include "tests/support/support.h"

namespace velmorin::testing {

/// Streams a head once, then a pattern repeated up to a total size, holding one copy of each;
/// also at offsets, from several threads.
class PatternSource final : public ByteSource, public PositionalSource {
 public:
  PatternSource(std::string pattern, std::size_t total, std::string head = {})
      : head_(std::move(head)), pattern_(std::move(pattern)), total_(total) {}
  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override { return position_ == total_; }
  PositionalSource* Positional() override { return this; }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override;
  std::uint64_t SizeHint() const override { return total_; }
  bool EndsAt(std::uint64_t offset) const override { return offset >= total_; }
  /// Bytes handed out so far, by every read.
  std::size_t served() const { return served_; }

 private:
  // Copies the bytes at [pos, pos + size) into dest.
  void Copy(char* dest, std::size_t size, std::size_t pos) const;
  std::string head_, pattern_;
  std::size_t total_;
  std::size_t position_ = 0;
  std::atomic<std::size_t> served_{0};
};

/// How far the process's resident memory rose above its level before run, in bytes.
std::size_t PeakGrowth(const std::function<void()>& run);

}  // namespace velmorin::testing
