#pragma once
// The similar search's number anchor in AVX2; call it only when simd::Avx2Supported() is true.

#include <cstddef>

namespace velmorin::simd {

/// A typed number's first two digits in the order of the stored bytes, and the bytes that may
/// stand between digits (the joiners and the blank), all in stored form.
struct AnchorBytes {
  static constexpr std::size_t Skipped = 5;
  char first, second;
  char skipped[Skipped];
};

/// The first p in [begin, stop) where p[0] is first and the next byte that is not skipped,
/// among p[1] and p[2], is second or not yet known (both skipped); nullptr if none. stop - begin
/// is a multiple of 32, and the bytes up to stop + 2 are read.
const char* FindAnchorAvx2(const char* begin, const char* stop, const AnchorBytes& bytes);

}  // namespace velmorin::simd
