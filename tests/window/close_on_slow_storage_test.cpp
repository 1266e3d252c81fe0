// Closing the window while a search reads slow storage: the search hears the close before its
// next read, in sequence and on every thread of a search in ranges, so the process is left
// within one read of the close, not after the reads the search had before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

using Clock = std::chrono::steady_clock;

// What the sources of one test share: the reads begun, and those begun after the close.
struct ReadLog {
  std::atomic<int> reads{0};
  std::atomic<int> afterClose{0};
  std::atomic<bool> closed{false};
  std::atomic<int> alive{0};
};

// A file on slow storage: every read, in sequence or at an offset, takes delay. Sized, so a
// large one is searched in ranges.
class SlowFile final : public ByteSource, public PositionalSource {
 public:
  SlowFile(std::shared_ptr<const std::string> bytes, std::chrono::milliseconds delay, std::shared_ptr<ReadLog> log)
      : bytes_(std::move(bytes)), delay_(delay), log_(std::move(log)) {
    ++log_->alive;
  }
  ~SlowFile() override { --log_->alive; }
  std::size_t Read(char* dest, std::size_t size) override {
    const std::size_t n = ReadAt(dest, size, pos_);
    pos_ += n;
    return n;
  }
  bool AtEnd() const override { return pos_ == bytes_->size(); }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  PositionalSource* Positional() override { return this; }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override {
    ++log_->reads;
    if (log_->closed) ++log_->afterClose;
    std::this_thread::sleep_for(delay_);
    if (offset >= bytes_->size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, bytes_->size() - offset);
    std::memcpy(dest, bytes_->data() + offset, n);
    return n;
  }
  std::uint64_t SizeHint() const override { return bytes_->size(); }
  bool EndsAt(std::uint64_t offset) const override { return offset >= bytes_->size(); }

 private:
  const std::shared_ptr<const std::string> bytes_;
  const std::chrono::milliseconds delay_;
  const std::shared_ptr<ReadLog> log_;
  std::size_t pos_ = 0;
};

class CloseOnSlowStorageTest : public WindowTest {};

// Each read takes 40 ms; the window closes while the file's start is read to tell its shift
// (at its first read; the file is large enough for pieces spread past its head), or once the
// scan is under way (the shift given). In sequence no read but the one in flight may begin
// after the close; in ranges each worker may begin one more before the calling thread hears of
// it (it looks every few milliseconds), and one more again when the calling thread is itself in
// a read of the sample then, which it ends before it hears. The time from the close to the
// window's end is printed, not checked: speed lives in benchmarks.
TEST_F(CloseOnSlowStorageTest, TheSearchReadsAtMostOneMoreReadOnEachThreadAfterTheClose) {
  std::vector<std::string> entries;
  for (int i = 0; i < 60000; ++i) {
    entries.push_back(Cp(("2" + std::to_string(10 + i % 90) + "-56-78 НОРБОЕВ " + std::to_string(i)).c_str()));
  }
  const auto bytes = std::make_shared<const std::string>(StoredFile(entries));
  constexpr auto Delay = std::chrono::milliseconds(40);
  ASSERT_GT(bytes->size(), 1u << 20);
  for (const bool sample : {true, false})
    for (const unsigned threads : {0u, 3u}) {
      SCOPED_TRACE(std::to_string(threads) +
                   (sample ? " threads, closed in the shift's sample" : " threads, in the scan"));
      auto log = std::make_shared<ReadLog>();
      SearchOptions options{.blockSize = 1024, .readSize = 4096};
      if (!sample) options.shift = CodecShift;
      if (threads == 0) {
        options.parallelFrom = UINT64_MAX;
      } else {
        options.threads = threads;
        options.rangeSize = 16 << 10;
        options.parallelFrom = 0;
      }
      TVelmorinTel& window = OpenOn(file_, options, ShownCharsBound, [bytes, log, Delay](const std::string&) {
        return std::make_unique<SlowFile>(bytes, Delay, log);
      });
      window.eSearch.setText(QStringLiteral("норбоев"));
      QTest::keyClick(&window.eSearch, Qt::Key_Return);
      ASSERT_TRUE(WaitUntil([&] { return log->reads >= (sample ? 1 : 8); }));
      const int readsBefore = log->reads;
      log->closed = true;
      const Clock::time_point closed = Clock::now();
      window.close();
      window_.reset();  // as the program's end: the window goes, and its search threads with it
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed);
      EXPECT_EQ(log->alive, 0) << "the search outlived the window";
      EXPECT_LT(readsBefore, static_cast<int>(bytes->size() / 4096)) << "the search ended before the close";
      const unsigned allowed = threads == 0 ? 1u : (sample ? 2 * threads : threads);
      EXPECT_LE(log->afterClose, static_cast<int>(allowed)) << "reads after the close";
      std::printf(
          "%s, %u threads: %d reads before the close, %d after it, window gone after %lld ms (a read: %lld ms)\n",
          sample ? "closed in the shift's sample" : "closed in the scan", threads, readsBefore, log->afterClose.load(),
          static_cast<long long>(left.count()), static_cast<long long>(Delay.count()));
    }
}

}  // namespace
}  // namespace velmorin::testing
