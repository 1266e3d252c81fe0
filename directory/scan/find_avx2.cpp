#include "directory/scan/find_avx2.h"

#include <cstdint>
#include <cstring>

#include "directory/base/avx2.h"

namespace velmorin::simd {

#ifdef VELMORIN_X86

namespace {

// Candidate starts in [p, p + 32): bytes at the needle's first, middle and last offsets match.
struct Filter {
  __m256i first, middle, last;
  std::size_t mid, end;

  VELMORIN_AVX2 __attribute__((always_inline)) __m256i Match(const char* p) const {
    const __m256i a = _mm256_cmpeq_epi8(Load(p), first);
    const __m256i b = _mm256_cmpeq_epi8(Load(p + mid), middle);
    const __m256i c = _mm256_cmpeq_epi8(Load(p + end), last);
    return _mm256_and_si256(_mm256_and_si256(a, b), c);
  }
  VELMORIN_AVX2 __attribute__((always_inline)) std::uint32_t Mask(const char* p) const { return Bits(Match(p)); }
  VELMORIN_AVX2 __attribute__((always_inline)) static std::uint32_t Bits(__m256i match) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(match));
  }
};

template <typename Word>
inline Word LoadWord(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The filter's three bytes matched; compare the rest, in two overlapping words when it is short.
inline bool Verify(const char* p, const char* needle, std::size_t size) {
  if (size <= 3) return true;
  if (size <= 8) {
    return LoadWord<std::uint32_t>(p) == LoadWord<std::uint32_t>(needle) &&
           LoadWord<std::uint32_t>(p + size - 4) == LoadWord<std::uint32_t>(needle + size - 4);
  }
  if (size <= 16) {
    return LoadWord<std::uint64_t>(p) == LoadWord<std::uint64_t>(needle) &&
           LoadWord<std::uint64_t>(p + size - 8) == LoadWord<std::uint64_t>(needle + size - 8);
  }
  return std::memcmp(p + 1, needle + 1, size - 2) == 0;
}

// Words longer than this are verified by memcmp, whose cost grows with the word.
constexpr std::size_t LongWord = 16;

// Verification bytes one search may spend beyond a few per byte scanned before it turns to
// the linear search: a file where most positions pass the filter (one repeated letter) would
// otherwise cost a whole word's comparison per byte.
constexpr std::size_t VerifyAllowance = 4096;
constexpr std::size_t VerifyPerByte = 4;

// A linear-time search (glibc's memmem: Two-Way for long words, bounded work for shorter).
const char* LinearFind(const char* needle, std::size_t size, const char* begin, const char* end) {
  return static_cast<const char*>(::memmem(begin, static_cast<std::size_t>(end - begin), needle, size));
}

// The first candidate in mask that verifies; each failed long verification adds to spent.
VELMORIN_AVX2 inline __attribute__((always_inline)) const char* FirstVerified(std::uint64_t mask, const char* p,
                                                                              const char* needle, std::size_t size,
                                                                              std::size_t& spent) {
  for (; mask != 0; mask &= mask - 1) {
    const char* at = p + __builtin_ctzll(mask);
    if (Verify(at, needle, size)) return at;
    spent += size;
  }
  return nullptr;
}

// Short ranges, fewer than 32 candidate starts: memchr for the first byte, then compare; a
// long word goes to the linear search, so no range costs more than linear time.
const char* FindShort(const char* needle, std::size_t size, const char* p, const char* end) {
  if (size > LongWord) return LinearFind(needle, size, p, end);
  const char* const stop = end - (size - 1);
  while (p < stop) {
    p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<std::size_t>(stop - p)));
    if (p == nullptr) return nullptr;
    if (std::memcmp(p + 1, needle + 1, size - 1) == 0) return p;
    ++p;
  }
  return nullptr;
}

// One byte: a dense one (a one-letter query) is mostly found in the first vectors, which are
// tried in line; a long reach goes to memchr, whose loop is wider.
VELMORIN_AVX2 inline const char* FindByte(char byte, const char* p, const char* end) {
  const __m256i wanted = _mm256_set1_epi8(byte);
  for (int step = 0; step < 2 && end - p >= 32; ++step, p += 32) {
    const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Load(p), wanted)));
    if (bits != 0) return p + __builtin_ctz(bits);
  }
  if (p >= end) return nullptr;
  return static_cast<const char*>(std::memchr(p, byte, static_cast<std::size_t>(end - p)));
}

}  // namespace

