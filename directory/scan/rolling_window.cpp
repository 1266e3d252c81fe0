#include "directory/scan/rolling_window.h"

#include <algorithm>
#include <cstring>

#include "directory/scan/separators.h"

namespace velmorin {
namespace {

// Reads go to addresses aligned to this many bytes: the kernel copies misaligned reads far slower.
constexpr std::size_t ReadAlign = 64;

// Readable bytes kept before and after the buffer, for the separator kernels.
constexpr std::size_t Slack = 64;
static_assert(Slack >= SeparatorSlack);

}  // namespace

RollingWindow::RollingWindow(ByteSource& source, const SearchOptions& options, std::uint64_t start)
    : source_(source), blockSize_(options.blockSize), readSize_(options.readSize),
      maxRecordSize_(options.maxRecordSize),
      capacity_(options.maxRecordSize + options.blockSize + options.readSize + ReadAlign),
      storage_(std::make_unique_for_overwrite<char[]>(Slack + ReadAlign + capacity_ + Slack)),
      buffer_(storage_.get() + Slack +
              (ReadAlign - reinterpret_cast<std::uintptr_t>(storage_.get() + Slack) % ReadAlign) % ReadAlign),
      front_(buffer_), start_(start), origin_(start), taken_(start), dataEnd_(start) {
  assert(blockSize_ > 0 && readSize_ > 0);
  std::memset(buffer_ - Slack, 0, Slack);  // the slack is read, never used: give it a value
  std::memset(buffer_ + capacity_, 0, Slack);
}

void RollingWindow::Restart(std::uint64_t start) {
  front_ = buffer_;
  start_ = origin_ = taken_ = dataEnd_ = start;
  ended_ = false;
}

void RollingWindow::Fill(std::uint64_t keepFrom) {
  assert(origin_ <= keepFrom && keepFrom <= taken_ && !ended_);
  assert(taken_ - keepFrom <= maxRecordSize_ && dataEnd_ - taken_ < blockSize_);  // see BasicRecordMatcher
  if (Room() < readSize_ || (dataEnd_ - origin_ >= readSize_ && dataEnd_ - keepFrom <= readSize_ / 8)) {
    Compact(keepFrom);
  }
  assert(Room() >= readSize_);  // what the two asserts above and the capacity add up to
  const std::size_t got = source_.Read(front_ + (dataEnd_ - origin_), readSize_);
  assert(got <= readSize_);
  dataEnd_ += got;
  ended_ = got == 0 || source_.AtEnd();
  taken_ = ended_ ? dataEnd_ : std::max(start_, dataEnd_ / blockSize_ * blockSize_);
}

std::size_t RollingWindow::Room() const {
  return capacity_ - static_cast<std::size_t>(front_ - buffer_) - static_cast<std::size_t>(dataEnd_ - origin_);
}

// Moves [keepFrom, dataEnd) to the front, placed so that the next read lands on an aligned
// address. Only the origin and the front move; every position stays as it was.
void RollingWindow::Compact(std::uint64_t keepFrom) {
  const auto kept = static_cast<std::size_t>(dataEnd_ - keepFrom);
  char* const to = buffer_ + (ReadAlign - kept % ReadAlign) % ReadAlign;
  std::memmove(to, At(keepFrom), kept);
  front_ = to;
  origin_ = keepFrom;
}

void RollingWindow::ReadBlockOf(std::uint64_t offset) const {
  assert(offset < dataEnd_);
  const std::uint64_t blockEnd = (offset / blockSize_ + 1) * blockSize_;
  if (ended_ && blockEnd > dataEnd_) source_.ReadOn(blockEnd);
}

std::string_view RollingWindow::Held(std::size_t max) const {
  return std::string_view(front_, std::min<std::uint64_t>(dataEnd_ - origin_, max));
}

}  // namespace velmorin
