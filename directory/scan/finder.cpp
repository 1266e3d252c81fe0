/*
 * Searches a byte range for one needle, with AVX2 or portable code chosen once, when the Finder is
 * built. A plain needle is sought through the function pointer stored then, while one with a gap
 * branches on the stored kernel at each search. Either portable search gives the first hit wholly
 * inside the range, or nullptr.
 */
#include "directory/scan/finder.h"

#include <cstring>

#include "directory/base/avx2.h"
#include "directory/scan/find_avx2.h"

namespace velmorin {
namespace {

const char* FindPortable(const char* needle, std::size_t size, const char* begin, const char* end) {
  // Compared as signed, so a begin past end is turned away too; its difference cast to size_t
  // would be huge.
  if (end - begin < static_cast<std::ptrdiff_t>(size)) return nullptr;
  return static_cast<const char*>(::memmem(begin, static_cast<std::size_t>(end - begin), needle, size));
}

// Whether the needle's bytes but the gap stand at p.
bool GappedAt(const char* p, const char* needle, std::size_t size, std::size_t gap) {
  return std::memcmp(p, needle, gap) == 0 && std::memcmp(p + gap + 1, needle + gap + 1, size - gap - 1) == 0;
}

// The gapped needle's bytes but the gap, from each place its first byte is.
const char* FindGappedPortable(const char* needle, std::size_t size, std::size_t gap, const char* begin,
                               const char* end) {
  if (end - begin < static_cast<std::ptrdiff_t>(size)) return nullptr;
  // Starts lie in [begin, stop): 10 bytes and a needle of 4 give 7 starts, so GappedAt reads no
  // byte at or past end.
  const char* const stop = end - (size - 1);
  for (const char* p = begin; p < stop; ++p) {
    p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<std::size_t>(stop - p)));
    if (p == nullptr) return nullptr;
    if (GappedAt(p, needle, size, gap)) return p;
  }
  return nullptr;
}

}  // namespace

bool Avx2Supported() { return simd::Avx2Supported(); }

Finder::Finder(std::string needle, FindKernel kernel) : needle_(std::move(needle)) {
  const bool avx2 = kernel != FindKernel::Portable && simd::Avx2Supported();
  kernel_ = avx2 ? FindKernel::Avx2 : FindKernel::Portable;
  find_ = avx2 ? &simd::FindAvx2 : &FindPortable;
}

// The delegate still sets find_, but with a gap set Find goes to FindGapped, which uses only
// kernel_.
Finder::Finder(std::string needle, std::size_t gap, FindKernel kernel) : Finder(std::move(needle), kernel) {
  gap_ = gap;
}

bool Finder::At(const char* p) const {
  if (gap_ == NoGap) return std::memcmp(p, needle_.data(), needle_.size()) == 0;
  return GappedAt(p, needle_.data(), needle_.size(), gap_);
}

const char* Finder::FindGapped(const char* begin, const char* end) const {
  return kernel_ == FindKernel::Avx2 ? simd::FindGappedAvx2(needle_.data(), needle_.size(), gap_, begin, end)
                                     : FindGappedPortable(needle_.data(), needle_.size(), gap_, begin, end);
}

}  // namespace velmorin
