#pragma once
// The record decoder's AVX2 kernel; call it only when simd::Avx2Supported() is true.

#include <cstddef>

namespace velmorin::simd {

/// out[i] = stored[size - 1 - i] + shift for every i: a record's display form.
void DecodeAvx2(const char* stored, std::size_t size, char* out, unsigned char shift);

}  // namespace velmorin::simd
