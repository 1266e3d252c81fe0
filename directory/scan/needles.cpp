/*
 * Counts a needle set's hits in a sample, and cuts a needle list to those that contain no other.
 */
#include "directory/scan/needles.h"

#include <algorithm>

namespace velmorin {

std::size_t CountHits(const std::vector<Finder>& needles, std::string_view sample) {
  std::size_t count = 0;
  const char* const end = sample.data() + sample.size();
  for (const Finder& f : needles) {
    // Stepping by the needle's size counts "aa" twice in "aaaa", not three times; an empty needle
    // would never advance.
    for (const char* p = sample.data(); (p = f.Find(p, end)) != nullptr; p += f.size()) ++count;
  }
  return count;
}

std::vector<std::string> Minimal(std::vector<std::string> needles) {
  // Ties in size are ordered by bytes, which puts equal needles side by side as unique needs.
  std::sort(needles.begin(), needles.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  needles.erase(std::unique(needles.begin(), needles.end()), needles.end());
  // Shorter first, so a needle is dropped when one already kept is inside it.
  std::vector<std::string> kept;
  for (std::string& s : needles) {
    if (std::none_of(kept.begin(), kept.end(), [&](const std::string& k) { return s.find(k) != std::string::npos; })) {
      kept.push_back(std::move(s));
    }
  }
  return kept;
}

}  // namespace velmorin
