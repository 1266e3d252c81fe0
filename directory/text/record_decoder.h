#pragma once
// The record decoder: DecodeRecord into a caller's buffer at vector speed, since the scan
// decodes every record it reports.

#include <cstddef>

namespace velmorin {

/// Which code a RecordDecoder runs: the best this CPU offers, or one named (tests compare them).
enum class DecodeKernel { Best, Portable, Avx2 };

/// Writes DecodeRecord(stored, shift) to a caller's buffer, with the kernel chosen once.
class RecordDecoder {
 public:
  explicit RecordDecoder(unsigned char shift, DecodeKernel kernel = DecodeKernel::Best);
  /// out[i] = stored[size - 1 - i] + shift for every i < size.
  void operator()(const char* stored, std::size_t size, char* out) const { decode_(stored, size, out, shift_); }
  /// The kernel that runs, never Best.
  DecodeKernel kernel() const noexcept { return kernel_; }
  unsigned char shift() const noexcept { return shift_; }

 private:
  using DecodeFn = void (*)(const char* stored, std::size_t size, char* out, unsigned char shift);
  unsigned char shift_;
  DecodeKernel kernel_;
  DecodeFn decode_;
};

}  // namespace velmorin
