/*
 * Searches raw bytes, zeros included, with memmem, beside a position-by-position search that gives
 * the same answer.
 */
#include "directory/finder.h"

#include <cstring>

namespace velmorin {

Finder::Finder(std::string needle) : needle_(std::move(needle)) {}

const char* Finder::Find(const char* begin, const char* end) const {
  if (end - begin < static_cast<std::ptrdiff_t>(needle_.size())) return nullptr;
  return static_cast<const char*>(
      ::memmem(begin, static_cast<std::size_t>(end - begin), needle_.data(), needle_.size()));
}

const char* NaiveFind(std::string_view needle, const char* begin, const char* end) {
  // Comparing the bytes left avoids forming a pointer past end: 3 bytes and a needle of 2 allow
  // two tries.
  for (const char* p = begin; end - p >= static_cast<std::ptrdiff_t>(needle.size()); ++p) {
    if (std::memcmp(p, needle.data(), needle.size()) == 0) return p;
  }
  return nullptr;
}

}  // namespace velmorin
