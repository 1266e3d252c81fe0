#include "directory/fast_decode.h"

#include "directory/codec.h"
#include "directory/simd_avx2.h"

namespace velmorin {

void DecodeRecordTo(std::string_view stored, char* out, bool allowSimd) {
  if (allowSimd && simd::Avx2Supported()) {
    simd::DecodeAvx2(stored.data(), stored.size(), out);
    return;
  }
  const std::size_t size = stored.size();
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(stored[size - 1 - i]) + CodecShift);
  }
}

}  // namespace velmorin
