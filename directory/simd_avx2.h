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

}  // namespace velmorin::simd
