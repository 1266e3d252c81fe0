#include "directory/text/decode_avx2.h"

#include "directory/base/avx2.h"
#include "directory/text/codec.h"

namespace velmorin::simd {

#ifdef VELMORIN_X86

namespace {

// out[0, 32) = the 32 bytes at from, reversed and raised by the shift.
VELMORIN_AVX2 inline void Flip32(const char* from, char* to, __m256i shift) {
  // clang-format off
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                           15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  // clang-format on
  const __m256i v = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(Load(from), reverse), 0x4E);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_add_epi8(v, shift));
}

VELMORIN_AVX2 inline void Flip16(const char* from, char* to, __m128i shift) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), reverse);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi8(v, shift));
}

}  // namespace

VELMORIN_AVX2 void DecodeAvx2(const char* stored, std::size_t size, char* out, unsigned char by) {
  if (size >= 32) {
    const __m256i shift = _mm256_set1_epi8(static_cast<char>(by));
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) Flip32(stored + size - i - 32, out + i, shift);
    if (i < size) Flip32(stored, out + size - 32, shift);  // the rest, overlapping what is written
    return;
  }
  if (size >= 16) {
    const __m128i shift = _mm_set1_epi8(static_cast<char>(by));
    Flip16(stored + size - 16, out, shift);
    Flip16(stored, out + size - 16, shift);
    return;
  }
  DecodeStored(stored, size, out, by);  // too short for a vector
}

#else  // no x86: the portable code runs everywhere

void DecodeAvx2(const char*, std::size_t, char*, unsigned char) {}

#endif

}  // namespace velmorin::simd
