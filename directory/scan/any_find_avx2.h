#pragma once
// One AVX2 pass for several needles at once; call it only when simd::Avx2Supported() is true.

#include <cstddef>
#include <cstdint>

namespace velmorin::simd {

/// A needle as the kernel sees it: its bytes, and the byte that may be any (or SIZE_MAX).
struct NeedleBytes {
  const char* bytes;
  std::size_t size;
  std::size_t gap;
};

/// The needles' bytes at a few offsets from a place as nibble tables: bit b of lo[j][x & 15]
/// and of hi[j][x >> 4] are both set when a needle of bucket b may have byte x at offset[j]
/// (any byte where it tests none). A place passes when every j passes in one bucket.
struct NibbleTables {
  static constexpr std::size_t MostOffsets = 8;
  static constexpr std::size_t Buckets = 8;
  std::size_t offsets = 0;
  std::size_t offset[MostOffsets];  // ascending
  std::uint8_t lo[MostOffsets][16];
  std::uint8_t hi[MostOffsets][16];
};

/// The first place in [begin, end) where one of the needles stands wholly inside; which is the
/// index of the longest standing there (the first of them at a tie). bucket[i] is needle i's
/// bucket in tables. nullptr if none. Every byte is tested once by the tables, whatever the
/// number of needles; a place that passes them is verified for the needles of its buckets.
const char* FindAnyAvx2(const NibbleTables& tables, const NeedleBytes* needles, const std::uint8_t* bucket,
                        std::size_t count, const char* begin, const char* end, std::size_t& which);

}  // namespace velmorin::simd
