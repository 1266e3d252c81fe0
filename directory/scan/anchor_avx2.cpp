/*
 * Tests 32 start positions at a time for the first byte followed by the second, directly or past
 * one skipped byte; two skipped bytes in a row also pass, whatever follows, so a hit is only a
 * candidate.
 */
#include "directory/scan/anchor_avx2.h"

#include "directory/base/avx2.h"

namespace velmorin::simd {

#ifdef VELMORIN_X86

VELMORIN_AVX2 const char* FindAnchorAvx2(const char* begin, const char* stop, const AnchorBytes& bytes) {
  const __m256i first = _mm256_set1_epi8(bytes.first), second = _mm256_set1_epi8(bytes.second);
  __m256i skipped[AnchorBytes::Skipped];
  for (std::size_t i = 0; i < AnchorBytes::Skipped; ++i) skipped[i] = _mm256_set1_epi8(bytes.skipped[i]);
  const auto isSkipped = [&](__m256i v) VELMORIN_AVX2 {
    __m256i any = _mm256_cmpeq_epi8(v, skipped[0]);
    for (std::size_t i = 1; i < AnchorBytes::Skipped; ++i) any = _mm256_or_si256(any, _mm256_cmpeq_epi8(v, skipped[i]));
    return any;
  };
  // Each step reads 34 bytes from p but compares only p with stop, so 33 bytes from stop on may be
  // read, and a hit can lie at or past stop.
  for (const char* p = begin; p < stop; p += 32) {
    const __m256i a = Load(p), b = Load(p + 1), c = Load(p + 2);
    const __m256i next = _mm256_or_si256(_mm256_cmpeq_epi8(c, second), isSkipped(c));
    // With first 'a', second 'b' and '-' skipped, "ab", "a-b" and "a--" pass, "a-x" does not.
    const __m256i after = _mm256_or_si256(_mm256_cmpeq_epi8(b, second), _mm256_and_si256(isSkipped(b), next));
    const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), after)));
    // The lowest set bit is the earliest position.
    if (bits != 0) return p + __builtin_ctz(bits);
  }
  return nullptr;
}

#else  // no x86: the portable code runs everywhere

const char* FindAnchorAvx2(const char*, const char*, const AnchorBytes&) { return nullptr; }

#endif

}  // namespace velmorin::simd
