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
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoul(line.substr(field.size() + 1));
    }
  }
  return 0;
}

}  // namespace

void PatternSource::Copy(char* dest, std::size_t size, std::size_t pos) const {
  for (std::size_t done = 0; done < size;) {
    const std::size_t at = pos + done;
    if (at < head_.size()) {
      const std::size_t n = std::min(size - done, head_.size() - at);
      std::memcpy(dest + done, head_.data() + at, n);
      done += n;
      continue;
    }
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
  return (peak > before ? peak - before : 0) * 1024;
}

}  // namespace velmorin::testing
