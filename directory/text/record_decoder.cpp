/*
 * Settles at construction which decode function every later call runs; a request for Avx2 falls
 * back to Portable when the CPU lacks it.
 */
#include "directory/text/record_decoder.h"

#include "directory/text/codec.h"
#include "directory/base/avx2.h"
#include "directory/text/decode_avx2.h"

namespace velmorin {

RecordDecoder::RecordDecoder(unsigned char shift, DecodeKernel kernel) : shift_(shift) {
  const bool avx2 = kernel != DecodeKernel::Portable && simd::Avx2Supported();
  kernel_ = avx2 ? DecodeKernel::Avx2 : DecodeKernel::Portable;
  decode_ = avx2 ? &simd::DecodeAvx2 : &DecodeStored;
}

}  // namespace velmorin
