/*
 * Reverses and unshifts record bytes through one of two interchangeable functions, AVX2 or
 * bytewise.
 */
#include "directory/fast_decode.h"

#include "directory/codec.h"
#include "directory/simd_avx2.h"

namespace velmorin {

namespace {

// Writing forward while reading backward means out must not overlap stored; size 0 writes nothing.
void DecodePortable(const char* stored, std::size_t size, char* out) {
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(stored[size - 1 - i]) + CodecShift);
  }
}

}  // namespace

RecordDecoder BestRecordDecoder() { return simd::Avx2Supported() ? &simd::DecodeAvx2 : &DecodePortable; }

void DecodeRecordTo(std::string_view stored, char* out, bool allowSimd) {
  (allowSimd ? BestRecordDecoder() : &DecodePortable)(stored.data(), stored.size(), out);
}

}  // namespace velmorin
