#pragma once
// The scan's AVX2 kernels; call them only when Avx2Supported() says the CPU has AVX2.

#include <cstddef>

namespace velmorin::simd {

/// True when this CPU (and its OS) runs AVX2 code.
bool Avx2Supported();

/// First occurrence of needle[0, size) wholly inside [begin, end), or nullptr; size >= 1.
const char* FindAvx2(const char* needle, std::size_t size, const char* begin, const char* end);

/// out[i] = stored[size - 1 - i] + shift for every i: a record's display form.
void DecodeAvx2(const char* stored, std::size_t size, char* out, unsigned char shift);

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
