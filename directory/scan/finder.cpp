#include "directory/scan/finder.h"

#include <cstring>

#include "directory/base/avx2.h"
#include "directory/scan/find_avx2.h"

namespace velmorin {
namespace {

const char* FindPortable(const char* needle, std::size_t size, const char* begin, const char* end) {
  if (end - begin < static_cast<std::ptrdiff_t>(size)) return nullptr;
  return static_cast<const char*>(::memmem(begin, static_cast<std::size_t>(end - begin), needle, size));
}

}  // namespace

bool Avx2Supported() { return simd::Avx2Supported(); }

Finder::Finder(std::string needle, FindKernel kernel) : needle_(std::move(needle)) {
  const bool avx2 = kernel != FindKernel::Portable && simd::Avx2Supported();
  kernel_ = avx2 ? FindKernel::Avx2 : FindKernel::Portable;
  find_ = avx2 ? &simd::FindAvx2 : &FindPortable;
}

}  // namespace velmorin