VELMORIN_AVX2 const char* FindAvx2(const char* needle, std::size_t size, const char* begin, const char* end) {
  if (end - begin < static_cast<std::ptrdiff_t>(size)) return nullptr;
  if (size == 1) return FindByte(needle[0], begin, end);
  const std::size_t last = size - 1;
  const char* const stop = end - last;  // candidate starts are [begin, stop)
  if (stop - begin < 32) return FindShort(needle, size, begin, end);
  const Filter filter{_mm256_set1_epi8(needle[0]), _mm256_set1_epi8(needle[size / 2]), _mm256_set1_epi8(needle[last]),
                      size / 2, last};
  std::size_t spent = 0;  // bytes of failed long verifications; short ones cost no more than the filter
  const auto overspent = [&](const char* p) {
    return size > LongWord && spent > VerifyPerByte * static_cast<std::size_t>(p - begin) + VerifyAllowance;
  };
  const char* p = begin;
  // 128 bytes a round, one test for all four vectors: candidates are rare, so this is the path.
  for (; stop - p >= 128; p += 128) {
    const __m256i m0 = filter.Match(p), m1 = filter.Match(p + 32), m2 = filter.Match(p + 64), m3 = filter.Match(p + 96);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(m0, m1), _mm256_or_si256(m2, m3));
    if (_mm256_testz_si256(any, any)) continue;
    const std::uint64_t low = Filter::Bits(m0) | static_cast<std::uint64_t>(Filter::Bits(m1)) << 32;
    if (const char* hit = FirstVerified(low, p, needle, size, spent)) return hit;
    const std::uint64_t high = Filter::Bits(m2) | static_cast<std::uint64_t>(Filter::Bits(m3)) << 32;
    if (const char* hit = FirstVerified(high, p + 64, needle, size, spent)) return hit;
    if (overspent(p + 128)) return LinearFind(needle, size, p + 128, end);
  }
  for (; stop - p >= 32; p += 32) {
    if (const char* hit = FirstVerified(filter.Mask(p), p, needle, size, spent)) return hit;
    if (overspent(p + 32)) return LinearFind(needle, size, p + 32, end);
  }
  if (p == stop) return nullptr;
  // The last starts: one vector ending at stop, without the starts already tried.
  const char* const q = stop - 32;
  const std::uint64_t mask = filter.Mask(q) >> (p - q) << (p - q);
  if (size > LongWord && spent + static_cast<std::size_t>(__builtin_popcountll(mask)) * size > VerifyAllowance) {
    return LinearFind(needle, size, p, end);
  }
  return FirstVerified(mask, q, needle, size, spent);
}

// The filter's middle byte is one other than the gap; a candidate is verified on both sides of
// it, so no place costs more than the needle's length.
VELMORIN_AVX2 const char* FindGappedAvx2(const char* needle, std::size_t size, std::size_t gap, const char* begin,
                                         const char* end) {
  if (end - begin < static_cast<std::ptrdiff_t>(size)) return nullptr;
  const std::size_t last = size - 1;
  const std::size_t mid = FilterMiddle(size, gap);
  const Filter filter{_mm256_set1_epi8(needle[0]), _mm256_set1_epi8(needle[mid]), _mm256_set1_epi8(needle[last]), mid,
                      last};
  const auto verified = [&](const char* at) {
    return std::memcmp(at, needle, gap) == 0 && std::memcmp(at + gap + 1, needle + gap + 1, last - gap) == 0;
  };
  const char* const stop = end - last;  // candidate starts are [begin, stop)
  const char* p = begin;
  for (; stop - p >= 32; p += 32) {
    for (std::uint32_t mask = filter.Mask(p); mask != 0; mask &= mask - 1) {
      const char* const at = p + __builtin_ctz(mask);
      if (verified(at)) return at;
    }
  }
  for (; p < stop; ++p) {
    if (verified(p)) return p;
  }
  return nullptr;
}

#else  // no x86: the portable code runs everywhere

const char* FindAvx2(const char*, std::size_t, const char*, const char*) { return nullptr; }
const char* FindGappedAvx2(const char*, std::size_t, std::size_t, const char*, const char*) { return nullptr; }

#endif

}  // namespace velmorin::simd
