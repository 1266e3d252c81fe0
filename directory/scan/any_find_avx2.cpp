#include "directory/scan/any_find_avx2.h"

#include "directory/base/avx2.h"

namespace velmorin::simd {

namespace {

// Byte by byte: the needles are a few letters, shorter than a call of memcmp costs.
inline bool Same(const char* a, const char* b, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

inline bool StandsAt(const NeedleBytes& n, const char* p) {
  if (n.gap == SIZE_MAX) return Same(p, n.bytes, n.size);
  return Same(p, n.bytes, n.gap) && Same(p + n.gap + 1, n.bytes + n.gap + 1, n.size - n.gap - 1);
}

// The longest needle of the buckets in bits standing wholly inside at p, or count.
inline std::size_t Standing(const NeedleBytes* needles, const std::uint8_t* bucket, std::size_t count, unsigned bits,
                            const char* p, const char* end) {
  std::size_t best = count, bestSize = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const NeedleBytes& n = needles[i];
    if ((bits >> bucket[i] & 1U) == 0 || n.size <= bestSize || static_cast<std::size_t>(end - p) < n.size) continue;
    if (StandsAt(n, p)) {
      best = i;
      bestSize = n.size;
    }
  }
  return best;
}

}  // namespace

#ifdef VELMORIN_X86

namespace {

// The buckets that may start at each of the 32 places from p: the loads reach p + 31 + the
// last offset.
VELMORIN_AVX2 inline __attribute__((always_inline)) __m256i Passing(const __m256i* lo, const __m256i* hi,
                                                                    const std::size_t* offset, std::size_t offsets,
                                                                    const char* p) {
  const __m256i nibble = _mm256_set1_epi8(0x0f);
  __m256i all = _mm256_set1_epi8(-1);
  for (std::size_t j = 0; j < offsets; ++j) {
    const __m256i v = Load(p + offset[j]);
    const __m256i l = _mm256_shuffle_epi8(lo[j], _mm256_and_si256(v, nibble));
    const __m256i h = _mm256_shuffle_epi8(hi[j], _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    all = _mm256_and_si256(all, _mm256_and_si256(l, h));
  }
  return all;
}

}  // namespace

VELMORIN_AVX2 const char* FindAnyAvx2(const NibbleTables& tables, const NeedleBytes* needles,
                                      const std::uint8_t* bucket, std::size_t count, const char* begin, const char* end,
                                      std::size_t& which) {
  const std::size_t J = tables.offsets;
  __m256i lo[NibbleTables::MostOffsets], hi[NibbleTables::MostOffsets];
  for (std::size_t j = 0; j < J; ++j) {
    lo[j] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tables.lo[j])));
    hi[j] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tables.hi[j])));
  }
  const __m256i zero = _mm256_setzero_si256();
  const char* p = begin;
  alignas(32) std::uint8_t bits[32];
  const std::size_t reach = 32 + tables.offset[J - 1];
  for (; static_cast<std::size_t>(end - p) >= reach && end > p; p += 32) {
    const __m256i pass = Passing(lo, hi, tables.offset, J, p);
    if (_mm256_testz_si256(pass, pass)) continue;
    _mm256_store_si256(reinterpret_cast<__m256i*>(bits), pass);
    for (auto mask = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(pass, zero))); mask != 0;
         mask &= mask - 1) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
      const std::size_t i = Standing(needles, bucket, count, bits[at], p + at, end);
      if (i != count) {
        which = i;
        return p + at;
      }
    }
  }
  // The last places, fewer than a vector's loads: every needle tried at each.
  for (; p < end; ++p) {
    const std::size_t i = Standing(needles, bucket, count, 0xffU, p, end);
    if (i != count) {
      which = i;
      return p;
    }
  }
  return nullptr;
}

#else  // no x86: the portable code runs everywhere

const char* FindAnyAvx2(const NibbleTables&, const NeedleBytes*, const std::uint8_t*, std::size_t, const char*,
                        const char*, std::size_t&) {
  return nullptr;
}

#endif

}  // namespace velmorin::simd
