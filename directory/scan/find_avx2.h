#pragma once
// The finder's AVX2 kernel; call it only when simd::Avx2Supported() is true.

#include <cstddef>

namespace velmorin::simd {

/// First occurrence of needle[0, size) wholly inside [begin, end), or nullptr; size >= 1.
const char* FindAvx2(const char* needle, std::size_t size, const char* begin, const char* end);

/// The same for a needle of 3 bytes or more whose byte at gap (neither the first nor the last)
/// may be any byte.
const char* FindGappedAvx2(const char* needle, std::size_t size, std::size_t gap, const char* begin, const char* end);

/// The middle byte the filter tests of a needle of size bytes: size / 2, or a neighbour when
/// that is the gap (SIZE_MAX for none).
inline std::size_t FilterMiddle(std::size_t size, std::size_t gap) {
  const std::size_t mid = size / 2;
  if (mid != gap) return mid;
  return gap + 1 < size - 1 ? gap + 1 : gap - 1;
}

}  // namespace velmorin::simd
