#pragma once
// A directory file read a small piece at a time, with a hook before each read: a test makes
// the search slow, holds it at a chosen read, or counts its reads.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "directory/io/byte_source.h"
#include "window/search/directory_file.h"

namespace velmorin::testing {

/// Holds a search's thread at one read until the test lets it go.
class Gate {
 public:
  /// On the search's thread: tells that it is here and waits to be let go.
  void Hold();
  /// True once a search's thread waits (or waited) here.
  bool Reached() const;
  void Open();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool open_ = false;
};

/// What the sources of one test share: how many live, and every read they were asked for.
struct SourceLog {
  std::atomic<int> alive{0};
  std::atomic<int> reads{0};
};

/// Serves bytes piece bytes at a time; before read n (from 0) it calls before(n). Like the
/// directory file, it also reads at offsets, at once and outside the scan's reads (which stay
/// slow): the search takes the file's head that way to tell its shift. A sized one tells its
/// size through the search's progress, as a file does.
class SlowSource final : public ByteSource, public PositionalSource {
 public:
  SlowSource(std::string bytes, std::size_t piece, std::function<void(int)> before, SourceLog* log, bool sized = false);
  ~SlowSource() override;
  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override { return pos_ == bytes_.size(); }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  PositionalSource* Positional() override { return this; }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override;
  std::uint64_t SizeHint() const override { return sized_ ? bytes_.size() : 0; }
  bool EndsAt(std::uint64_t offset) const override { return offset >= bytes_.size(); }

 private:
  const std::string bytes_;
  const std::size_t piece_;
  const std::function<void(int)> before_;
  SourceLog* const log_;
  const bool sized_;
  std::size_t pos_ = 0;
  int reads_ = 0;
};

/// An opener whose sources serve bytes slowly; the hook gets the number of the open (from 0)
/// and of the read.
SourceOpener SlowOpener(std::string bytes, std::size_t piece, std::function<void(int open, int read)> before,
                        std::shared_ptr<SourceLog> log = std::make_shared<SourceLog>(), bool sized = false);

}  // namespace velmorin::testing
