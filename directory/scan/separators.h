#pragma once
// The scan's separator kernels: the record ends on either side of a hit.

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>

#include "directory/text/codec.h"

namespace velmorin {

// Records are short, so the separators around a hit are first sought in line, 16 bytes at a
// time for up to 64, before the library call, which costs more than that for a short reach.
inline constexpr int InlineSeparatorSteps = 4;

/// Bytes the kernels below may load outside their range: they load whole 16-byte vectors and
/// mask off what lies outside. Only call them on memory with this much readable slack on
/// either side of the range (the rolling window keeps it).
inline constexpr std::size_t SeparatorSlack = 15;

/// The first separator in [p, end), or nullptr. Loads up to 15 bytes at and after end.
inline const char* NextSeparator(const char* p, const char* end) {
#ifdef __SSE2__
  for (int step = 0; step < InlineSeparatorSteps; ++step, p += 16) {
    if (p >= end) return nullptr;
    auto bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128())));
    if (end - p < 16) bits &= (1u << (end - p)) - 1;
    if (bits != 0) return p + __builtin_ctz(bits);
  }
  if (p >= end) return nullptr;
#endif
  return static_cast<const char*>(std::memchr(p, RecordSeparator, static_cast<std::size_t>(end - p)));
}

/// The last separator in [begin, p), or nullptr. Loads up to 15 bytes before begin.
inline const char* LastSeparator(const char* begin, const char* p) {
#ifdef __SSE2__
  for (int step = 0; step < InlineSeparatorSteps; ++step, p -= 16) {
    if (p <= begin) return nullptr;
    auto bits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 16)), _mm_setzero_si128())));
    if (p - begin < 16) bits &= ~((1u << (16 - (p - begin))) - 1);
    if (bits != 0) return p - 16 + (31 - __builtin_clz(bits));
  }
  if (p <= begin) return nullptr;
#endif
  return static_cast<const char*>(::memrchr(begin, RecordSeparator, static_cast<std::size_t>(p - begin)));
}

}  // namespace velmorin
