/*
 * Tells whether AVX2 kernels may be called, from one CPU query kept in a static; builds for other
 * processors answer false.
 */
#include "directory/base/avx2.h"

namespace velmorin::simd {

#ifdef VELMORIN_X86
bool Avx2Supported() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return supported;
}

#else
bool Avx2Supported() { return false; }
#endif

}  // namespace velmorin::simd
