/*
 * Serves a search its bytes in small pieces and lets a test hold it midway. The opener numbers
 * each source it makes and ties it to a shared log; every Read runs the hook, which may block in a
 * gate, before copying.
 */
#include "tests/window/slow_source.h"

#include <algorithm>
#include <cstring>

namespace velmorin::testing {

// Neither flag is ever reset, so after Open a later call returns without waiting.
void Gate::Hold() {
  std::unique_lock lock(mutex_);
  reached_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return open_; });
}

bool Gate::Reached() const {
  const std::lock_guard lock(mutex_);
  return reached_;
}

void Gate::Open() {
  const std::lock_guard lock(mutex_);
  open_ = true;
  changed_.notify_all();
}

SlowSource::SlowSource(std::string bytes, std::size_t piece, std::function<void(int)> before, SourceLog* log,
                       bool sized)
    : bytes_(std::move(bytes)), piece_(piece), before_(std::move(before)), log_(log), sized_(sized) {
  ++log_->alive;
}

SlowSource::~SlowSource() { --log_->alive; }

std::size_t SlowSource::Read(char* dest, std::size_t size) {
  ++log_->reads;
  // reads_ runs on across a Rewind, so a second pass does not repeat read numbers.
  if (before_) before_(reads_);
  ++reads_;
  // With ample size, 10 bytes in pieces of 4 come as 4, 4, 2, then 0.
  const std::size_t n = std::min({size, piece_, bytes_.size() - pos_});
  std::memcpy(dest, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::size_t SlowSource::ReadAt(char* dest, std::size_t size, std::uint64_t offset) {
  // Comes first because the unsigned subtraction below would wrap for an offset past the end.
  if (offset >= bytes_.size()) return 0;
  const std::size_t n = std::min<std::size_t>(size, bytes_.size() - offset);
  std::memcpy(dest, bytes_.data() + offset, n);
  return n;
}

SourceOpener SlowOpener(std::string bytes, std::size_t piece, std::function<void(int open, int read)> before,
                        std::shared_ptr<SourceLog> log, bool sized) {
  // Shared so that copies of the opener keep one count.
  auto opens = std::make_shared<std::atomic<int>>(0);
  return [=](const std::string&) -> std::unique_ptr<ByteSource> {
    const int open = (*opens)++;
    return std::make_unique<SlowSource>(
        bytes, piece,
        before ? std::function<void(int)>([=](int read) { before(open, read); }) : std::function<void(int)>(),
        log.get(), sized);
  };
}

}  // namespace velmorin::testing
