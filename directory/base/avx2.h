#pragma once
// What every AVX2 kernel shares: whether the CPU runs them, the target attribute they are
// compiled with, and the unaligned load. Call a kernel only when Avx2Supported() is true.

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORIN_X86 1
#endif

namespace velmorin::simd {

/// True when this CPU (and its OS) runs AVX2 code; asked once.
bool Avx2Supported();

#ifdef VELMORIN_X86
#define VELMORIN_AVX2 __attribute__((target("avx2,bmi,popcnt")))

VELMORIN_AVX2 inline __m256i Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
#endif

}  // namespace velmorin::simd
