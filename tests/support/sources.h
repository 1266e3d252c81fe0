#pragma once
// Byte sources for tests: bytes in memory with reads shaped as a test needs, and a pattern
// streamed to a size no test could hold; and how much memory a run took.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "directory/io/byte_source.h"
#include "directory/search.h"
#include "tests/support/support.h"

namespace velmorin::testing {

/// How a ShapedSource hands out its bytes; the default is a plain file in memory.
struct ReadShape {
  /// Most bytes one read delivers; 0 for no limit.
  std::size_t chunk = 0;
  /// Reads that come short now and then: 1 up to what they would deliver, one read in oneIn.
  enum class Short {
    None,
    Random,    // drawn from a generator seeded with seed, in the order the reads come
    ByOffset,  // told by where the read begins, so the same from every thread
  } shortReads = Short::None;
  std::mt19937::result_type seed = 0;
  unsigned oneIn = 3;
  /// A read at or past this offset, short of the end, raises DirectoryError with code (path
  /// "velmorin.tel"); a read across it stops there.
  std::optional<std::size_t> failAt = std::nullopt;
  int code = EIO;
  /// Called with its offset before every read, in sequence or at an offset, on the thread
  /// that reads: a test watches, waits or throws there.
  std::function<void(std::size_t offset)> beforeRead = nullptr;
  /// Where the bytes end for a read, asked after beforeRead with its offset: a file that
  /// shrinks during a search, while the size it gives stays the first. Empty: where they end.
  std::function<std::size_t(std::size_t offset)> endsAt = nullptr;
  /// The first read that begins at or after this offset, short of the end, delivers nothing,
  /// once: an empty read that comes too early.
  std::optional<std::size_t> emptyReadFrom = std::nullopt;
  /// Whether it starts over for a second pass, as a file does and a pipe does not.
  bool rewinds = true;
  /// Whether it reads at offsets, as a file does and a pipe does not.
  bool positional = true;
};

/// Serves bytes from memory as a file would, in sequence or at offsets (a search on several
/// threads reads at offsets), each read shaped as told; counts the reads of each kind.
class ShapedSource final : public ByteSource, public PositionalSource {
 public:
  explicit ShapedSource(std::string_view bytes, ReadShape shape = {});
  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override { return pos_ >= End(pos_); }
  bool Rewind() override;
  PositionalSource* Positional() override { return shape_.positional ? this : nullptr; }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override;
  std::uint64_t SizeHint() const override { return bytes_.size(); }
  bool EndsAt(std::uint64_t offset) const override { return offset >= End(static_cast<std::size_t>(offset)); }
  /// Calls of Read so far.
  std::size_t reads() const { return reads_; }
  /// Calls of ReadAt so far, from every thread.
  std::size_t readsAt() const { return readsAt_; }
  /// Times it started over (a second pass in sequence).
  std::size_t rewound() const { return rewound_; }
  /// Where the read that emptyReadFrom emptied began, once it came.
  std::optional<std::size_t> emptiedAt() const;

 private:
  // How many of the available bytes at pos one read delivers; raises the planned failure.
  std::size_t Allowed(std::size_t pos, std::size_t available);
  // Where the bytes end now, for a read at pos.
  std::size_t End(std::size_t pos) const;
  // Whether the read at pos is the one emptyReadFrom empties.
  bool Empties(std::size_t pos);
  std::string_view bytes_;
  ReadShape shape_;
  std::size_t pos_ = 0;
  std::mutex randomLock_;  // reads at offsets draw from several threads
  std::mt19937 random_;
  std::atomic<std::size_t> reads_{0}, readsAt_{0};
  std::size_t rewound_ = 0;
  std::atomic<std::size_t> emptiedAt_{SIZE_MAX};
};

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
