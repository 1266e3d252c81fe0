/*
 * Counts records that hold one byte, working from separator to separator. CountHolding picks the
 * vector loop where AVX2 runs and the byte loop elsewhere; the byte loop also finishes the vector
 * loop's last bytes. Both carry the open record's start and held flag in a DenseRun, so a record
 * may span vectors or calls.
 */
#include "directory/scan/dense_count.h"

#include <cstdint>

#include "directory/base/avx2.h"
#include "directory/text/codec.h"

namespace velmorin {

DenseRun CountHoldingByBytes(char byte, const char* recordStart, const char* from, const char* end,
                             std::size_t maxRecord, bool holds) {
  DenseRun run{0, recordStart, holds, false};
  for (const char* p = from; p < end; ++p) {
    if (*p == RecordSeparator) {
      // Tested only at a separator, before the record is counted: exactly maxRecord bytes still
      // pass, and an open record is not judged yet.
      if (static_cast<std::size_t>(p - run.recordStart) > maxRecord) {
        run.overlong = true;
        return run;
      }
      run.records += run.holds ? 1 : 0;
      run.holds = false;
      run.recordStart = p + 1;
    } else if (*p == byte) {
      run.holds = true;
    }
  }
  return run;
}

#ifdef VELMORIN_X86
namespace {

// 32 bytes at a time: a mask of the separators and one of the byte; a record holds the byte
// when a bit of the byte's mask lies between its separator and the one before.
VELMORIN_AVX2 DenseRun CountHoldingAvx2(char byte, const char* recordStart, const char* from, const char* end,
                                        std::size_t maxRecord, bool holds) {
  DenseRun run{0, recordStart, holds, false};
  const __m256i separator = _mm256_set1_epi8(RecordSeparator), wanted = _mm256_set1_epi8(byte);
  const char* p = from;
  for (; end - p >= 32; p += 32) {
    const __m256i v = simd::Load(p);
    auto seps = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, separator)));
    auto hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, wanted)));
    while (seps != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(seps));
      const std::uint64_t upTo = (std::uint64_t{1} << at) - 1;  // the bits before this separator
      const char* const sep = p + at;
      if (static_cast<std::size_t>(sep - run.recordStart) > maxRecord) {
        run.overlong = true;
        return run;
      }
      run.records += (run.holds || (hits & upTo) != 0) ? 1 : 0;
      run.holds = false;
      run.recordStart = sep + 1;
      // Drops the hits up to and including this separator, so the next record cannot claim them:
      // with at = 5, upTo is 0b11111 and bits 0 to 5 are cleared.
      hits &= static_cast<std::uint32_t>(~((upTo << 1) | 1));
      seps &= seps - 1;
    }
    // Hits left after the last separator belong to the record still open, which may end in a later
    // vector.
    run.holds = run.holds || hits != 0;
  }
  if (p == end) return run;
  // Fewer than 32 bytes remain, too few for a load within end; the tail counts from zero, hence
  // the sum below.
  const DenseRun tail = CountHoldingByBytes(byte, run.recordStart, p, end, maxRecord, run.holds);
  return {run.records + tail.records, tail.recordStart, tail.holds, tail.overlong};
}

}  // namespace
#endif

DenseRun CountHolding(char byte, const char* recordStart, const char* from, const char* end, std::size_t maxRecord,
                      bool holds) {
#ifdef VELMORIN_X86
  if (simd::Avx2Supported()) return CountHoldingAvx2(byte, recordStart, from, end, maxRecord, holds);
#endif
  return CountHoldingByBytes(byte, recordStart, from, end, maxRecord, holds);
}

}  // namespace velmorin
