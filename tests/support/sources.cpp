/*
 * Serves bytes from memory in ways that a test controls, and measures how much memory a run takes.
 * In ShapedSource both reads follow the same order: count the call, run the hook, find the current
 * end, try the one empty read, and let Allowed cut the length or throw. Sequential reads move a
 * position, while reads at offsets leave it alone. PatternSource copies from a head and a repeated
 * pattern, so a large total needs little memory.
 */
#include "tests/support/sources.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <vector>

#include "directory/base/error.h"
#include "directory/search.h"

namespace velmorin::testing {
namespace {

// A field of /proc/self/status in KiB (VmRSS), or 0.
std::size_t StatusKiB(std::string_view field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    // The colon test keeps a field from matching a longer name that starts the same; stoul then
    // skips the blanks and stops at the unit.
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoul(line.substr(field.size() + 1));
    }
  }
  return 0;
}

}  // namespace

ShapedSource::ShapedSource(std::string_view bytes, ReadShape shape)
    : bytes_(bytes), shape_(std::move(shape)), random_(shape_.seed) {}

std::size_t ShapedSource::Allowed(std::size_t pos, std::size_t available) {
  if (shape_.failAt && pos >= *shape_.failAt && pos < bytes_.size()) {
    throw DirectoryError(Failure::Read, shape_.code, "velmorin.tel");
  }
  std::size_t n = available;
  if (shape_.chunk != 0) n = std::min(n, shape_.chunk);
  if (shape_.failAt && *shape_.failAt > pos) n = std::min(n, *shape_.failAt - pos);
  // Nothing is left to shorten, and n = 0 must not reach the remainders below.
  if (n <= 1) return n;
  switch (shape_.shortReads) {
    case ReadShape::Short::None: return n;
    case ReadShape::Short::Random: {
      // Reads at offsets may come from several threads, and drawing changes the generator's state,
      // so both draws happen under the lock.
      const std::lock_guard lock(randomLock_);
      return random_() % shape_.oneIn == 0 ? 1 + random_() % n : n;
    }
    case ReadShape::Short::ByOffset: {
      // Depends on pos alone, so the order of threads does not matter. At pos 0, h is 0 and the
      // read gives 1 + 0 = 1 byte.
      const std::size_t h = pos * 0x9E3779B1u >> 7;
      return h % shape_.oneIn == 0 ? 1 + h % n : n;
    }
  }
  return n;
}

std::size_t ShapedSource::End(std::size_t pos) const {
  return shape_.endsAt ? std::min(bytes_.size(), shape_.endsAt(pos)) : bytes_.size();
}

bool ShapedSource::Empties(std::size_t pos) {
  if (!shape_.emptyReadFrom || pos < *shape_.emptyReadFrom) return false;
  std::size_t none = SIZE_MAX;
  // Swaps in pos only while no empty read has happened, so of several threads just one gets it;
  // SIZE_MAX stands for not yet.
  return emptiedAt_.compare_exchange_strong(none, pos);
}

std::optional<std::size_t> ShapedSource::emptiedAt() const {
  const std::size_t at = emptiedAt_.load();
  return at == SIZE_MAX ? std::nullopt : std::optional<std::size_t>(at);
}

std::size_t ShapedSource::Read(char* dest, std::size_t size) {
  ++reads_;
  if (shape_.beforeRead) shape_.beforeRead(pos_);
  const std::size_t end = End(pos_);
  if (pos_ >= end || Empties(pos_)) return 0;
  const std::size_t n = Allowed(pos_, std::min(size, end - pos_));
  bytes_.copy(dest, n, pos_);
  pos_ += n;
  return n;
}

std::size_t ShapedSource::ReadAt(char* dest, std::size_t size, std::uint64_t offset) {
  ++readsAt_;
  if (shape_.beforeRead) shape_.beforeRead(static_cast<std::size_t>(offset));
  const auto pos = static_cast<std::size_t>(std::min<std::uint64_t>(offset, SIZE_MAX));
  const std::size_t end = End(pos);
  if (pos >= end || Empties(pos)) return 0;
  const std::size_t n = Allowed(pos, std::min(size, end - pos));
  bytes_.copy(dest, n, pos);
  return n;
}

bool ShapedSource::Rewind() {
  if (!shape_.rewinds) return false;
  pos_ = 0;
  ++rewound_;
  return true;
}

void PatternSource::Copy(char* dest, std::size_t size, std::size_t pos) const {
  for (std::size_t done = 0; done < size;) {
    const std::size_t at = pos + done;
    if (at < head_.size()) {
      const std::size_t n = std::min(size - done, head_.size() - at);
      std::memcpy(dest + done, head_.data() + at, n);
      done += n;
      continue;
    }
    // With a head of 3 bytes and a pattern of 4, offset 9 falls at (9 - 3) % 4 = 2 in the pattern,
    // which must not be empty.
    const std::size_t in = (at - head_.size()) % pattern_.size();
    const std::size_t n = std::min(size - done, pattern_.size() - in);
    std::memcpy(dest + done, pattern_.data() + in, n);
    done += n;
  }
}

std::size_t PatternSource::Read(char* dest, std::size_t size) {
  const std::size_t want = std::min(size, total_ - position_);
  Copy(dest, want, position_);
  position_ += want;
  served_ += want;
  return want;
}

std::size_t PatternSource::ReadAt(char* dest, std::size_t size, std::uint64_t offset) {
  // Comes first because total_ - offset is unsigned and would wrap for an offset past the end.
  if (offset >= total_) return 0;
  const std::size_t want = std::min<std::size_t>(size, total_ - offset);
  Copy(dest, want, static_cast<std::size_t>(offset));
  served_ += want;
  return want;
}

std::size_t PeakGrowth(const std::function<void()>& run) {
  const std::size_t before = StatusKiB("VmRSS");
  // Writing 5 resets the peak, so an earlier test's peak cannot hide this one's.
  std::ofstream("/proc/self/clear_refs") << "5";
  run();
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto peak = static_cast<std::size_t>(usage.ru_maxrss);  // KiB
  // The peak may lie below the first reading, where the unsigned difference would wrap, so that
  // case counts as 0. The factor turns KiB into bytes.
  return (peak > before ? peak - before : 0) * 1024;
}

}  // namespace velmorin::testing
