/*
 * Builds long inputs from two short strings without holding the whole, and reads the kernel's
 * resident-memory figures around a callback.
 */
#include "tests/reliability/sources.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <vector>

#include "directory/error.h"
#include "directory/search.h"

namespace velmorin::testing {
namespace {

// A field of /proc/self/status in KiB (VmRSS), or 0.
std::size_t StatusKiB(std::string_view field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    // The colon test keeps a longer name that merely starts with field from matching.
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoul(line.substr(field.size() + 1));
    }
  }
  return 0;
}

}  // namespace

std::size_t PatternSource::Read(char* dest, std::size_t size) {
  // Once total_ is reached this is 0, so the loop is skipped and 0 returned.
  const std::size_t want = std::min(size, total_ - served_);
  for (std::size_t done = 0; done < want;) {
    const std::size_t pos = served_ + done;
    if (pos < head_.size()) {
      const std::size_t n = std::min(want - done, head_.size() - pos);
      std::memcpy(dest + done, head_.data() + pos, n);
      done += n;
      continue;
    }
    // Reads may resume mid-pattern: head 3, pattern 4, pos 9 gives offset 2. The pattern must not
    // be empty if total_ exceeds the head.
    const std::size_t at = (pos - head_.size()) % pattern_.size();
    const std::size_t n = std::min(want - done, pattern_.size() - at);
    std::memcpy(dest + done, pattern_.data() + at, n);
    done += n;
  }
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
  // The comparison stops the unsigned subtraction wrapping; 5000 to 5300 KiB gives 307200 bytes.
  return (peak > before ? peak - before : 0) * 1024;
}

}  // namespace velmorin::testing
